/*
 * Adds contacts and appointments by checking the required fields, taking a slot from
 * noterAjoutContact or noterAjoutRendezvous, copying the given record into that slot, cutting its
 * long texts and ending with signalerChangement. fctAjouterContact adds the duplicate-name check
 * and then hands over to fctAjouterContactVerifie. For an appointment, the Horaire is set before
 * the day index is updated.
 */
#include "store/ajouts.h"

#include "store/horaires.h"

#include "store/textes.h"
#include "store/changements.h"
#include "store/index_dates.h"
#include "store/journal.h"
#include "store/marques.h"
#include "store/operations.h"
#include "store/state.h"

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
    // Checked again because an import may call this directly and skip fctAjouterContact.
    if (contact.Nom.isEmpty() || contact.Prenom.isEmpty())
        return {0, RefusAjout::FormulaireIncomplet};
    const int slot = noterAjoutContact();
    Contact& c = poserValeurs(tabContact[slot], contact);
    c.Societe = fctCouperTitre(contact.Societe);
    c.Note = fctCouperDescription(contact.Note);
    c.Id_contact = 0;
    signalerChangement();
    return {slot, RefusAjout::Aucun};
}

ResultatAjout fctAjouterRendezvous(const Rendezvous& rendezvous, const Horaire* horaire)
{
    if (rendezvous.Titre.isEmpty())
        return {0, RefusAjout::FormulaireIncomplet};
    const int slot = noterAjoutRendezvous();
    Rendezvous& rv = poserValeurs(tabRendezvous[slot], rendezvous);
    // Both link fields are cleared first, so fctPoserLien starts from no link whatever the input
    // held.
    rv.Id_contact = 0;
    rv.slotContactAjoute = 0;
    fctPoserLien(rv, rendezvous);
    rv.Titre = fctCouperTitre(rendezvous.Titre);
    rv.Description = fctCouperDescription(rendezvous.Description);
    rv.Id_rendezvous = 0;
    // Set before reindexerRendezvous, so the slot is filed from the record in its final state.
    if (horaire)
        poserHoraire(slot, *horaire);
    reindexerRendezvous(slot);
    signalerChangement();
    return {slot, RefusAjout::Aucun};
}
