#include "persistence/reprise.h"

#include "persistence/schema.h"
#include "persistence/transfert.h"
#include "platform/database.h"
#include "platform/services.h"
#include "store/state.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool quitterSansQuestion = false;

namespace {

const QString TITRE = QStringLiteral("Attention !");

// How far the end of this run has come, for a stop that arrives while a
// question waits.
bool sauvegardeFaite = false;
bool secoursEcrit = false;

[[maybe_unused]] const bool remiseEnregistree = subEnregistrerRemise([] {
    quitterSansQuestion = false;
    sauvegardeFaite = false;
    secoursEcrit = false;
});

// The database the recovery file holds: the file as it was loaded (every
// row, every key) with this run's journals applied, as the save would have.
QByteArray imageRecuperation()
{
    platform::Base memoire(QStringLiteral(":memory:"), platform::Base::Mode::Creation);
    const QByteArray& chargee = fctCopieChargee();
    if (chargee.isEmpty()) {
        memoire.executer(schemaBdd().constData());  // nothing was loaded: only this run's additions
    } else {
        const auto taille = static_cast<sqlite3_int64>(chargee.size());
        auto* octets = static_cast<unsigned char*>(sqlite3_malloc64(static_cast<sqlite3_uint64>(taille)));
        if (!octets)
            throw platform::ErreurBase(SQLITE_NOMEM, QStringLiteral("mémoire insuffisante"));
        std::memcpy(octets, chargee.constData(), static_cast<size_t>(taille));
        // A file kept in write-ahead mode is read here as an ordinary one.
        if (taille > 19 && octets[18] == 2 && octets[19] == 2)
            octets[18] = octets[19] = 1;
        const int rc = sqlite3_deserialize(memoire.brut(), "main", octets, taille, taille,
                                           SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE);
        if (rc != SQLITE_OK)
            throw platform::ErreurBase(rc, QString::fromUtf8(sqlite3_errstr(rc)));
    }
    {
        platform::Transaction t(memoire);
        subEcrireJournaux(memoire);
        t.valider();
    }
    sqlite3_int64 taille = 0;
    unsigned char* octets = sqlite3_serialize(memoire.brut(), "main", &taille, 0);
    if (!octets)
        throw platform::ErreurBase(SQLITE_NOMEM, QStringLiteral("mémoire insuffisante"));
    QByteArray image(reinterpret_cast<const char*>(octets), static_cast<qsizetype>(taille));
    sqlite3_free(octets);
    return image;
}

QString raisonSysteme(int erreur)
{
    switch (erreur) {
    case ENOSPC:
    case EFBIG:
    case EDQUOT:
        return QStringLiteral("Le disque est plein.");
    case EACCES:
    case EPERM:
        return QStringLiteral("L'accès au dossier est refusé.");
    case EROFS:
        return QStringLiteral("Le dossier est en lecture seule.");
    default:
        return QStringLiteral("Erreur du système : %1.").arg(QString::fromLocal8Bit(std::strerror(erreur)));
    }
}

// Creates the file itself, never through a link nor over an existing file,
// with the diary's permissions; -1 with errno set when it cannot.
int creerExclusif(const QString& chemin)
{
    mode_t mode = S_IRUSR | S_IWUSR;
    struct stat infos {};
    if (::stat(QFile::encodeName(cheminBase()).constData(), &infos) == 0)
        mode = infos.st_mode & 0777;
    const int fd = ::open(QFile::encodeName(chemin).constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd >= 0)
        ::fchmod(fd, mode);  // the process's mask must not widen nor narrow it
    return fd;
}

bool ecrireTout(int fd, const QByteArray& octets)
{
    qsizetype fait = 0;
    while (fait < octets.size()) {
        const auto n = ::write(fd, octets.constData() + fait, static_cast<size_t>(octets.size() - fait));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        fait += n;
    }
    return ::fsync(fd) == 0;
}

// Writes the image under a free name of the folder; its path, or empty.
QString ecrireDans(const QString& dossier, const QString& horodatage, const QByteArray& image,
                   QString* raison)
{
    for (int n = 1; n < 100; ++n) {
        const QString chemin = dossier
                               + (n == 1 ? QStringLiteral("/bdd-recuperation-%1.mdb").arg(horodatage)
                                         : QStringLiteral("/bdd-recuperation-%1-%2.mdb").arg(horodatage).arg(n));
        const int fd = creerExclusif(chemin);
        if (fd < 0 && errno == EEXIST)
            continue;  // a file or a link is there: never write through it
        if (fd < 0) {
            if (raison)
                *raison = raisonSysteme(errno);
            return {};
        }
        const bool ecrit = ecrireTout(fd, image);
        const int erreur = errno;
        ::close(fd);
        if (ecrit)
            return chemin;
        ::unlink(QFile::encodeName(chemin).constData());  // ours: made just now
        if (raison)
            *raison = raisonSysteme(erreur);
        return {};
    }
    if (raison)
        *raison = QStringLiteral("Trop de fichiers de secours portent déjà ce nom.");
    return {};
}

} // namespace

