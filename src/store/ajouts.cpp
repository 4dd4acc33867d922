#include "store/ajouts.h"

#include "store/textes.h"
#include "store/changements.h"
#include "store/index_dates.h"
#include "store/journal.h"
#include "store/state.h"

namespace {

// Puts the new values into the slot the journal gave, keeping its marks.
template <typename Record>
Record& poser(Record& place, const Record& valeurs)
{
    const Record marques = place;
    place = valeurs;
    place.estNouveau = marques.estNouveau;
    place.estModifie = marques.estModifie;
    place.estSupprime = marques.estSupprime;
    return place;
}

} // namespace

ResultatAjout fctAjouterContact(const Contact& contact)
{
    if (contact.Nom.isEmpty() || contact.Prenom.isEmpty())
        return {0, RefusAjout::FormulaireIncomplet};
    if (fctContactExistant(contact.Nom, contact.Prenom) != 0)
        return {0, RefusAjout::ContactExiste};
    const int slot = noterAjoutContact();
    Contact& c = poser(tabContact[slot], contact);
    c.Societe = fctCouperTitre(contact.Societe);
    c.Note = fctCouperDescription(contact.Note);
    c.Id_contact = 0;
    signalerChangement();
    return {slot, RefusAjout::Aucun};
}

ResultatAjout fctAjouterRendezvous(const Rendezvous& rendezvous)
{
    if (rendezvous.Titre.isEmpty())
        return {0, RefusAjout::FormulaireIncomplet};
    const int slot = noterAjoutRendezvous();
    Rendezvous& rv = poser(tabRendezvous[slot], rendezvous);
    rv.Titre = fctCouperTitre(rendezvous.Titre);
    rv.Description = fctCouperDescription(rendezvous.Description);
    rv.Id_rendezvous = 0;
    reindexerRendezvous(slot);
    signalerChangement();
    return {slot, RefusAjout::Aucun};
}
