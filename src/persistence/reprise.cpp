#include "persistence/reprise.h"

#include "persistence/ecriture_journaux.h"
#include "persistence/emplacement.h"
#include "persistence/raison_erreur.h"
#include "persistence/requetes.h"
#include "persistence/schema.h"
#include "platform/database.h"
#include "platform/services.h"
#include "store/state.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <sqlite3.h>

#include <memory>
#include <unordered_map>
#include <unordered_set>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using platform::Base;
using platform::ErreurBase;
using platform::Requete;

namespace {

const QString TITRE = QStringLiteral("Attention !");

bool secoursEcrit = false;

[[maybe_unused]] const bool remiseEnregistree = subEnregistrerRemise([] { secoursEcrit = false; });

// One table's live records, each with its own key (twins of a keyless
// table get a key of their own) and its identity; lier may bind more before
// each insert. The slots' keys in the copy.
template <typename Fiche, typename Lier>
std::unordered_map<int, qint64> copierTable(Base& memoire, const TableBase<Fiche>& decrite,
                                            const TableBase<Identite>& compagne, void (*ecrire)(Requete&, int),
                                            const TableExtensible<Fiche>& table, int dernier, Lier lier)
{
    const int parametreCle = nbColonnesLues(decrite);
    Requete avecCle = memoire.preparer(sqlInsertionAvecCle(decrite).constData());
    Requete sansCle = memoire.preparer(sqlInsertion(decrite).constData());
    Requete identite = memoire.preparer(sqlInsertionAvecCle(compagne, "INSERT OR REPLACE").constData());
    std::unordered_set<qint64> clesPrises;
    std::unordered_map<int, qint64> cles;
    for (int k = 1; k <= dernier; ++k) {
        const Fiche& f = table[k];
        if (f.estSupprime)
            continue;
        const qint64 cle = f.*decrite.champCle;
        const bool garder = cle > 0 && clesPrises.insert(cle).second;
        Requete& ins = garder ? avecCle : sansCle;
        ecrire(ins, k);
        lier(ins, k);
        if (garder)
            ins.lierEntier(parametreCle, cle);
        ins.executer();
        const qint64 donnee = memoire.dernierId();
        cles[k] = donnee;
        Identite i = f.identite;
        if (i.Uid.isEmpty())
            i.Uid = fctUidDerive(decrite.nom, garder ? cle : donnee);
        lierFiche(identite, compagne, i);
        identite.lierEntier(nbColonnesLues(compagne), donnee);
        identite.executer();
    }
    return cles;
}

// The rows the load passed over, with their key when it is free.
template <typename Fiche>
void copierIgnorees(Base& memoire, const TableBase<Fiche>& decrite, const std::vector<RangeeBrute>& rangees)
{
    if (rangees.empty())
        return;
    const SqlTable& t = sqlDe(decrite);
    QByteArray valeurs;
    for (int i = 1; i <= t.nbLues; ++i)
        valeurs += (i > 1 ? ", ?" : "?") + QByteArray::number(i);
    Requete ins = memoire.preparer(
        (QByteArray("INSERT INTO ") + decrite.nom + " (" + t.colonnes + ") VALUES (" + valeurs + ")").constData());
    for (const RangeeBrute& rangee : rangees) {
        for (int i = 0; i < t.nbLues; ++i)
            ins.lierBrute(i + 1, rangee[static_cast<size_t>(i)]);
        try {
            ins.executer();
        } catch (const ErreurBase&) {
            ins.lierNul(1);
            ins.executer();  // its key is taken (or not a key): a new one
        }
    }
}

// The records as memory holds them, in a new file of this program's schema:
// every live record with its own key and identity, a link to a contact added
// this run given that contact's new key, and the rows the load passed over. Used when the file on disk cannot
// be the recovery file's base (gone, replaced, damaged).
void ecrireMemoire(Base& memoire)
{
    memoire.executer(schemaBdd().constData());
    const auto clesContacts = copierTable(memoire, TABLE_CONTACT, IDENTITE_CONTACT, &subEcrireContact, tabContact,
                                          dernierContact, [](Requete&, int) {});
    static const int parametreLien = parametreColonne(TABLE_RENDEZVOUS, "Id_contact");
    copierTable(memoire, TABLE_RENDEZVOUS, IDENTITE_RENDEZVOUS, &subEcrireRendezvous, tabRendezvous,
                dernierRendezvous, [&](Requete& ins, int k) {
                    if (const int lie = tabRendezvous[k].slotContactAjoute; lie != 0) {
                        const auto cle = clesContacts.find(lie);
                        ins.lierEntier(parametreLien, cle == clesContacts.end() ? 0 : cle->second);
                    }
                });
    copierIgnorees(memoire, TABLE_CONTACT, ignoreesContact);
    copierIgnorees(memoire, TABLE_RENDEZVOUS, ignoreesRendezvous);
}

// The file on disk, as one consistent image, into the memory database.
void copierDisque(Base& memoire)
{
    Base disque(fctCheminBase(), Base::Mode::LectureSeule);
    disque.delaiOccupation(1000);
    platform::Transaction lecture(disque);
    qint64 taille = 0;
    unsigned char* octets = disque.image(taille);
    const int rc = sqlite3_deserialize(memoire.brut(), "main", octets, taille, taille,
                                       SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE);
    if (rc != SQLITE_OK)
        throw ErreurBase(rc, QString::fromUtf8(sqlite3_errstr(rc)));
}

// The database the recovery file holds: the file on disk (every row, every
// key, every row the load passed over) with the journals applied as the save
// would have; when the disk no longer holds what was saved (gone, replaced,
// changed by another program, unreadable), the records as memory holds them.
// Nothing but the journals is kept in memory for it.
QByteArray imageRecuperation()
{
    std::unique_ptr<Base> memoire;
    try {
        memoire = std::make_unique<Base>(QStringLiteral(":memory:"), Base::Mode::Creation);
        copierDisque(*memoire);
        platform::Transaction t(*memoire);
        subEcrireJournaux(*memoire);
        t.valider();
    } catch (const ErreurBase&) {
        memoire.reset();
    } catch (const ConflitSauvegarde&) {
        memoire.reset();
    }
    if (!memoire) {
        memoire = std::make_unique<Base>(QStringLiteral(":memory:"), Base::Mode::Creation);
        platform::Transaction t(*memoire);
        ecrireMemoire(*memoire);
        t.valider();
    }
    qint64 taille = 0;
    unsigned char* octets = memoire->image(taille);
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
    if (::stat(QFile::encodeName(fctCheminBase()).constData(), &infos) == 0)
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
    const QFileInfo base(fctCheminBase());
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
            .arg(copie, fctCheminBase(), QFileInfo(fctCheminBase()).fileName()),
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
    for (const QString& dossier : {QFileInfo(fctCheminBase()).absolutePath(), dossierSecours()}) {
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
                .arg(copie, fctCheminBase(), QFileInfo(fctCheminBase()).fileName()),
            platform::Boutons::OK, platform::Icone::Information, platform::TITRE_APPLICATION);
    else
        platform::messageBox(
            QStringLiteral("Le fichier de secours n'a pas pu être écrit non plus :\n%1\n\n"
                           "Vos modifications de cette session sont perdues.")
                .arg(raison),
            platform::Boutons::OK, platform::Icone::Critique, TITRE);
}

bool fctSecoursEcrit()
{
    return secoursEcrit;
}
