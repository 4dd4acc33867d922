#include "persistence/transfert.h"

#include "persistence/ecriture_journaux.h"
#include "persistence/emplacement.h"
#include "persistence/ecritures_annexes.h"
#include "persistence/identites.h"
#include "persistence/raison_erreur.h"
#include "persistence/reprise.h"
#include "persistence/requetes.h"
#include "persistence/sauvegarde_differee.h"
#include "platform/database.h"
#include "platform/services.h"
#include "store/changements.h"
#include "store/horaires.h"
#include "store/journal.h"
#include "store/state.h"
#include "store/textes.h"
#include "store/occurrences.h"

#include <QFileInfo>

#include <optional>

using platform::Base;
using platform::ErreurBase;
using platform::Requete;
using platform::Transaction;

namespace {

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

RangeeBrute rangeeBrute(const Requete& r, int n)
{
    RangeeBrute rangee;
    for (int i = 0; i < n; ++i)
        rangee.push_back(r.brute(i));
    return rangee;
}

LigneChargee ligneLue(const Requete& r, int n)
{
    qint64 rowid = 0;
    r.entier(n, rowid);
    return {rowid, r.empreinte(n)};
}

void chargerContacts(Base& base, TextesPartages& partages)
{
    const SqlTable& sql = sqlDe(TABLE_CONTACT);
    Requete r = base.preparer(sql.lecture.constData());
    qint64 cle = 0;
    while (r.suivante()) {
        if (!ligneChargeable<TABLE_CONTACT>(r, cle)) {
            ignoreesContact.push_back(rangeeBrute(r, sql.nbLues));
            continue;
        }
        if (dernierContact > 0 && tabContact[dernierContact].Id_contact >= cle)
            contactsCharges.clesCroissantes = false;
        lireFiche<TABLE_CONTACT>(r, cle, tabContact[++dernierContact], &partages);
        noterLigne(lignesContact, dernierContact, ligneLue(r, sql.nbLues));
    }
}

// Today's appointments whose start hour is not yet past count for the alert.
bool compteAujourdhui(const Rendezvous& rv, const QDate& aujourdhui, int heureCourante)
{
    // Counted as the views show it: an hour of the day not yet past.
    QDate jour;
    QTime heure;
    return fctLireDebut(rv, jour, heure) && jour == aujourdhui && heure.hour() >= heureCourante;
}

void chargerRendezvous(Base& base, TextesPartages& partages)
{
    const SqlTable& sql = sqlDe(TABLE_RENDEZVOUS);
    Requete r = base.preparer(sql.lecture.constData());
    const QDate aujourdhui = fctTexteDate(strAujourdhui);
    const int heureCourante = platform::maintenant().time().hour();
    qint64 cle = 0;
    while (r.suivante()) {
        if (!ligneChargeable<TABLE_RENDEZVOUS>(r, cle)) {
            ignoreesRendezvous.push_back(rangeeBrute(r, sql.nbLues));
            continue;
        }
        Rendezvous& rv = tabRendezvous[++dernierRendezvous];
        lireFiche<TABLE_RENDEZVOUS>(r, cle, rv, &partages);
        noterLigne(lignesRendezvous, dernierRendezvous, ligneLue(r, sql.nbLues));
        // A title under 60 bytes of UTF-8 is under 60 characters: kept as read.
        if (rv.Titre.utf8().size() >= 60)
            rv.Titre = fctCouperTitre(rv.Titre);
        if (compteAujourdhui(rv, aujourdhui, heureCourante))
            ++nbRVAujourdhui;
    }
}

// A file of an older version, or whose companions are damaged, is brought
// to this version in the load's own transaction, once its described tables
// were read whole; a file that cannot be written (read-only, locked) loads
// as it is, its records with the UIDs derived from their keys.
ResultatTransfert charger()
{
    if (!fctBaseExiste())
        subFinBaseManquante(false);
    lignesContact.clear();
    lignesRendezvous.clear();
    ignoreesContact.clear();
    ignoreesRendezvous.clear();
    QString avis;
    try {
        Base base(cheminBase(), Base::Mode::LectureEcriture);
        base.delaiOccupation(DELAI_VERROU_MS);
        const int version = fctVersionSchema(base);
        if (version > VERSION_SCHEMA)
            terminer(MSG_VERSION_RECENTE.arg(version).arg(VERSION_SCHEMA).arg(cheminBase()), platform::Icone::Critique,
                     QStringLiteral("Attention !"));
        const ExamenCompagnes examen = fctExaminerCompagnes(base);
        const bool aMonter = version < VERSION_SCHEMA || !examen.toutesPresentes;
        std::optional<Transaction> t;
        if (aMonter) {
            try {
                t.emplace(base, "BEGIN IMMEDIATE");
            } catch (const ErreurBase&) {
                // Not writable now: read as it is.
            }
        }
        const bool ecriture = t.has_value();
        if (!t)
            t.emplace(base);
        exigerTables(base);
        contactsCharges = {};
        {
            TextesPartages partages;
            chargerContacts(base, partages);
        }
        contactsCharges.nombre = dernierContact;
        {
            TextesPartages partages;
            chargerRendezvous(base, partages);
        }
        if (examen.toutesPresentes)
            subLireIdentites(base);
        if (ecriture) {
            base.executer("SAVEPOINT montee");
            try {
                subMonterSchema(base, version);
                base.executer("RELEASE montee");
                if (examen.endommagee)
                    avis = MSG_COMPAGNE_ENDOMMAGEE.arg(cheminBase(), examen.table, examen.raison);
            } catch (const ErreurBase&) {
                base.executer("ROLLBACK TO montee");
                base.executer("RELEASE montee");
            }
        }
        t->valider();
    } catch (const ErreurBase& e) {
        terminerIllisible(e);
    }
    if (!avis.isEmpty())
        platform::messageBox(avis, platform::Boutons::OK, platform::Icone::Information, platform::TITRE_APPLICATION);
    relireHoraires();      // series, all-day and several-day appointments, from their identity
    signalerChangement();  // whoever shows the tables draws what was read
    return {};
}

ResultatTransfert sauvegarder()
{
    // A failed commit of the automatic save gave its changes back: this
    // save writes them with the rest.
    subAttendreSauvegarde();
    if (!fctBaseExiste())
        subFinBaseManquante(true);
    if (journauxVides() && !fctAnnexesEnAttente())
        return {};
    try {
        Base base(cheminBase(), Base::Mode::LectureEcriture);
        base.delaiOccupation(DELAI_VERROU_MS);
        Transaction t(base, "BEGIN IMMEDIATE");
        const BilanEcriture bilan = subEcrireJournaux(base);
        subEcrireAnnexes(base);
        t.valider();
        subAppliquerBilan(bilan);
        subAnnexesValidees();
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

ResultatTransfert subTransfert(bool sauvegarde)
{
    return sauvegarde ? sauvegarder() : charger();
}
