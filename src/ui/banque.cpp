/*
 * charger turns a name and a count into skin paths and gives each path an empty slot of the same
 * index. operator[] decodes a slot on first access. A file that fails to decode has its path
 * cleared, so it is never tried again. Indexes out of range get a shared null picture.
 */
#include "ui/banque.h"

QString cheminSkin(const QString& fichier)
{
    return QStringLiteral(":/skin/") + fichier;
}

void Banque::charger(const QString& nom, int nombre)
{
    fichiers_.clear();
    if (nombre == 0)
        fichiers_.push_back(cheminSkin(nom + QStringLiteral(".png")));
    for (int i = 0; i < nombre; ++i)
        fichiers_.push_back(cheminSkin(QStringLiteral("%1_%2.png").arg(nom).arg(i)));
    images_.assign(fichiers_.size(), QPixmap());
}

const QPixmap& Banque::operator[](int index) const
{
    static const QPixmap vide;
    if (index < 0 || index >= taille())
        return vide;
    QPixmap& image = images_[index];
    if (image.isNull() && !fichiers_[index].isEmpty()) {
        image.load(fichiers_[index]);
        if (image.isNull())
            fichiers_[index].clear();  // a picture the skin lacks stays blank
    }
    return image;
}
