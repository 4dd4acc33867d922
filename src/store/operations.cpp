/*
 * Carries out the adds, changes and deletes on the contact and appointment tables. Each operation
 * checks its input, gets its slot from a noter… call, copies the caller's values with
 * poserValeurs, then puts back the fields a caller may not set (key, identity, link) and cuts long
 * texts by their rules. A successful call ends with signalerChangement, once the record, its
 * Horaire and the day index are in place. A refused call returns before touching any table or
 * sending any signal.
 */
#include "store/operations.h"

#include "store/changements.h"
#include "store/horaires.h"
#include "store/index_dates.h"
#include "store/journal.h"
#include "store/marques.h"
#include "store/regles.h"
#include "store/textes.h"

namespace {

// A new record keeps the identity it brings (an imported UID and the
// content it came with); one without a UID gets a new one.
void nouvelleIdentite(Identite& identite)
{
    // An imported UID is kept as it came; only a record without one gets a new one, and the change
    // time is renewed either way.
    if (identite.Uid.isEmpty())
        identite.Uid = fctNouvelUid();
    identite.Modifie = fctMaintenantUtc();
}

} // namespace

ResultatAjout fctAjouterContact(const Contact& contact)
{
    if (contact.Nom.isEmpty() || contact.Prenom.isEmpty())
        return {0, RefusAjout::FormulaireIncomplet};
    if (fctContactExistant(contact.Nom, contact.Prenom) != 0)
        return {0, RefusAjout::ContactExiste};
    return fctAjouterContactVerifie(contact);
}

ResultatAjout fctAjouterContactVerifie(const Contact& contact)
{
    // Checked again because an import calls this directly, without going through
    // fctAjouterContact.
    if (contact.Nom.isEmpty() || contact.Prenom.isEmpty())
        return {0, RefusAjout::FormulaireIncomplet};
    const int slot = noterAjoutContact();
    Contact& c = poserValeurs(tabContact[slot], contact);
    c.Societe = fctCouperTitre(contact.Societe);
    c.Note = fctCouperDescription(contact.Note);
    // Zero means the record has no database key yet; the save gives it one.
    c.Id_contact = 0;
    nouvelleIdentite(c.identite);
    signalerChangement(Changement::ajout(TableChangee::Contact, slot));
    return {slot, RefusAjout::Aucun};
}

ResultatAjout fctAjouterRendezvous(const Rendezvous& rendezvous, const Horaire* horaire)
{
    if (rendezvous.Titre.isEmpty())
        return {0, RefusAjout::FormulaireIncomplet};
    const int slot = noterAjoutRendezvous();
    Rendezvous& rv = poserValeurs(tabRendezvous[slot], rendezvous);
    // These are cleared before fctPoserLien because, when slotContactAjoute names no live contact
    // (LIEN_INCHANGE, or a contact deleted meanwhile), fctPoserLien leaves rv untouched, so the
    // new appointment ends with no link instead of the caller's raw values.
    rv.Id_contact = 0;
    rv.slotContactAjoute = 0;
    fctPoserLien(rv, rendezvous);
    rv.Titre = fctCouperTitre(rendezvous.Titre);
    rv.Description = fctCouperDescription(rendezvous.Description);
    rv.Id_rendezvous = 0;
    nouvelleIdentite(rv.identite);
    // The Horaire given, or the one the record brings (an import's).
    if (horaire)
        poserHoraire(slot, *horaire);
    else
        relireHoraire(slot);
    // The appointment is filed under its day only after its Horaire is set, and the change is
    // signalled last, so listeners find both in place.
    reindexerRendezvous(slot);
    signalerChangement(Changement::ajout(TableChangee::Rendezvous, slot));
    return {slot, RefusAjout::Aucun};
}

bool fctModifierContact(int slot, const Contact& valeurs)
{
    if (!fctContactVivant(slot))
        return false;
    Contact& c = tabContact[slot];
    const Contact avant = c;
    poserValeurs(c, valeurs);
    c.Id_contact = avant.Id_contact;
    c.identite = avant.identite;
    c.identite.Modifie = fctMaintenantUtc();
    // The comparison is with the stored text: a long Société sent back unchanged equals
    // avant.Societe and is not cut.
    if (valeurs.Societe != avant.Societe)
        c.Societe = fctCouperTitre(valeurs.Societe);
    if (valeurs.Note != avant.Note)
        c.Note = fctCouperDescription(valeurs.Note);
    noterModificationContact(slot);
    signalerChangement(Changement::modification(TableChangee::Contact, slot));
    return true;
}

