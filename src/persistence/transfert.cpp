#include "persistence/transfert.h"

#include "persistence/emplacement.h"

#include "agenda/textes.h"
#include "platform/database.h"
#include "platform/services.h"
#include "store/journal.h"
#include "store/state.h"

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

// An identifier must name one row for the save to reach it; a row whose
// identifier we cannot hold is left alone in the file, never shown.
bool identifiant(const Requete& r, int colonne, qint16& valeur)
{
    return entier16(r, colonne, valeur) && valeur > 0;
}

// An empty column leaves the field empty; reading it as text does just that.
void lireTexteSiPresent(const Requete& r, int colonne, QString& champ)
{
    champ = r.texte(colonne);
}

void chargerContacts(Base& base)
{
    Requete r = base.preparer(
        "SELECT Id_contact, Nom, Prenom, Adresse1, Adresse2, CP, Ville, Pays, Telephone,"
        " Telecopie, Societe, Portable, Email, Note FROM contact ORDER BY rowid");
    while (r.suivante()) {
        qint16 id = 0;
        if (!identifiant(r, 0, id))
            continue;
        Contact& c = tabContact[++dernierContact];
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
    Requete r = base.preparer(
        "SELECT Id_rendezvous, Date, Heure_debut, Heure_fin, Titre, Description, Priorite,"
        " Id_contact FROM rendezvous ORDER BY rowid");
    const QDate aujourdhui = fctTexteDate(strAujourdhui);
    const int heureCourante = platform::maintenant().time().hour();
    while (r.suivante()) {
        qint16 id = 0;
        if (r.estVide(1) || r.estVide(2) || r.estVide(4) || !identifiant(r, 0, id))
            continue;
        Rendezvous& rv = tabRendezvous[++dernierRendezvous];
        rv.Id_rendezvous = id;
        rv.Date = r.texte(1);
        rv.Heure_debut = r.texte(2);
        if (compteAujourdhui(rv, aujourdhui, heureCourante))
            ++nbRVAujourdhui;
        lireTexteSiPresent(r, 3, rv.Heure_fin);
        rv.Titre = fctCouperTitre(r.texte(4));
        lireTexteSiPresent(r, 5, rv.Description);
        // A value that is no 16-bit number loads as its default; the row
        // itself is only rewritten if the user changes this appointment.
        if (r.estVide(6) || !entier16(r, 6, rv.Priorite))
            rv.Priorite = 0;
        if (r.estVide(7) || !entier16(r, 7, rv.Id_contact))
            rv.Id_contact = 0;
    }
}

ResultatTransfert charger()
{
    if (!fctBaseExiste())
        subFinBaseManquante(false);
    try {
        Base base(cheminBase(), Base::Mode::LectureEcriture);
        base.delaiOccupation(DELAI_VERROU_MS);
        base.executer("BEGIN");
        chargerContacts(base);
        chargerRendezvous(base);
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

// Replays one journal: adds, then deletes, then changes, each reaching its
// row by key. The key of a row added here is the one the insert returned.
template <typename Record>
void ecrireTable(Base& base, const Journal& journal, TableExtensible<Record>& table,
                 const char* insertion, const char* suppression, const char* modification,
                 qint16 Record::*id, void (*ecrire)(Requete&, int), int parametreCle)
{
    std::unordered_map<int, qint64> clesAjoutees;
    Requete ins = base.preparer(insertion);
    for (int slot : journal.ajoute.entrees) {
        ecrire(ins, slot);
        ins.executer();
        clesAjoutees[slot] = base.dernierId();
    }
    Requete del = base.preparer(suppression);
    for (int slot : journal.supprime.entrees) {
        del.lierEntier(1, table[slot].*id);
        del.executer();
    }
    Requete upd = base.preparer(modification);
    for (int slot : journal.modifie.entrees) {
        const Record& rec = table[slot];
        if (rec.estSupprime)
            continue;
        const auto ajoutee = clesAjoutees.find(slot);
        const qint64 cle = ajoutee != clesAjoutees.end() ? ajoutee->second : rec.*id;
        if (cle == 0)
            continue;  // no row holds it
        ecrire(upd, slot);
        upd.lierEntier(parametreCle, cle);
        upd.executer();
    }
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
            ecrireTable(base, journalContact, tabContact,
                        "INSERT INTO contact (Nom, Prenom, Adresse1, Adresse2, CP, Ville, Pays,"
                        " Telephone, Telecopie, Societe, Portable, Email, Note)"
                        " VALUES (?1,?2,?3,?4,?5,?6,?7,?8,?9,?10,?11,?12,?13)",
                        "DELETE FROM contact WHERE Id_contact = ?1",
                        "UPDATE contact SET Nom=?1, Prenom=?2, Adresse1=?3, Adresse2=?4, CP=?5,"
                        " Ville=?6, Pays=?7, Telephone=?8, Telecopie=?9, Societe=?10,"
                        " Portable=?11, Email=?12, Note=?13 WHERE Id_contact = ?14",
                        &Contact::Id_contact, &subEcrireContact, 14);
            ecrireTable(base, journalRendezvous, tabRendezvous,
                        "INSERT INTO rendezvous (Date, Heure_debut, Heure_fin, Titre, Description,"
                        " Priorite, Id_contact) VALUES (?1,?2,?3,?4,?5,?6,?7)",
                        "DELETE FROM rendezvous WHERE Id_rendezvous = ?1",
                        "UPDATE rendezvous SET Date=?1, Heure_debut=?2, Heure_fin=?3, Titre=?4,"
                        " Description=?5, Priorite=?6, Id_contact=?7 WHERE Id_rendezvous = ?8",
                        &Rendezvous::Id_rendezvous, &subEcrireRendezvous, 8);
            base.executer("COMMIT");
        } catch (const ErreurBase&) {
            sqlite3_exec(base.brut(), "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    } catch (const ErreurBase& e) {
        return {false, fctRaisonErreur(e.code(), e.message())};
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
    terminer(sauvegarde ? MSG_ERREUR_FERMETURE : MSG_ERREUR_OUVERTURE, platform::Icone::Aucune,
             platform::TITRE_APPLICATION);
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
    ligne.lierEntier(7, rv.Id_contact);
}

QString fctRaisonErreur(int code, const QString& message)
{
    switch (code & 0xff) {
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
