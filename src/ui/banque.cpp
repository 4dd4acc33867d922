#include "ui/banque.h"

QString cheminSkin(const QString& fichier)
{
    return QStringLiteral(":/skin/") + fichier;
}

void Banque::charger(const QString& nom, int nombre)
{
    images_.clear();
    if (nombre == 0) {
        images_.emplace_back(cheminSkin(nom + QStringLiteral(".png")));
        return;
    }
    for (int i = 0; i < nombre; ++i)
        images_.emplace_back(cheminSkin(QStringLiteral("%1_%2.png").arg(nom).arg(i)));
}

const QPixmap& Banque::operator[](int index) const
{
    static const QPixmap vide;
    return index >= 0 && index < taille() ? images_[index] : vide;
}
