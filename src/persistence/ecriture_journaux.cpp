#include "persistence/ecriture_journaux.h"

#include "persistence/identites.h"
#include "persistence/requetes.h"
#include "persistence/stockage_fidele.h"
#include "platform/database.h"
#include "store/changements.h"
#include "store/journal.h"
#include "store/state.h"
#include "store/textes.h"

#include <sqlite3.h>

#include <algorithm>
#include <optional>
#include <unordered_set>

using platform::Base;
using platform::ErreurBase;
using platform::Requete;

LignesChargees lignesContact;
LignesChargees lignesRendezvous;
std::vector<RangeeBrute> ignoreesContact;
std::vector<RangeeBrute> ignoreesRendezvous;
ContactsCharges contactsCharges;

namespace {

[[maybe_unused]] const bool remiseEnregistree = subEnregistrerRemise([] {
    lignesContact.clear();
    lignesRendezvous.clear();
    ignoreesContact.clear();
    ignoreesRendezvous.clear();
    contactsCharges = {};
});

// The keys the contact inserts of the write under way returned, by slot.
const std::unordered_map<int, qint64>* clesContactsAjoutes = nullptr;

[[noreturn]] void conflit()
{
    throw ConflitSauvegarde{MSG_CONFLIT};
}

// The condition that a row is still the one a record was read from.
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
// change must reach exactly the row its record was read from, still as it
// was read; otherwise the file was changed or replaced behind our back.
// Each row written gets its new fingerprint, kept for the next save.
// The identity of each record written goes into its companion row (none
// when the file has no sound companions); a deleted record leaves its
// tombstone.
template <typename Fiche>
class EcritureIdentite {
public:
    EcritureIdentite(Base& base, const TableBase<Fiche>& decrite, const TableBase<Identite>* compagne)
        : base_(base), decrite_(decrite), compagne_(compagne)
    {
    }
    void ecrit(const Fiche& f, qint64 cle, bool nouvelle)
    {
        if (!compagne_)
            return;
        // A record read without a companion row (empty UID) has none to change.
        if (!nouvelle && !f.identite.Uid.isEmpty() && change(f, cle))
            return;
        if (!ecrire_)
            ecrire_.emplace(base_.preparer(sqlInsertionAvecCle(*compagne_, "INSERT OR REPLACE").constData()));
        lierFiche(*ecrire_, *compagne_, f.identite);
        if (f.identite.Uid.isEmpty()) {
            static const int parametreUid = parametreColonne(*compagne_, "Uid");
            ecrire_->lierTexte(parametreUid, fctUidDerive(decrite_.nom, cle));
        }
        ecrire_->lierEntier(nbColonnesLues(*compagne_), cle);
        ecrire_->executer();
    }
    // A deleted record's companion row goes and its tombstone is written a
    // batch at a time (see finirSuppressions).
    void supprime(const Fiche& f)
    {
        if (!compagne_)
            return;
        const qint64 cle = f.*decrite_.champCle;
        if (!maintenant_)
            maintenant_ = fctMaintenantUtc();  // one clock reading for the save's tombstones
        if (nomTable_.isEmpty())
            nomTable_ = QString::fromLatin1(decrite_.nom);
        supprimees_.push_back({uid(f, cle), nomTable_, f.identite.Modifie ? f.identite.Modifie : maintenant_, cle});
        if (supprimees_.size() == LOT)
            ecrireSuppressions();
    }
    // Before any change of the same table: a companion row written for a
    // changed record must come after the removal of a deleted one's that
    // had the same key (a file may hold a key twice).
    void finirSuppressions()
    {
        if (!supprimees_.empty())
            ecrireSuppressions();
    }

private:
    // A changed record keeps its UID: its row is rewritten in place, and the
    // UIDs' index is left alone. False when it has no row with that UID yet
    // (a record from before identities): the insert makes it.
    bool change(const Fiche& f, qint64 cle)
    {
        if (!changer_)
            changer_.emplace(base_.preparer((QByteArray("UPDATE ") + compagne_->nom
                                             + " SET Modifie = ?1, Proprietes = ?2, Horaire = ?3"
                                               " WHERE Id = ?4 AND Uid = ?5")
                                                .constData()));
        const Identite& i = f.identite;
        changer_->lierEntier(1, i.Modifie);
        changer_->lierTexte(2, i.Proprietes);
        changer_->lierTexte(3, i.Horaire);
        changer_->lierEntier(4, cle);
        changer_->lierTexte(5, uid(f, cle));
        changer_->executer();
        return base_.lignesModifiees() == 1;
    }
    QString uid(const Fiche& f, qint64 cle) const
    {
        return f.identite.Uid.isEmpty() ? fctUidDerive(decrite_.nom, cle) : f.identite.Uid;
    }
    // One statement removes a batch of companion rows, one writes their
    // tombstones: a statement per row would cost several times the row.
    static constexpr size_t LOT = 16;
    void ecrireSuppressions()
    {
        const int n = static_cast<int>(supprimees_.size());
        if (!oublier_) {
            QByteArray sql = QByteArray("DELETE FROM ") + compagne_->nom + " WHERE Id IN (?1";
            for (size_t p = 2; p <= LOT; ++p)
                sql += ",?" + QByteArray::number(static_cast<int>(p));
            oublier_.emplace(base_.preparer((sql + ")").constData()));
        }
        // A batch not full repeats its last key.
        for (size_t p = 0; p < LOT; ++p)
            oublier_->lierEntier(static_cast<int>(p) + 1, supprimees_[std::min(p, supprimees_.size() - 1)].Id);
        oublier_->executer();
        std::optional<Requete> reste;
        if (supprimees_.size() < LOT)
            reste.emplace(base_.preparer(sqlInsertionLot(TABLE_TOMBES, n).constData()));
        else if (!tombes_) {
            static const QByteArray lot = sqlInsertionLot(TABLE_TOMBES, static_cast<int>(LOT));
            tombes_.emplace(base_.preparer(lot.constData()));
        }
        Requete& tombes = reste ? *reste : *tombes_;
        const int parLigne = static_cast<int>(TABLE_TOMBES.colonnes.size());
        for (int l = 0; l < n; ++l)
            lierFiche(tombes, TABLE_TOMBES, supprimees_[static_cast<size_t>(l)], l * parLigne);
        tombes.executer();
        supprimees_.clear();
    }
    Base& base_;
    const TableBase<Fiche>& decrite_;
    const TableBase<Identite>* compagne_;
    std::optional<Requete> ecrire_, changer_, oublier_, tombes_;
    qint64 maintenant_ = 0;
    QString nomTable_;
    std::vector<Tombe> supprimees_;  // Id: the deleted record's key
};

template <typename Fiche>
void ecrireTable(Base& base, const TableBase<Fiche>& decrite, const TableBase<Identite>* compagne,
                 void (*ecrire)(Requete&, int), const Journal& journal, const TableExtensible<Fiche>& table,
                 const LignesChargees& lignes, std::unordered_map<int, qint64>& clesAjoutees,
                 std::vector<std::pair<int, LigneChargee>>& ecrits)
{
    if (journal.ajoute.entrees.empty() && journal.modifie.entrees.empty() && journal.supprime.entrees.empty())
        return;
    const SqlTable& t = sqlDe(decrite);
    EcritureIdentite<Fiche> identites(base, decrite, compagne);
    // Each row written gets its new fingerprint from the values bound when
    // the table keeps them as they are; otherwise it is read back by its
    // rowid (a RETURNING clause costs more than this second look-up).
    // Asking the file how it keeps its columns costs a few statements:
    // worth it only for a save that writes many rows.
    constexpr size_t ECRITS_POUR_PREVOIR = 32;
    const bool fidele = journal.ajoute.entrees.size() + journal.modifie.entrees.size() >= ECRITS_POUR_PREVOIR
                        && fctStockageFidele(base, decrite);
    const int nbColonnes = static_cast<int>(decrite.colonnes.size());
    std::optional<Requete> relire;
    const auto empreinte = [&](const Requete& ecrite, qint64 rowid) {
        qint64 e = 0;
        if (fidele && ecrite.empreinteLiee(rowid, 1, nbColonnes, e))
            return e;
        if (!relire)
            relire.emplace(base.preparer((QByteArray("SELECT empreinte(") + t.colonnes + ") FROM " + decrite.nom
                                          + " WHERE rowid = ?1")
                                             .constData()));
        relire->lierEntier(1, rowid);
        if (!relire->suivante() || !relire->entier(0, e))
            conflit();
        relire->reinitialiser();
        return e;
    };
    if (!journal.ajoute.entrees.empty()) {
        Requete ins = base.preparer(t.insertion.constData());
        // A record whose earlier insert was not committed asks for the key
        // it was given then.
        std::optional<Requete> insAvecCle;
        for (int slot : journal.ajoute.entrees) {
            const qint64 cleDonnee = table[slot].*decrite.champCle;
            Requete* q = &ins;
            if (cleDonnee != 0) {
                if (!insAvecCle)
                    insAvecCle.emplace(base.preparer(sqlInsertionAvecCle(decrite, "INSERT").constData()));
                q = &*insAvecCle;
                q->lierEntier(nbColonnesLues(decrite), cleDonnee);
            }
            ecrire(*q, slot);
            try {
                q->executer();
            } catch (const ErreurBase& e) {
                if (cleDonnee != 0 && e.codePrincipal() == SQLITE_CONSTRAINT)
                    conflit();  // another program took that key meanwhile
                throw;
            }
            const qint64 rowid = base.dernierId();
            const qint64 e = empreinte(*q, rowid);
            clesAjoutees[slot] = rowid;
            ecrits.emplace_back(slot, LigneChargee{rowid, e});
            identites.ecrit(table[slot], rowid, true);
        }
    }
    // A record noted twice is written once.
    std::unordered_set<int> faits;
    if (!journal.supprime.entrees.empty()) {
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
            ecrits.emplace_back(slot, LigneChargee{});
            identites.supprime(table[slot]);
        }
        identites.finirSuppressions();
    }
    if (journal.modifie.entrees.empty())
        return;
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
            conflit();  // no row is still the one that was read
        ecrits.emplace_back(slot, LigneChargee{l.rowid, empreinte(upd, l.rowid)});
        identites.ecrit(rec, rec.*decrite.champCle, false);
    }
}

