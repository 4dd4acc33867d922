/*
 * Moves contacts between the entry panel's boxes and the contact table, and hands adds, changes
 * and deletes to the core functions. The boxes and the fields listed in CHAMPS_PANNEAU_CONTACT are
 * matched by position. subModifierContact checks the slot range before subEnregistrerContact loads
 * or stores the contact.
 */
#include "editing/operations_contact.h"

#include "store/textes.h"
#include "agenda/vue.h"
#include "editing/panneaux_contact.h"
#include "widgets/liste_triee.h"
#include "widgets/saisie.h"
#include "store/changements.h"
#include "store/journal.h"
#include "store/operations.h"
#include "store/state.h"
#include "ui/etat_fenetre.h"
#include "ui/frm_principal.h"

int fctSlotLigne(int listIndex)
{
    // A negative index gives 0, as does a line whose slot holds no live contact.
    const int slot = listIndex >= 0 ? frmPrincipal->lstFContact->donnee(listIndex) : 0;
    return fctContactVivant(slot) ? slot : 0;
}

RefusAjout subAjouterContact()
{
    auto& boites = frmPrincipal->txtFContact_Text;
    Contact c;
    for (int i = 0; i < static_cast<int>(CHAMPS_PANNEAU_CONTACT.size()); ++i)
        c.*CHAMPS_PANNEAU_CONTACT[i] = boites[i]->texte();
    const ResultatAjout r = fctAjouterContact(c);
    // The boxes are emptied only when the core accepts; on a refusal, the typed text stays in
    // place.
    if (r.reussi())
        subViderContact(false);
    return r.refus;
}

void subModifierContact(int slot, bool save)
{
    // Slots run from 1 to dernierContact; 0 and anything beyond are ignored.
    if (slot < 1 || slot > dernierContact)
        return;
    subEnregistrerContact(slot, save);
}

void subSupprimerContact(int slot)
{
    if (!fctContactVivant(slot))
        return;
    // The count is lowered before the core delete and never goes below 0.
    if (nbContacts > 0)
        --nbContacts;
    fctSupprimerContact(slot);
}

void subEnregistrerContact(int slot, bool save)
{
    const Contact& c = tabContact[slot];
    auto& boites = frmPrincipal->txtFContact_Text;
    const int nb = static_cast<int>(CHAMPS_PANNEAU_CONTACT.size());
    if (!save) {
        for (int i = 0; i < nb; ++i)
            boites[i]->setTexte(c.*CHAMPS_PANNEAU_CONTACT[i]);
        return;
    }
    // The core cuts the company and the note when typed, and keeps a stored
    // text the user left as it was.
    Contact valeurs;
    for (int i = 0; i < nb; ++i)
        valeurs.*CHAMPS_PANNEAU_CONTACT[i] = boites[i]->texte();
    // The values are read before the boxes are emptied.
    subViderContact(false);
    fctModifierContact(slot, valeurs);
}
