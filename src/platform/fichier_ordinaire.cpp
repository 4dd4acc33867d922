#include "platform/fichier_ordinaire.h"

#include <QFile>

#include <sys/stat.h>

namespace platform {

QString raisonPasUnFichierOrdinaire(const QString& chemin)
{
    // stat, never open: opening a named pipe blocks until a writer comes.
    struct stat s = {};
    if (::stat(QFile::encodeName(chemin).constData(), &s) != 0 || S_ISREG(s.st_mode))
        return {};  // nothing there (created later), or a file: the load says the rest
    const QString quoi = S_ISDIR(s.st_mode)                         ? QStringLiteral("un dossier")
                         : S_ISFIFO(s.st_mode)                      ? QStringLiteral("un tube nommé")
                         : S_ISSOCK(s.st_mode)                      ? QStringLiteral("une prise de communication")
                         : S_ISCHR(s.st_mode) || S_ISBLK(s.st_mode) ? QStringLiteral("un périphérique")
                                                                    : QStringLiteral("un fichier spécial");
    return QStringLiteral("« %1 » est %2, pas un fichier : ce ne peut pas être une base de données.")
        .arg(chemin, quoi);
}

} // namespace platform
