#include "persistence/transfert.h"

#include "persistence/emplacement.h"

#include "store/textes.h"
#include "persistence/reprise.h"
#include "persistence/requetes.h"
#include "platform/database.h"
#include "platform/services.h"
#include "store/changements.h"
#include "store/journal.h"
#include "store/state.h"

#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

#include <future>
#include <unordered_map>
#include <unordered_set>
#include <memory>
#include <vector>

using platform::Base;
using platform::ErreurBase;
using platform::Requete;
using platform::Transaction;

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

// The statements of a table, built once from its column list.
struct SqlTable {
    QByteArray colonnes;  // as the load reads them and the fingerprint covers them
    QByteArray lecture;
    QByteArray insertion;
    QByteArray modification;  // without its WHERE; the rowid and the fingerprint follow
    int nbLues;
    int parametreCle;  // the rowid's parameter of a change
};

// A loaded row is reached by its rowid, never by its identifier column,
// which the file may hold twice or in another form.
template <typename Fiche>
const SqlTable& sqlDe(const TableBase<Fiche>& t)
{
    static const SqlTable sql{sqlColonnesLues(t), sqlLecture(t), sqlInsertion(t), sqlModification(t),
                              nbColonnesLues(t), nbColonnesLues(t)};
    return sql;
}

// Where each loaded record came from: its row and that row's fingerprint.
struct LigneChargee {
    qint64 rowid = 0;
    qint64 empreinte = 0;
};
// By slot; a slot past the end or with rowid 0 was not loaded.
using LignesChargees = std::vector<LigneChargee>;
LignesChargees lignesContact;
LignesChargees lignesRendezvous;
// The whole file as it was loaded (copieChargee reads imageChargee's bytes).
struct LibererSqlite {
    void operator()(unsigned char* p) const { sqlite3_free(p); }
};
std::unique_ptr<unsigned char, LibererSqlite> imageChargee;
QByteArray copieChargee;
// The keys the contact inserts of the save under way returned, by slot.
const std::unordered_map<int, qint64>* clesContactsAjoutes = nullptr;

void noterLigne(LignesChargees& lignes, int slot, const Requete& r, int n)
{
    qint64 rowid = 0;
    r.entier(n, rowid);
    if (lignes.size() <= static_cast<size_t>(slot))
        lignes.resize(static_cast<size_t>(slot) + 1);
    lignes[static_cast<size_t>(slot)] = {rowid, r.empreinte(n)};
}

