/*
 * Reads a file chosen for import into memory, limited in size and open to cancelling.
 * fctLireFichierImport opens the path without waiting, then checks with fstat on the opened
 * descriptor that it is a regular file, and sorte names what it is otherwise. It then reads in
 * blocks of at most 1 MiB until the end of the file, the size limit, a read error or the cancel
 * flag stops it. Every refusal puts the whole French message in LectureFichier::refus and leaves
 * contenu empty; system errors get their words from fctRaisonSysteme.
 */
#include "exchange/fichier_import.h"

#include "exchange/ecriture_export.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Names what the opened object is when it is not a regular file; the file types exclude each
// other, so the order of the tests changes nothing.
QString sorte(mode_t mode)
{
    if (S_ISDIR(mode))
        return QStringLiteral("c'est un dossier");
    if (S_ISFIFO(mode))
        return QStringLiteral("c'est un tube nommé, pas un fichier");
    if (S_ISSOCK(mode))
        return QStringLiteral("c'est une prise de communication (socket), pas un fichier");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("c'est un périphérique, pas un fichier");
    return QStringLiteral("ce n'est pas un fichier ordinaire");
}

} // namespace

LectureFichier fctLireFichierImport(const QString& chemin, qint64 tailleMax, const std::atomic<bool>* annule,
                                    std::atomic<int>* progression)
{
    LectureFichier r;
    const QString nom = QFileInfo(chemin).fileName();
    const auto refuser = [&](const QString& raison) {
        r.refus = QStringLiteral("Le fichier « %1 » ne peut pas être lu : %2.\nRien n'a été importé.").arg(nom, raison);
        return r;
    };
    if (chemin.isEmpty())
        return refuser(QStringLiteral("aucun fichier n'a été choisi"));
    // Opened without waiting (a pipe with no writer would block the open
    // itself), then judged by what was opened, not by an earlier look.
    const int fd = ::open(QFile::encodeName(chemin).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        if (errno == ENOENT)
            return refuser(QStringLiteral("il est introuvable"));
        if (errno == ENXIO)  // a socket, or a device with nothing behind it
            return refuser(QStringLiteral("ce n'est pas un fichier ordinaire"));
        return refuser(fctRaisonSysteme(errno));
    }
    struct stat infos {};
    // fstat judges the object actually opened, so a name swapped for something else after the open
    // still gets checked.
    if (::fstat(fd, &infos) != 0 || !S_ISREG(infos.st_mode)) {
        const int erreur = errno;
        ::close(fd);
        // When fstat itself failed, infos stays zeroed, st_mode is 0 and the errno reason is
        // given; otherwise the mode says what kind of object it is.
        return refuser(infos.st_mode ? sorte(infos.st_mode) : fctRaisonSysteme(erreur));
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // The size the file reports only scales the progress bar; it is at least 1, so an empty file
    // causes no division by zero.
    const qint64 attendu = std::max<qint64>(1, infos.st_size);
    // Memory is reserved only for a size within the limit, so a file that reports a huge size
    // costs nothing before its bytes are counted.
    if (infos.st_size > 0 && infos.st_size <= tailleMax)
        r.contenu.reserve(infos.st_size);
    constexpr qsizetype BLOC = 1 << 20;
    for (;;) {
        if (annule && annule->load()) {
            ::close(fd);
            r.contenu.clear();
            r.annule = true;
            return r;
        }
        const qsizetype avant = r.contenu.size();
        // One byte past the limit tells a file over it.
        const qsizetype voulu = static_cast<qsizetype>(std::min<qint64>(BLOC, tailleMax + 1 - avant));
        // The buffer grows to take the read, and is cut back to the bytes that actually came.
        r.contenu.resize(avant + voulu);
        const ssize_t n = ::read(fd, r.contenu.data() + avant, static_cast<size_t>(voulu));
        if (n < 0 && errno == EINTR) {
            r.contenu.resize(avant);
            continue;
        }
        if (n < 0) {
            const int erreur = errno;
            ::close(fd);
            r.contenu.clear();
            return refuser(fctRaisonSysteme(erreur));
        }
        r.contenu.resize(avant + n);
        if (progression)
            progression->store(static_cast<int>(std::min<qint64>(1000, r.contenu.size() * 1000 / attendu)));
        if (r.contenu.size() > tailleMax) {
            ::close(fd);
            r.contenu.clear();
            r.refus = QStringLiteral("Le fichier « %1 » est trop volumineux (plus de %2 Mo).\nRien n'a été importé.")
                          .arg(nom)
                          .arg(tailleMax / (1024 * 1024));
            return r;
        }
        // A read of 0 bytes is the end of the file; the size test above comes first, so a file of
        // exactly tailleMax bytes is accepted.
        if (n == 0)
            break;
    }
    ::close(fd);
    return r;
}