// A link written to a contact of the file must still name that contact's
// row as it was read (checked before the contacts are written).
void verifierLiens(Base& base)
{
    // The keys the journals' appointments link to, then the first live
    // contact of the file holding each (the first of twins).
    std::unordered_map<qint64, int> liens;
    for (const ColonneJournal* c : {&journalRendezvous.ajoute, &journalRendezvous.modifie})
        for (int slot : c->entrees) {
            const Rendezvous& rv = tabRendezvous[slot];
            if (!rv.estSupprime && rv.slotContactAjoute == 0 && rv.Id_contact != 0)
                liens.emplace(rv.Id_contact, 0);
        }
    if (liens.empty())
        return;
    const auto vivantDuFichier = [](int k) { return !tabContact[k].estSupprime && !tabContact[k].estNouveau; };
    if (contactsCharges.clesCroissantes) {
        // The loaded contacts hold their keys in increasing order: each key
        // is found by halves among them, then among the few added since.
        for (auto& [cle, contact] : liens) {
            int bas = 1, haut = contactsCharges.nombre + 1;
            while (bas < haut) {
                const int milieu = bas + (haut - bas) / 2;
                if (tabContact[milieu].Id_contact < cle)
                    bas = milieu + 1;
                else
                    haut = milieu;
            }
            if (bas <= contactsCharges.nombre && tabContact[bas].Id_contact == cle && vivantDuFichier(bas))
                contact = bas;
            for (int k = contactsCharges.nombre + 1; contact == 0 && k <= dernierContact; ++k)
                if (tabContact[k].Id_contact == cle && vivantDuFichier(k))
                    contact = k;
        }
    } else {
        for (int k = 1; k <= dernierContact; ++k) {
            if (!vivantDuFichier(k))
                continue;
            if (const auto it = liens.find(tabContact[k].Id_contact); it != liens.end() && it->second == 0)
                it->second = k;
        }
    }
    std::vector<LigneChargee> aVerifier;
    for (const auto& [cle, contact] : liens) {
        // A contact this save changes has its row checked by its own write,
        // in this transaction, against the same rowid and fingerprint.
        if (contact == 0 || tabContact[contact].estModifie)
            continue;
        aVerifier.push_back(ligneChargee(lignesContact, contact));
    }
    if (aVerifier.empty())
        return;
    // Checked a batch of rows at a time: one statement per row would cost
    // several times the check itself. A batch not full repeats its last row.
    const size_t lot = std::min<size_t>(32, aVerifier.size());
    QByteArray sql = "SELECT rowid, empreinte(" + sqlDe(TABLE_CONTACT).colonnes + ") FROM contact WHERE rowid IN (";
    for (size_t p = 1; p <= lot; ++p)
        sql += (p > 1 ? ",?" : "?") + QByteArray::number(static_cast<int>(p));
    Requete q = base.preparer((sql + ")").constData());
    std::vector<LigneChargee> lues;
    for (size_t debut = 0; debut < aVerifier.size(); debut += lot) {
        const size_t fin = std::min(aVerifier.size(), debut + lot);
        for (size_t p = 0; p < lot; ++p)
            q.lierEntier(static_cast<int>(p) + 1, aVerifier[std::min(debut + p, fin - 1)].rowid);
        lues.clear();
        while (q.suivante()) {
            LigneChargee l;
            q.entier(0, l.rowid);
            q.entier(1, l.empreinte);
            lues.push_back(l);
        }
        q.reinitialiser();
        for (size_t k = debut; k < fin; ++k) {
            const LigneChargee& attendue = aVerifier[k];
            if (std::none_of(lues.begin(), lues.end(), [&](const LigneChargee& l) {
                    return l.rowid == attendue.rowid && l.empreinte == attendue.empreinte;
                }))
                conflit();
        }
    }
}