bool fctSupprimerContact(int slot)
{
    if (!fctContactVivant(slot))
        return false;
    // Its appointments lose their link: they change too.
    Changement changement = Changement::suppression(TableChangee::Contact, slot);
    // Each appointment linked to this contact is listed as modified in the same change, so
    // listeners such as the occurrence window expand it again.
    pourChaqueRendezvous([&](int k) {
        if (fctLieAuContact(tabRendezvous[k], slot))
            changement.rendezvous.modifies.push_back(k);
    });
    tabContact[slot].identite.Modifie = fctMaintenantUtc();  // the tombstone's time
    noterSuppressionContact(slot);
    signalerChangement(changement);
    return true;
}

bool fctSupprimerRendezvous(int slot)
{
    if (!fctRendezvousVivant(slot))
        return false;
    tabRendezvous[slot].identite.Modifie = fctMaintenantUtc();
    noterSuppressionRendezvous(slot);
    signalerChangement(Changement::suppression(TableChangee::Rendezvous, slot));
    return true;
}

void fctPoserLien(Rendezvous& rv, const Rendezvous& valeurs)
{
    const int choisi = valeurs.slotContactAjoute;
    if (choisi == 0) {
        rv.Id_contact = valeurs.Id_contact;
        rv.slotContactAjoute = 0;
        return;
    }
    if (!fctContactVivant(choisi))
        return;
    // A contact added in this run has no key yet: the save links to the key
    // its insert returns.
    rv.Id_contact = tabContact[choisi].Id_contact;
    // A contact in slot 7 with key 42 gives Id_contact 42 and slotContactAjoute 0. A contact in
    // slot 7 added in this run, with key 0, gives Id_contact 0 and slotContactAjoute 7.
    rv.slotContactAjoute = rv.Id_contact == 0 ? choisi : 0;
}

ResultatAjout fctModifierRendezvous(int slot, const Rendezvous& valeurs, const Horaire* horaire)
{
    if (slot < 1 || slot > dernierRendezvous)
        return {0, RefusAjout::Introuvable};
    if (valeurs.Titre.isEmpty())
        return {0, RefusAjout::FormulaireIncomplet};
    // The identity is emptied so nouvelleIdentite gives the new record a fresh UID. It takes the
    // deleted slot's Horaire unless another is given.
    if (tabRendezvous[slot].estSupprime) {
        // A new record: it does not take the deleted one's identity.
        Rendezvous nouveau = valeurs;
        nouveau.identite = Identite{};
        return fctAjouterRendezvous(nouveau, horaire ? horaire : horaireDe(slot));
    }
    noterModificationRendezvous(slot);
    Rendezvous& rv = tabRendezvous[slot];
    const Rendezvous avant = rv;
    poserValeurs(rv, valeurs);
    // Key, link and identity come back from the stored record before fctPoserLien runs, so
    // LIEN_INCHANGE, or a contact deleted meanwhile, keeps the link the appointment already had.
    rv.Id_rendezvous = avant.Id_rendezvous;
    rv.Id_contact = avant.Id_contact;
    rv.slotContactAjoute = avant.slotContactAjoute;
    rv.identite = avant.identite;
    rv.identite.Modifie = fctMaintenantUtc();
    fctPoserLien(rv, valeurs);
    rv.Titre = fctCouperTitre(valeurs.Titre);
    rv.Description = fctCouperDescription(valeurs.Description);
    if (horaire)
        poserHoraire(slot, *horaire);
    reindexerRendezvous(slot);
    signalerChangement(Changement::modification(TableChangee::Rendezvous, slot));
    return {slot, RefusAjout::Aucun};
}

bool fctPoserProprietesContact(int slot, const QString& proprietes)
{
    if (!fctContactVivant(slot))
        return false;
    // Equal text: nothing is journaled or signalled, and the call still reports success.
    if (tabContact[slot].identite.Proprietes == proprietes)
        return true;
    noterModificationContact(slot);
    tabContact[slot].identite.Proprietes = proprietes;
    signalerChangement(Changement::modification(TableChangee::Contact, slot));
    return true;
}

bool fctPoserProprietesRendezvous(int slot, const QString& proprietes)
{
    if (!fctRendezvousVivant(slot))
        return false;
    if (tabRendezvous[slot].identite.Proprietes == proprietes)
        return true;
    noterModificationRendezvous(slot);
    tabRendezvous[slot].identite.Proprietes = proprietes;
    signalerChangement(Changement::modification(TableChangee::Rendezvous, slot));
    return true;
}
