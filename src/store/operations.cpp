#include "store/operations.h"

#include "store/textes.h"
#include "store/changements.h"
#include "store/journal.h"
#include "store/regles.h"

bool fctModifierContact(int slot, const Contact& valeurs)
{
    if (!fctContactVivant(slot))
        return false;
    Contact& c = tabContact[slot];
    const Contact avant = c;
    c = valeurs;
    c.Id_contact = avant.Id_contact;
    c.estNouveau = avant.estNouveau;
    c.estModifie = avant.estModifie;
    c.estSupprime = avant.estSupprime;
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
