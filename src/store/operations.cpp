#include "store/operations.h"

#include "store/horaires.h"

#include "store/textes.h"
#include "store/changements.h"
#include "store/index_dates.h"
#include "store/journal.h"
#include "store/marques.h"
#include "store/regles.h"

bool fctModifierContact(int slot, const Contact& valeurs)
{
    if (!fctContactVivant(slot))
        return false;
    Contact& c = tabContact[slot];
    const Contact avant = c;
    poserValeurs(c, valeurs);
    c.Id_contact = avant.Id_contact;
    if (valeurs.Societe != avant.Societe)
        c.Societe = fctCouperTitre(valeurs.Societe);
    if (valeurs.Note != avant.Note)
        c.Note = fctCouperDescription(valeurs.Note);
    noterModificationContact(slot);
    signalerChangement();
    return true;
}

bool fctSupprimerContact(int slot)
{
    if (!fctContactVivant(slot))
        return false;
    noterSuppressionContact(slot);
    signalerChangement();
    return true;
}

bool fctSupprimerRendezvous(int slot)
{
    if (!fctRendezvousVivant(slot))
        return false;
    noterSuppressionRendezvous(slot);
    signalerChangement();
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
    rv.slotContactAjoute = rv.Id_contact == 0 ? choisi : 0;
}

ResultatAjout fctModifierRendezvous(int slot, const Rendezvous& valeurs, const Horaire* horaire)
{
    if (slot < 1 || slot > dernierRendezvous)
        return {0, RefusAjout::Introuvable};
    if (valeurs.Titre.isEmpty())
        return {0, RefusAjout::FormulaireIncomplet};
    if (tabRendezvous[slot].estSupprime)
        return fctAjouterRendezvous(valeurs, horaire ? horaire : horaireDe(slot));
    noterModificationRendezvous(slot);
    Rendezvous& rv = tabRendezvous[slot];
    const Rendezvous avant = rv;
    poserValeurs(rv, valeurs);
    rv.Id_rendezvous = avant.Id_rendezvous;
    rv.Id_contact = avant.Id_contact;
    rv.slotContactAjoute = avant.slotContactAjoute;
    fctPoserLien(rv, valeurs);
    rv.Titre = fctCouperTitre(valeurs.Titre);
    rv.Description = fctCouperDescription(valeurs.Description);
    if (horaire)
        poserHoraire(slot, *horaire);
    reindexerRendezvous(slot);
    signalerChangement();
    return {slot, RefusAjout::Aucun};
}