template <typename Fiche>
void oublierJournal(Journal& journal, TableExtensible<Fiche>& table)
{
    for (int slot : journal.ajoute.entrees)
        table[slot].estNouveau = false;
    for (int slot : journal.modifie.entrees)
        table[slot].estModifie = false;
    journal = Journal{};
}

// The journal of a write whose commit failed, put back before the changes
// noted since (a record written twice is written once).
template <typename Fiche>
void reprendreJournal(Journal& actuel, Journal&& ancien, TableExtensible<Fiche>& table, LignesChargees& lignes,
                      const std::vector<std::pair<int, LigneChargee>>& avant)
{
    for (const auto& [slot, ligne] : avant)
        noterLigne(lignes, slot, ligne);
    Journal repris;
    for (int slot : ancien.ajoute.entrees) {
        auto& r = table[slot];
        if (r.estSupprime) {
            // Deleted since, while the file never got it: no row to delete.
            retirerEntree(actuel.supprime, slot);
            r.estModifie = false;
            continue;
        }
        r.estNouveau = true;
        repris.ajoute.entrees.push_back(slot);
    }
    for (int slot : ancien.modifie.entrees) {
        if (!table[slot].estSupprime)
            table[slot].estModifie = true;
        repris.modifie.entrees.push_back(slot);
    }
    repris.supprime = std::move(ancien.supprime);
    for (ColonneJournal Journal::*c : {&Journal::ajoute, &Journal::modifie, &Journal::supprime})
        (repris.*c).entrees.insert((repris.*c).entrees.end(), (actuel.*c).entrees.begin(), (actuel.*c).entrees.end());
    actuel = std::move(repris);
}

} // namespace