void chargerContacts(Base& base)
{
    const SqlTable& sql = sqlDe(TABLE_CONTACT);
    Requete r = base.preparer(sql.lecture.constData());
    qint64 cle = 0;
    while (r.suivante()) {
        if (!ligneChargeable<TABLE_CONTACT>(r, cle))
            continue;
        lireFiche<TABLE_CONTACT>(r, cle, tabContact[++dernierContact]);
        noterLigne(lignesContact, dernierContact, r, sql.nbLues);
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
    const SqlTable& sql = sqlDe(TABLE_RENDEZVOUS);
    Requete r = base.preparer(sql.lecture.constData());
    const QDate aujourdhui = fctTexteDate(strAujourdhui);
    const int heureCourante = platform::maintenant().time().hour();
    qint64 cle = 0;
    while (r.suivante()) {
        if (!ligneChargeable<TABLE_RENDEZVOUS>(r, cle))
            continue;
        Rendezvous& rv = tabRendezvous[++dernierRendezvous];
        lireFiche<TABLE_RENDEZVOUS>(r, cle, rv);
        noterLigne(lignesRendezvous, dernierRendezvous, r, sql.nbLues);
        rv.Titre = fctCouperTitre(rv.Titre);
        if (compteAujourdhui(rv, aujourdhui, heureCourante))
            ++nbRVAujourdhui;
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

// The file's bytes, when they are the whole database: outside write-ahead
// mode, while our read transaction keeps every writer out. Reading the file
// whole is several times quicker than asking SQLite for it page by page,
// which a large diary feels at every start. Empty otherwise.
QByteArray lireFichier(const QString& chemin)
{
    QFile fichier(chemin);
    if (!fichier.open(QIODevice::ReadOnly))
        return {};
    QByteArray octets = fichier.readAll();
    constexpr int OCTETS_VERSION = 18;  // the header's read and write versions: 2 means write-ahead
    if (octets.size() > OCTETS_VERSION + 1 && octets.startsWith("SQLite format 3")
        && octets[OCTETS_VERSION] == 1 && octets[OCTETS_VERSION + 1] == 1)
        return octets;
    return {};
}

// The file's image as it was loaded: its bytes, or in write-ahead mode (where
// the last changes may still sit beside the file) the image SQLite hands
// over, kept without another copy.
QByteArray serialiser(Base& base, QByteArray fichier)
{
    if (!fichier.isEmpty())
        return fichier;
    sqlite3_int64 taille = 0;
    unsigned char* octets = sqlite3_serialize(base.brut(), "main", &taille, 0);
    if (!octets)
        return {};
    imageChargee.reset(octets);
    return QByteArray::fromRawData(reinterpret_cast<const char*>(octets), static_cast<qsizetype>(taille));
}

ResultatTransfert charger()
{
    if (!fctBaseExiste())
        subFinBaseManquante(false);
    lignesContact.clear();
    lignesRendezvous.clear();
    copieChargee.clear();
    imageChargee.reset();
    try {
        Base base(cheminBase(), Base::Mode::LectureEcriture);
        base.delaiOccupation(DELAI_VERROU_MS);
        Transaction t(base);
        exigerTables(base);
        // Our read lock is taken: the file's bytes are read beside the rows.
        std::future<QByteArray> fichier = std::async(std::launch::async, lireFichier, cheminBase());
        chargerContacts(base);
        chargerRendezvous(base);
        // The file as these records were read from it: the recovery file
        // starts from it, so it keeps every row the load passed over.
        copieChargee = serialiser(base, fichier.get());
        t.valider();
    } catch (const ErreurBase& e) {
        terminerIllisible(e);
    }
    signalerChangement();  // whoever shows the tables draws what was read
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

// The condition that a row is still the one a record was loaded from.
QByteArray memeLigne(const SqlTable& t, int parametre)
{
    return QByteArray(" WHERE rowid = ?") + QByteArray::number(parametre) + " AND empreinte("
           + t.colonnes + ") = ?" + QByteArray::number(parametre + 1);
}

const LigneChargee& ligneChargee(const LignesChargees& lignes, int slot)
{
    if (slot < 0 || static_cast<size_t>(slot) >= lignes.size() || lignes[static_cast<size_t>(slot)].rowid == 0)
        conflit();
    return lignes[static_cast<size_t>(slot)];
}


// Replays one journal: adds, then deletes, then changes. A delete or a
// change must reach exactly the row its record was loaded from, still as it
// was loaded; otherwise the file was changed or replaced behind our back.
template <typename Fiche>
void ecrireTable(Base& base, const TableBase<Fiche>& decrite, void (*ecrire)(Requete&, int),
                 const Journal& journal, const TableExtensible<Fiche>& table,
                 const LignesChargees& lignes, std::unordered_map<int, qint64>& clesAjoutees)
{
    const SqlTable& t = sqlDe(decrite);
    Requete ins = base.preparer(t.insertion.constData());
    for (int slot : journal.ajoute.entrees) {
        ecrire(ins, slot);
        ins.executer();
        clesAjoutees[slot] = base.dernierId();
    }
    // A record noted twice is written once.
    std::unordered_set<int> faits;
    Requete del = base.preparer((QByteArray("DELETE FROM ") + decrite.nom + memeLigne(t, 1)).constData());
    for (int slot : journal.supprime.entrees) {
        if (!faits.insert(slot).second)
            continue;
        const LigneChargee& l = ligneChargee(lignes, slot);
        del.lierEntier(1, l.rowid);
        del.lierEntier(2, l.empreinte);
        del.executer();
        if (base.lignesModifiees() != 1)
            conflit();
    }
    Requete upd = base.preparer((QByteArray(t.modification) + memeLigne(t, t.parametreCle)).constData());
    for (int slot : journal.modifie.entrees) {
        const auto& rec = table[slot];
        // A deleted record is not rewritten; an added one's insert already
        // wrote its latest values.
        if (rec.estSupprime || clesAjoutees.count(slot) || !faits.insert(slot).second)
            continue;
        const LigneChargee& l = ligneChargee(lignes, slot);
        ecrire(upd, slot);
        upd.lierEntier(t.parametreCle, l.rowid);
        upd.lierEntier(t.parametreCle + 1, l.empreinte);
        upd.executer();
        if (base.lignesModifiees() != 1)
            conflit();
    }
}

// A link written to a loaded contact must still name that contact's row as
// it was loaded (checked before the contacts are written).
void verifierLiens(Base& base)
{
    Requete q = base.preparer((QByteArray("SELECT 1 FROM contact") + memeLigne(sqlDe(TABLE_CONTACT), 1)).constData());
    // The live loaded contacts by identifier (the first of twins).
    std::unordered_map<qint64, int> charges;
    for (int k = dernierContact; k >= 1; --k)
        if (!tabContact[k].estSupprime && !tabContact[k].estNouveau)
            charges[tabContact[k].Id_contact] = k;
    std::unordered_set<int> verifies;
    auto verifierLien = [&](int slot) {
        const Rendezvous& rv = tabRendezvous[slot];
        if (rv.estSupprime || rv.slotContactAjoute != 0 || rv.Id_contact == 0)
            return;
        const auto trouve = charges.find(rv.Id_contact);
        if (trouve == charges.end() || !verifies.insert(trouve->second).second)
            return;
        const int contact = trouve->second;
        const LigneChargee& l = ligneChargee(lignesContact, contact);
        q.lierEntier(1, l.rowid);
        q.lierEntier(2, l.empreinte);
        const bool present = q.suivante();
        q.reinitialiser();
        if (!present)
            conflit();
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
        Transaction t(base, "BEGIN IMMEDIATE");
        subEcrireJournaux(base);
        t.valider();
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
    return fctCheminBase();
}

bool fctBaseExiste()
{
    return QFileInfo::exists(cheminBase());
}

void subPreparerBase()
{
    const QString raison = fctCreerBaseSiAbsente();
    if (!raison.isEmpty())
        terminer(QStringLiteral("La base de données ne peut pas être créée :\n%1\n\n%2\n\n"
                                "Corvane va se fermer.")
                     .arg(cheminBase(), raison),
                 platform::Icone::Critique, QStringLiteral("Attention !"));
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
        ecrireTable(base, TABLE_CONTACT, &subEcrireContact, journalContact, tabContact, lignesContact,
                    clesContacts);
        ecrireTable(base, TABLE_RENDEZVOUS, &subEcrireRendezvous, journalRendezvous, tabRendezvous,
                    lignesRendezvous, clesRendezvous);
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
    lierFiche(ligne, TABLE_CONTACT, tabContact[slot]);
}

void subEcrireRendezvous(Requete& ligne, int slot)
{
    Rendezvous& rv = tabRendezvous[slot];
    rv.Titre = fctCouperTitre(rv.Titre);
    rv.Description = fctCouperDescription(rv.Description);
    lierFiche(ligne, TABLE_RENDEZVOUS, rv);
    if (rv.slotContactAjoute != 0) {
        // A contact added in this run: the key its insert just returned.
        static const int parametreLien = parametreColonne(TABLE_RENDEZVOUS, "Id_contact");
        qint64 lien = 0;
        if (clesContactsAjoutes)
            if (const auto it = clesContactsAjoutes->find(rv.slotContactAjoute); it != clesContactsAjoutes->end())
                lien = it->second;
        ligne.lierEntier(parametreLien, lien);
    }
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
