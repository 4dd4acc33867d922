/*
 * Writes an export file whole or not at all, and turns system error numbers into the French
 * reasons its messages use. fctEcrireExport works out the real target, following a symbolic link
 * only when the effective user owns it, and refuses folders and anything that is not a regular
 * file. It then writes the bytes through toutEcrire into a hidden temporary file beside the
 * target, flushes and closes that file, renames it over the target and flushes the folder. Every
 * failure path builds its message from fctRaisonSysteme.
 */
#include "exchange/ecriture_export.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Gives the phrase that follows the colon in the write and read messages; an unlisted number n
// comes out as "erreur du système n° n".
QString fctRaisonSysteme(int erreur)
{
    switch (erreur) {
    case ENOSPC:
        return QStringLiteral("le disque est plein");
    case EDQUOT:
        return QStringLiteral("le quota de disque est dépassé");
    case EFBIG:
        return QStringLiteral("la taille de fichier permise est dépassée");
    case EACCES:
    case EPERM:
        return QStringLiteral("l'accès est refusé");
    case EROFS:
        return QStringLiteral("le disque est en lecture seule");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("le dossier n'existe pas");
    case EISDIR:
        return QStringLiteral("c'est un dossier");
    case EIO:
        return QStringLiteral("le disque a signalé une erreur d'écriture");
    case ENAMETOOLONG:
        return QStringLiteral("le nom est trop long");
    case ELOOP:
        return QStringLiteral("trop de liens symboliques");
    default:
        return QStringLiteral("erreur du système n° %1").arg(erreur);
    }
}

namespace {

// Writes everything, across short writes and interruptions.
bool toutEcrire(int fd, const QByteArray& contenu)
{
    const char* p = contenu.constData();
    qsizetype reste = contenu.size();
    while (reste > 0) {
        // A short write returns fewer bytes than asked, so the loop moves on by n and asks again
        // for the rest: 10 000 bytes may go as 4 096, then 5 904.
        const ssize_t n = ::write(fd, p, static_cast<size_t>(reste));
        if (n < 0) {
            // A signal stopped the call before anything was written; retrying keeps the file whole
            // rather than failing it.
            if (errno == EINTR)
                continue;
            // errno still holds the write's error, which fctEcrireExport reads straight after this
            // returns.
            return false;
        }
        p += n;
        reste -= n;
    }
    return true;
}

} // namespace

std::optional<QString> fctEcrireExport(const QString& chemin, const QByteArray& contenu)
{
    const auto refus = [&](const QString& raison) {
        return std::optional<QString>(QStringLiteral("Impossible d'écrire « %1 » : %2.").arg(chemin, raison));
    };
    // Made absolute so that the temporary file's folder and the folder flushed at the end are
    // fixed even for a relative name.
    QString cible = QFileInfo(chemin).absoluteFilePath();
    struct stat lien {};
    // lstat looks at the name itself and not at what it points to, so a link is seen as a link.
    if (::lstat(QFile::encodeName(cible).constData(), &lien) == 0) {
        if (S_ISLNK(lien.st_mode)) {
            if (lien.st_uid != ::geteuid())
                return refus(QStringLiteral("c'est un lien symbolique qui appartient à un autre utilisateur"));
            // Our own link: the file it names is the one the user means.
            char* reel = ::realpath(QFile::encodeName(cible).constData(), nullptr);
            // realpath fails with ENOENT when the link's target is missing; cible then stays the
            // link's own name, and the rename replaces the link.
            if (!reel) {
                // A dangling link of ours: it gets replaced by the file.
                if (errno != ENOENT)
                    return refus(fctRaisonSysteme(errno));
            } else {
                // realpath allocated the buffer with malloc, so it is released with std::free once
                // its text has been copied.
                cible = QFile::decodeName(reel);
                std::free(reel);
            }
        }
    }
    struct stat existant {};
    // stat follows links, so a dangling link of ours fails here and counts as no file, which gives
    // the default permissions below.
    const bool existe = ::stat(QFile::encodeName(cible).constData(), &existant) == 0;
    if (existe && S_ISDIR(existant.st_mode))
        return refus(fctRaisonSysteme(EISDIR));
    if (existe && !S_ISREG(existant.st_mode))
        return refus(QStringLiteral("ce n'est pas un fichier ordinaire"));

    const QFileInfo info(cible);
    // The temporary file sits in the target's folder so that the rename stays on one file system
    // and replaces the target in one step; the leading dot hides it from listings.
    QByteArray modele = QFile::encodeName(info.absolutePath() + QStringLiteral("/.") + info.fileName()
                                          + QStringLiteral(".XXXXXX"));
    // mkostemp replaces the six X, creates the file exclusively, and does not let it go to child
    // processes.
    const int fd = ::mkostemp(modele.data(), O_CLOEXEC);
    if (fd < 0)
        return refus(fctRaisonSysteme(errno));
    // The permissions of the file it replaces, else the usual ones.
    mode_t mode = 0666;
    if (existe) {
        mode = existant.st_mode & 0777;  // never a set-user or set-group bit
    } else {
        // umask can only be read by setting it, so it is set to 0 and put straight back; a mask of
        // 022 gives 0644.
        const mode_t masque = ::umask(0);
        ::umask(masque);
        mode &= ~masque;
    }
    ::fchmod(fd, mode);
    // Each step is checked: a full disk may show only at the flush or the close.
    int erreur = 0;
    // errno is captured from a failed write or fsync before close can overwrite it.
    if (!toutEcrire(fd, contenu) || ::fsync(fd) != 0)
        erreur = errno;
    // A close error counts only when nothing failed before, so the first error is the one
    // reported.
    if (::close(fd) != 0 && erreur == 0)
        erreur = errno;
    // The rename happens only after every earlier step succeeded, so a reader sees either the old
    // file or the complete new one.
    if (erreur == 0 && ::rename(modele.constData(), QFile::encodeName(cible).constData()) != 0)
        erreur = errno;
    if (erreur != 0) {
        ::unlink(modele.constData());
        return refus(fctRaisonSysteme(erreur));
    }
    // The new name itself reaches the disk.
    if (const int dossier = ::open(QFile::encodeName(info.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        dossier >= 0) {
        ::fsync(dossier);
        ::close(dossier);
    }
    // No value means the file was written.
    return std::nullopt;
}