namespace {

QString dossierSecours()
{
    QString secours = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (secours.isEmpty())
        secours = QDir::homePath();
    return secours + QStringLiteral("/Corvane");
}

} // namespace

QString fctRecuperationRecente()
{
    const QFileInfo base(cheminBase());
    QFileInfo recente;
    for (const QString& dossier : {base.absolutePath(), dossierSecours()})
        for (const QFileInfo& f : QDir(dossier).entryInfoList({QStringLiteral("bdd-recuperation-*.mdb")},
                                                             QDir::Files))
            if (f.lastModified() > base.lastModified()
                && (!recente.exists() || f.lastModified() > recente.lastModified()))
                recente = f;
    return recente.exists() ? recente.absoluteFilePath() : QString();
}

void subSignalerRecuperation()
{
    const QString copie = fctRecuperationRecente();
    if (copie.isEmpty())
        return;
    platform::messageBox(
        QStringLiteral("Un fichier de secours plus récent que la base de données existe :\n%1\n\n"
                       "Il contient les modifications d'une session qui n'ont pas pu être enregistrées "
                       "dans la base. Pour les retrouver, quittez Corvane puis remplacez la base de données\n"
                       "%2\npar ce fichier (renommé %3).")
            .arg(copie, cheminBase(), QFileInfo(cheminBase()).fileName()),
        platform::Boutons::OK, platform::Icone::Information, platform::TITRE_APPLICATION);
}

QString fctEcrireRecuperation(QString* raison)
{
    QByteArray image;
    try {
        image = imageRecuperation();
    } catch (const platform::ErreurBase& e) {
        if (raison)
            *raison = fctRaisonErreur(e.code(), e.message());
        return {};
    } catch (const ConflitSauvegarde& c) {
        if (raison)
            *raison = c.raison;
        return {};
    }
    const QString horodatage = platform::maintenant().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    for (const QString& dossier : {QFileInfo(cheminBase()).absolutePath(), dossierSecours()}) {
        QDir().mkpath(dossier);
        const QString chemin = ecrireDans(dossier, horodatage, image, raison);
        if (!chemin.isEmpty()) {
            secoursEcrit = true;
            return chemin;
        }
    }
    return {};
}

void subAnnoncerRecuperation(const QString& copie, const QString& raison)
{
    if (!copie.isEmpty())
        platform::messageBox(
            QStringLiteral("Toutes vos données ont été enregistrées dans le fichier de secours :\n%1\n\n"
                           "Pour les retrouver, remplacez la base de données\n%2\n"
                           "par ce fichier (renommé %3).")
                .arg(copie, cheminBase(), QFileInfo(cheminBase()).fileName()),
            platform::Boutons::OK, platform::Icone::Information, platform::TITRE_APPLICATION);
    else
        platform::messageBox(
            QStringLiteral("Le fichier de secours n'a pas pu être écrit non plus :\n%1\n\n"
                           "Vos modifications de cette session sont perdues.")
                .arg(raison),
            platform::Boutons::OK, platform::Icone::Critique, TITRE);
}

void subSauvegarderSansPerte()
{
    sauvegardeFaite = false;
    secoursEcrit = false;
    for (int essai = 1;; ++essai) {
        const ResultatTransfert r = subTransfert(true);
        if (r.reussi) {
            sauvegardeFaite = true;
            return;
        }
        if (quitterSansQuestion) {
            if (essai < 3)
                continue;  // a lock may be gone by now; each try waits for it
            fctEcrireRecuperation();
            return;
        }
        const auto reponse = platform::messageBox(
            QStringLiteral("Vos modifications n'ont pas pu être enregistrées dans la base de données :\n"
                           "%1\n\n%2\n\nLe fichier n'a pas été modifié. Voulez-vous réessayer ?")
                .arg(cheminBase(), r.raison),
            platform::Boutons::OuiNon, platform::Icone::Critique, TITRE);
        if (reponse == platform::Reponse::Oui)
            continue;
        QString raison;
        const QString copie = fctEcrireRecuperation(&raison);
        subAnnoncerRecuperation(copie, raison);
        return;
    }
}

void subFinSansAttendre()
{
    if (sauvegardeFaite)
        return;  // the end under way loses nothing
    if (!secoursEcrit)
        fctEcrireRecuperation();
    platform::services().iconeTache(QString(), false);
    platform::services().decrocher();
    platform::finImmediate();
}