void noterLigne(LignesChargees& lignes, int slot, LigneChargee ligne)
{
    if (lignes.size() <= static_cast<size_t>(slot))
        lignes.resize(static_cast<size_t>(slot) + 1);
    lignes[static_cast<size_t>(slot)] = ligne;
}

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

bool journauxVides()
{
    for (const Journal* j : {&journalContact, &journalRendezvous})
        if (j->ajoute.nb() || j->modifie.nb() || j->supprime.nb())
            return false;
    return true;
}

BilanEcriture subEcrireJournaux(Base& base)
{
    exigerTables(base);
    verifierLiens(base);
    BilanEcriture bilan;
    clesContactsAjoutes = &bilan.clesContacts;
    const bool identites = fctExaminerCompagnes(base).toutesPresentes;
    try {
        ecrireTable(base, TABLE_CONTACT, identites ? &IDENTITE_CONTACT : nullptr, &subEcrireContact, journalContact,
                    tabContact, lignesContact, bilan.clesContacts, bilan.ecritsContact);
        ecrireTable(base, TABLE_RENDEZVOUS, identites ? &IDENTITE_RENDEZVOUS : nullptr, &subEcrireRendezvous,
                    journalRendezvous, tabRendezvous, lignesRendezvous, bilan.clesRendezvous,
                    bilan.ecritsRendezvous);
    } catch (...) {
        clesContactsAjoutes = nullptr;
        throw;
    }
    clesContactsAjoutes = nullptr;
    return bilan;
}

