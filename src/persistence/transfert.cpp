#include "persistence/transfert.h"

#include "agenda/textes.h"
#include "persistence/reprise.h"
#include "platform/database.h"
#include "platform/services.h"
#include "store/journal.h"
#include "store/state.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <sqlite3.h>

#include <limits>
#include <unordered_map>

using platform::Base;
using platform::ErreurBase;
using platform::Requete;

namespace {

constexpr int DELAI_VERROU_MS = 3000;

// Ends the program the way a missing file does: message, tray icon and hook
// removed, immediate end with nothing written.
[[noreturn]] void terminer(const QString& texte, platform::Icone icone, const QString& titre)
{
    platform::messageBox(texte, platform::Boutons::OK, icone, titre);
    platform::services().iconeTache(QString(), false);
    platform::services().decrocher();
    platform::finImmediate();
}

[[noreturn]] void terminerIllisible(const ErreurBase& e)
{
    terminer(QStringLiteral("Impossible de lire la base de données :\n%1\n\n%2\n\n"
                            "Le fichier n'a pas été modifié. Corvane va se fermer.")
                 .arg(cheminBase(), fctRaisonErreur(e.code(), e.message())),
             platform::Icone::Critique, QStringLiteral("Attention !"));
}

bool entier16(const Requete& r, int colonne, qint16& valeur)
{
    qint64 v = 0;
    if (!r.entier(colonne, v) || v < std::numeric_limits<qint16>::min()
        || v > std::numeric_limits<qint16>::max())
        return false;
    valeur = static_cast<qint16>(v);
    return true;
}

// An identifier must be a positive whole number; a row without one is left
// alone in the file, never shown. Identifiers are 64-bit, as the file's.
bool identifiant(const Requete& r, int colonne, qint64& valeur)
{
    return r.entier(colonne, valeur) && valeur > 0;
}

// An empty column leaves the field empty; reading it as text does just that.
void lireTexteSiPresent(const Requete& r, int colonne, QString& champ)
{
    champ = r.texte(colonne);
}

// What the save must know of each table: the columns the load reads (the
// row's fingerprint covers them all) and the statements that write it. A
// loaded row is reached by its rowid, never by its identifier column, which
// the file may hold twice or in another form.
struct TableDecrite {
    const char* nom;
    const char* colonnes;
    const char* insertion;
    const char* modification;  // the row's rowid is the last parameter
    int parametreCle;
    void (*ecrire)(Requete&, int);
};

const TableDecrite TABLE_CONTACT{
    "contact",
    "Id_contact, Nom, Prenom, Adresse1, Adresse2, CP, Ville, Pays, Telephone,"
    " Telecopie, Societe, Portable, Email, Note",
    "INSERT INTO contact (Nom, Prenom, Adresse1, Adresse2, CP, Ville, Pays,"
    " Telephone, Telecopie, Societe, Portable, Email, Note)"
    " VALUES (?1,?2,?3,?4,?5,?6,?7,?8,?9,?10,?11,?12,?13)",
    "UPDATE contact SET Nom=?1, Prenom=?2, Adresse1=?3, Adresse2=?4, CP=?5,"
    " Ville=?6, Pays=?7, Telephone=?8, Telecopie=?9, Societe=?10,"
    " Portable=?11, Email=?12, Note=?13 WHERE rowid = ?14",
    14, &subEcrireContact};

const TableDecrite TABLE_RENDEZVOUS{
    "rendezvous",
    "Id_rendezvous, Date, Heure_debut, Heure_fin, Titre, Description, Priorite, Id_contact",
    "INSERT INTO rendezvous (Date, Heure_debut, Heure_fin, Titre, Description,"
    " Priorite, Id_contact) VALUES (?1,?2,?3,?4,?5,?6,?7)",
    "UPDATE rendezvous SET Date=?1, Heure_debut=?2, Heure_fin=?3, Titre=?4,"
    " Description=?5, Priorite=?6, Id_contact=?7 WHERE rowid = ?8",
    8, &subEcrireRendezvous};

// Where each loaded record came from: its row and that row's fingerprint.
struct LigneChargee {
    qint64 rowid = 0;
    QByteArray empreinte;
};
std::unordered_map<int, LigneChargee> lignesContact;
std::unordered_map<int, LigneChargee> lignesRendezvous;
// The whole file as it was loaded.
QByteArray copieChargee;
// The keys the contact inserts of the save under way returned, by slot.
const std::unordered_map<int, qint64>* clesContactsAjoutes = nullptr;

QByteArray empreinte(const Requete& r, int nbColonnes)
{
    QCryptographicHash h(QCryptographicHash::Sha256);
    for (int i = 0; i < nbColonnes; ++i) {
        const QByteArray o = r.octets(i);
        const qint64 taille = o.size();
        h.addData(QByteArrayView(reinterpret_cast<const char*>(&taille), sizeof taille));
        h.addData(o);
    }
    return h.result();
}

int nbColonnes(const TableDecrite& t)
{
    return static_cast<int>(QByteArray(t.colonnes).count(',')) + 1;
}

QByteArray requeteLecture(const TableDecrite& t, const char* suite)
{
    return QByteArray("SELECT ") + t.colonnes + ", rowid FROM " + t.nom + suite;
}

void noterLigne(std::unordered_map<int, LigneChargee>& lignes, int slot, const Requete& r, int n)
{
    qint64 rowid = 0;
    r.entier(n, rowid);
    lignes[slot] = {rowid, empreinte(r, n)};
}

void chargerContacts(Base& base)
{
    const int n = nbColonnes(TABLE_CONTACT);
    Requete r = base.preparer(requeteLecture(TABLE_CONTACT, " ORDER BY rowid").constData());
    while (dernierContact < CAPACITE_CONTACTS && r.suivante()) {
        qint64 id = 0;
        if (!identifiant(r, 0, id))
            continue;
        Contact& c = tabContact[++dernierContact];
        noterLigne(lignesContact, dernierContact, r, n);
        c.Id_contact = id;
        c.Nom = r.texte(1);
        QString* champs[] = {&c.Prenom, &c.Adresse1, &c.Adresse2, &c.CP, &c.Ville, &c.Pays,
                             &c.Telephone, &c.Telecopie, &c.Societe, &c.Portable, &c.Email, &c.Note};
        for (int i = 0; i < 12; ++i)
            lireTexteSiPresent(r, i + 2, *champs[i]);
    }
}

// Today's appointments whose start hour is not yet past count for the alert.
bool compteAujourdhui(const Rendezvous& rv, const QDate& aujourdhui, int heureCourante)
{
    const QDate date = fctTexteDate(rv.Date);
    return date.isValid() && date == aujourdhui
           && fctValeurEntete(fctChamp(rv.Heure_debut, 1, QStringLiteral(":"))) >= heureCourante;
}

void chargerRendezvous(Base& base)
{
    const int n = nbColonnes(TABLE_RENDEZVOUS);
    Requete r = base.preparer(requeteLecture(TABLE_RENDEZVOUS, " ORDER BY rowid").constData());
    const QDate aujourdhui = fctTexteDate(strAujourdhui);
    const int heureCourante = platform::maintenant().time().hour();
    while (dernierRendezvous < CAPACITE_RENDEZVOUS && r.suivante()) {
        qint64 id = 0;
        if (r.estVide(1) || r.estVide(2) || r.estVide(4) || !identifiant(r, 0, id))
            continue;
        Rendezvous& rv = tabRendezvous[++dernierRendezvous];
        noterLigne(lignesRendezvous, dernierRendezvous, r, n);
        rv.Id_rendezvous = id;
        rv.Date = r.texte(1);
        rv.Heure_debut = r.texte(2);
        if (compteAujourdhui(rv, aujourdhui, heureCourante))
            ++nbRVAujourdhui;
        lireTexteSiPresent(r, 3, rv.Heure_fin);
        rv.Titre = fctCouperTitre(r.texte(4));
        lireTexteSiPresent(r, 5, rv.Description);
        // A value that is no number loads as its default; the row itself is
        // only rewritten if the user changes this appointment.
        if (r.estVide(6) || !entier16(r, 6, rv.Priorite))
            rv.Priorite = 0;
        if (r.estVide(7) || !r.entier(7, rv.Id_contact))
            rv.Id_contact = 0;
    }
}

// Both tables must be plain tables of the file: a view or a virtual table
// under their name is code the file brings with it. A missing one is said
// by the engine when it is read.
void exigerTables(Base& base)
{
    Requete r = base.preparer(
        "SELECT type, sql FROM sqlite_schema WHERE lower(name) = ?1 AND type IN ('table', 'view')");
    for (const char* nom : {"contact", "rendezvous"}) {
        r.lierTexte(1, QString::fromLatin1(nom));
        while (r.suivante())
            if (r.texte(0) != QLatin1String("table")
                || r.texte(1).trimmed().startsWith(QLatin1String("CREATE VIRTUAL"), Qt::CaseInsensitive))
                throw ErreurBase(SQLITE_OK, MSG_TABLE_DOUTEUSE.arg(QLatin1String(nom)));
        r.reinitialiser();
    }
}

QByteArray serialiser(Base& base)
{
    sqlite3_int64 taille = 0;
    unsigned char* octets = sqlite3_serialize(base.brut(), "main", &taille, 0);
    QByteArray copie(reinterpret_cast<const char*>(octets), octets ? static_cast<qsizetype>(taille) : 0);
    sqlite3_free(octets);
    return copie;
}

ResultatTransfert charger()
{
    if (!fctBaseExiste())
        subFinBaseManquante(false);
    lignesContact.clear();
    lignesRendezvous.clear();
    copieChargee.clear();
    try {
        Base base(cheminBase(), Base::Mode::LectureEcriture);
        base.delaiOccupation(DELAI_VERROU_MS);
        base.executer("BEGIN");
        exigerTables(base);
        chargerContacts(base);
        chargerRendezvous(base);
        // The file as these records were read from it: the recovery file
        // starts from it, so it keeps every row the load passed over.
        copieChargee = serialiser(base);
        base.executer("COMMIT");
    } catch (const ErreurBase& e) {
        terminerIllisible(e);
    }
    return {};
}

bool journauxVides()
{
    for (const Journal* j : {&journalContact, &journalRendezvous})
        if (j->ajoute.nb() || j->modifie.nb() || j->supprime.nb())
            return false;
    return true;
}

[[noreturn]] void conflit()
{
    throw ConflitSauvegarde{MSG_CONFLIT};
}

// The row a record was loaded from must still be there, unchanged;
// otherwise the file was changed or replaced behind our back.
class Verification {
public:
    Verification(Base& base, const TableDecrite& t, const std::unordered_map<int, LigneChargee>& lignes)
        : requete_(base.preparer(requeteLecture(t, " WHERE rowid = ?1").constData())),
          lignes_(lignes), n_(nbColonnes(t))
    {
    }
    qint64 verifier(int slot)
    {
        const auto it = lignes_.find(slot);
        if (it == lignes_.end())
            conflit();
        requete_.lierEntier(1, it->second.rowid);
        const bool pareille = requete_.suivante() && empreinte(requete_, n_) == it->second.empreinte;
        requete_.reinitialiser();
        if (!pareille)
            conflit();
        return it->second.rowid;
    }

private:
    Requete requete_;
    const std::unordered_map<int, LigneChargee>& lignes_;
    int n_;
};

// The slot of the live loaded contact of that identifier; 0 for none.
int contactCharge(qint64 id)
{
    if (id == 0)
        return 0;
    for (int k = 1; k <= dernierContact; ++k)
        if (!tabContact[k].estSupprime && !tabContact[k].estNouveau && tabContact[k].Id_contact == id)
            return k;
    return 0;
}

// Replays one journal: adds, then deletes, then changes. A loaded row is
// first checked to be still the one that was loaded, and each delete or
// change must reach exactly that one row.
template <typename Table>
void ecrireTable(Base& base, const TableDecrite& t, const Journal& journal, const Table& table, const std::unordered_map<int, LigneChargee>& lignes,
                 std::unordered_map<int, qint64>& clesAjoutees)
{
    Verification verification(base, t, lignes);
    std::unordered_map<int, qint64> rowids;
    for (int slot : journal.supprime.entrees)
        rowids[slot] = verification.verifier(slot);
    for (int slot : journal.modifie.entrees)
        if (!table[slot].estSupprime && !table[slot].estNouveau)
            rowids[slot] = verification.verifier(slot);

    Requete ins = base.preparer(t.insertion);
    for (int slot : journal.ajoute.entrees) {
        t.ecrire(ins, slot);
        ins.executer();
        clesAjoutees[slot] = base.dernierId();
    }
    Requete del = base.preparer((QByteArray("DELETE FROM ") + t.nom + " WHERE rowid = ?1").constData());
    for (int slot : journal.supprime.entrees) {
        del.lierEntier(1, rowids[slot]);
        del.executer();
        if (base.lignesModifiees() != 1)
            conflit();
    }
    Requete upd = base.preparer(t.modification);
    for (int slot : journal.modifie.entrees) {
        const auto& rec = table[slot];
        if (rec.estSupprime)
            continue;
        const bool ajoute = clesAjoutees.count(slot) != 0;
        if (!ajoute && !rowids.count(slot))
            continue;  // no row holds it
        t.ecrire(upd, slot);
        upd.lierEntier(t.parametreCle, ajoute ? clesAjoutees[slot] : rowids[slot]);
        upd.executer();
        if (base.lignesModifiees() != 1)
            conflit();
    }
}

// A link written to a loaded contact must still name that contact's row.
void verifierLiens(Base& base)
{
    Verification verification(base, TABLE_CONTACT, lignesContact);
    auto verifierLien = [&](int slot) {
        const Rendezvous& rv = tabRendezvous[slot];
        if (rv.estSupprime || rv.slotContactAjoute != 0)
            return;
        if (const int contact = contactCharge(rv.Id_contact); contact != 0)
            verification.verifier(contact);
    };
    for (int slot : journalRendezvous.ajoute.entrees)
        verifierLien(slot);
    for (int slot : journalRendezvous.modifie.entrees)
        verifierLien(slot);
}

ResultatTransfert sauvegarder()
{
    if (!fctBaseExiste())
        subFinBaseManquante(true);
    if (journauxVides())
        return {};
    try {
        Base base(cheminBase(), Base::Mode::LectureEcriture);
        base.delaiOccupation(DELAI_VERROU_MS);
        base.executer("BEGIN IMMEDIATE");
        try {
            subEcrireJournaux(base);
            base.executer("COMMIT");
        } catch (...) {
            sqlite3_exec(base.brut(), "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    } catch (const ErreurBase& e) {
        return {false, fctRaisonErreur(e.code(), e.message())};
    } catch (const ConflitSauvegarde& c) {
        return {false, c.raison};
    }
    return {};
}

} // namespace

QString cheminBase()
{
    return platform::cheminFichier(QStringLiteral("bdd.mdb"));
}

bool fctBaseExiste()
{
    return QFileInfo::exists(cheminBase());
}

void subFinBaseManquante(bool sauvegarde)
{
    if (!sauvegarde || journauxVides())
        terminer(sauvegarde ? MSG_ERREUR_FERMETURE : MSG_ERREUR_OUVERTURE, platform::Icone::Aucune,
                 platform::TITRE_APPLICATION);
    // The file went away while the program ran: this run's changes go to the
    // recovery file first, then the closing message, then where it is.
    QString raison;
    const QString copie = fctEcrireRecuperation(&raison);
    platform::messageBox(MSG_ERREUR_FERMETURE, platform::Boutons::OK, platform::Icone::Aucune,
                         platform::TITRE_APPLICATION);
    subAnnoncerRecuperation(copie, raison);
    platform::services().iconeTache(QString(), false);
    platform::services().decrocher();
    platform::finImmediate();
}

void subEcrireJournaux(Base& base)
{
    exigerTables(base);
    verifierLiens(base);
    std::unordered_map<int, qint64> clesContacts, clesRendezvous;
    clesContactsAjoutes = &clesContacts;
    try {
        ecrireTable(base, TABLE_CONTACT, journalContact, tabContact, lignesContact, clesContacts);
        ecrireTable(base, TABLE_RENDEZVOUS, journalRendezvous, tabRendezvous, lignesRendezvous,
                    clesRendezvous);
    } catch (...) {
        clesContactsAjoutes = nullptr;
        throw;
    }
    clesContactsAjoutes = nullptr;
}

const QByteArray& fctCopieChargee()
{
    return copieChargee;
}

ResultatTransfert subTransfert(bool sauvegarde)
{
    return sauvegarde ? sauvegarder() : charger();
}

void subEcrireContact(Requete& ligne, int slot)
{
    const Contact& c = tabContact[slot];
    const QString* champs[] = {&c.Nom, &c.Prenom, &c.Adresse1, &c.Adresse2, &c.CP,
                               &c.Ville, &c.Pays, &c.Telephone, &c.Telecopie, &c.Societe,
                               &c.Portable, &c.Email, &c.Note};
    for (int i = 0; i < 13; ++i)
        ligne.lierTexte(i + 1, *champs[i]);
}

void subEcrireRendezvous(Requete& ligne, int slot)
{
    Rendezvous& rv = tabRendezvous[slot];
    ligne.lierTexte(1, rv.Date);
    ligne.lierTexte(2, rv.Heure_debut);
    ligne.lierTexte(3, rv.Heure_fin);
    rv.Titre = fctCouperTitre(rv.Titre);
    ligne.lierTexte(4, rv.Titre);
    rv.Description = fctCouperDescription(rv.Description);
    ligne.lierTexte(5, rv.Description);
    ligne.lierEntier(6, rv.Priorite);
    qint64 lien = rv.Id_contact;
    if (rv.slotContactAjoute != 0) {
        // A contact added in this run: the key its insert just returned.
        lien = 0;
        if (clesContactsAjoutes)
            if (const auto it = clesContactsAjoutes->find(rv.slotContactAjoute); it != clesContactsAjoutes->end())
                lien = it->second;
    }
    ligne.lierEntier(7, lien);
}

QString fctRaisonErreur(int code, const QString& message)
{
    switch (code & 0xff) {
    case SQLITE_OK:
        return message;  // a refusal of our own, already in French
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("La base de données est verrouillée par un autre programme.");
    case SQLITE_READONLY:
        return QStringLiteral("Le fichier ou son dossier est en lecture seule.");
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return QStringLiteral("L'accès au fichier est refusé.");
    case SQLITE_CANTOPEN:
        return QStringLiteral("Le fichier ne peut pas être ouvert (droits insuffisants, "
                              "dossier à sa place ou dossier inaccessible).");
    case SQLITE_FULL:
        return QStringLiteral("Le disque est plein.");
    case SQLITE_IOERR:
        return QStringLiteral("Le disque a signalé une erreur de lecture ou d'écriture.");
    case SQLITE_CORRUPT:
        return QStringLiteral("La base de données est endommagée.");
    case SQLITE_NOTADB:
        return QStringLiteral("Ce fichier n'est pas une base de données.");
    default:
        if (message.contains(QLatin1String("no such table")))
            return QStringLiteral("Une table manque dans la base de données (%1).").arg(message);
        if (message.contains(QLatin1String("no such column")))
            return QStringLiteral("Une colonne manque dans la base de données (%1).").arg(message);
        return QStringLiteral("La base de données a refusé l'opération (%1).").arg(message);
    }
}
