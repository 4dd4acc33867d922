#include "editing/operations_contact.h"

#include "store/textes.h"
#include "agenda/vue.h"
#include "editing/panneaux_contact.h"
#include "platform/liste_triee.h"
#include "platform/saisie.h"
#include "store/changements.h"
#include "store/journal.h"
#include "store/operations.h"
#include "store/state.h"
#include "ui/frm_principal.h"

int contactEnModification = 0;

int fctSlotLigne(int listIndex)
{
    const int slot = listIndex >= 0 ? frmPrincipal->lstFContact->donnee(listIndex) : 0;
    return fctContactVivant(slot) ? slot : 0;
}

RefusAjout subAjouterContact()
{
    auto& boites = frmPrincipal->txtFContact_Text;
    Contact c;
    QString* champs[13] = {&c.Societe, &c.Nom, &c.Prenom, &c.Adresse1, &c.Adresse2, &c.Ville, &c.CP,
                           &c.Pays, &c.Portable, &c.Telephone, &c.Telecopie, &c.Email, &c.Note};
    for (int i = 0; i < 13; ++i)
        *champs[i] = boites[i]->texte();
    const ResultatAjout r = fctAjouterContact(c);
    if (r.reussi())
        subViderContact(false);
    return r.refus;
}

void subModifierContact(int slot, bool save)
{
    if (slot < 1 || slot > dernierContact)
        return;
    subEnregistrerContact(slot, save);
}

void subSupprimerContact(int listIndex)
{
    const int slot = fctSlotLigne(listIndex);
    if (slot == 0)
        return;
    if (nbContacts > 0)
        --nbContacts;
    fctSupprimerContact(slot);
}

void subEnregistrerContact(int slot, bool save)
{
    const Contact& c = tabContact[slot];
    const QString* champs[13] = {&c.Societe, &c.Nom, &c.Prenom, &c.Adresse1, &c.Adresse2, &c.Ville, &c.CP,
                                 &c.Pays, &c.Portable, &c.Telephone, &c.Telecopie, &c.Email, &c.Note};
    auto& boites = frmPrincipal->txtFContact_Text;
    if (!save) {
        for (int i = 0; i < 13; ++i)
            boites[i]->setTexte(*champs[i]);
        return;
    }
    // The core cuts the company and the note when typed, and keeps a stored
    // text the user left as it was.
    Contact valeurs;
    QString* lus[13] = {&valeurs.Societe, &valeurs.Nom, &valeurs.Prenom, &valeurs.Adresse1, &valeurs.Adresse2,
                        &valeurs.Ville, &valeurs.CP, &valeurs.Pays, &valeurs.Portable, &valeurs.Telephone,
                        &valeurs.Telecopie, &valeurs.Email, &valeurs.Note};
    for (int i = 0; i < 13; ++i)
        *lus[i] = boites[i]->texte();
    subViderContact(false);
    fctModifierContact(slot, valeurs);
}