RetourBilan subAppliquerBilan(const BilanEcriture& bilan)
{
    RetourBilan retour{journalContact, journalRendezvous, {}, {}};
    const auto avant = [](const LignesChargees& lignes, int slot) {
        return static_cast<size_t>(slot) < lignes.size() ? lignes[static_cast<size_t>(slot)] : LigneChargee{};
    };
    for (const auto& [slot, ligne] : bilan.ecritsContact)
        retour.lignesContact.emplace_back(slot, avant(lignesContact, slot));
    for (const auto& [slot, ligne] : bilan.ecritsRendezvous)
        retour.lignesRendezvous.emplace_back(slot, avant(lignesRendezvous, slot));
    // The records that got a key say so (no redraw: nothing shown changed).
    Changement cles;
    cles.origine = Origine::SauvegardeAuto;
    for (const auto& [slot, cle] : bilan.clesContacts) {
        tabContact[slot].Id_contact = cle;
        cles.contacts.modifies.push_back(slot);
    }
    for (const auto& [slot, cle] : bilan.clesRendezvous) {
        tabRendezvous[slot].Id_rendezvous = cle;
        cles.rendezvous.modifies.push_back(slot);
    }
    // Every appointment linked to a contact added this run was in a journal.
    for (const ColonneJournal* c : {&journalRendezvous.ajoute, &journalRendezvous.modifie})
        for (int slot : c->entrees) {
            Rendezvous& rv = tabRendezvous[slot];
            if (rv.slotContactAjoute == 0)
                continue;
            const auto cle = bilan.clesContacts.find(rv.slotContactAjoute);
            rv.Id_contact = cle == bilan.clesContacts.end() ? 0 : cle->second;
            rv.slotContactAjoute = 0;
            if (!bilan.clesRendezvous.count(slot))
                cles.rendezvous.modifies.push_back(slot);
        }
    for (const auto& [slot, ligne] : bilan.ecritsContact)
        noterLigne(lignesContact, slot, ligne);
    for (const auto& [slot, ligne] : bilan.ecritsRendezvous)
        noterLigne(lignesRendezvous, slot, ligne);
    oublierJournal(journalContact, tabContact);
    oublierJournal(journalRendezvous, tabRendezvous);
    if (!cles.vide())
        signalerChangement(cles);
    return retour;
}

void subReprendreBilan(RetourBilan&& retour)
{
    reprendreJournal(journalContact, std::move(retour.contact), tabContact, lignesContact, retour.lignesContact);
    reprendreJournal(journalRendezvous, std::move(retour.rendezvous), tabRendezvous, lignesRendezvous,
                     retour.lignesRendezvous);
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
