#include "editing/commandes.h"

#include "agenda/navigation.h"
#include "agenda/vue.h"
#include "editing/aller_a.h"
#include "editing/barre_actions.h"
#include "editing/operations_rv.h"
#include "editing/panneaux_contact.h"
#include "editing/panneaux_rv.h"
#include "store/regles.h"
#include "ui/etat_fenetre.h"
#include "ui/frm_menu.h"
#include "ui/frm_principal.h"
#include "ui/navigation.h"
#include "ui/numeros.h"
#include "widgets/liste_triee.h"

namespace {

// The contacts list's selected line, or -1 when it shows no contact.
int ligneContact()
{
    const ListeTriee* liste = frmPrincipal ? frmPrincipal->lstFContact : nullptr;
    return liste && liste->listIndex() >= 0 && nbContacts > 0 ? liste->listIndex() : -1;
}

} // namespace

QAction* action(Commande commande)
{
    if (!frmMenu)
        return nullptr;
    switch (commande) {
    case Commande::VoirRV: return frmMenu->menVoirRV;
    case Commande::ModifierRV: return frmMenu->menModifRV;
    case Commande::SupprimerRV: return frmMenu->menSupprimerRV;
    case Commande::AjouterContact: return frmMenu->menAjouterContact;
    case Commande::VoirContact: return frmMenu->menVoirContact;
    case Commande::ModifierContact: return frmMenu->menModifContact;
    case Commande::SupprimerContact: return frmMenu->menSupprimerContact;
    }
    return nullptr;
}

bool disponible(Commande commande)
{
    switch (commande) {
    case Commande::VoirRV:
    case Commande::ModifierRV:
    case Commande::SupprimerRV:
        return navigation().selection().slot != 0;
    case Commande::AjouterContact:
        return true;
    case Commande::VoirContact:
    case Commande::ModifierContact:
    case Commande::SupprimerContact:
        return ligneContact() >= 0;
    }
    return false;
}

void executerCommande(Commande commande)
{
    if (!frmPrincipal)
        return;
    FrmPrincipal& f = *frmPrincipal;
    const Selection selection = navigation().selection();
    panneauOuvert = true;
    switch (commande) {
    case Commande::VoirRV:
        allerA(selection);
        break;
    case Commande::ModifierRV:
        if (selection.slot != 0) {
            subOuvrirPanneau(f.pctMenuModifRV);
            subModifierRV(false, selection.slot);
        }
        break;
    case Commande::SupprimerRV:
        panneauOuvert = false;
        subConfirmerSupprimerRV(selection.slot);
        break;
    case Commande::AjouterContact:
        subOuvrirContact(false);
        break;
    case Commande::VoirContact:
        subVoirContactLigne(ligneContact());
        break;
    case Commande::ModifierContact:
        if (ligneContact() >= 0)
            subOuvrirContact(true);
        break;
    case Commande::SupprimerContact:
        subConfirmerSupprimerContact(ligneContact());
        // Redrawn on Non as well: the list's selection comes back.
        subRafraichirVue();
        break;
    }
}

void actualiserActions()
{
    for (Commande c : TOUTES_COMMANDES)
        if (QAction* a = action(c))
            a->setEnabled(disponible(c));
}

void declencher(Commande commande)
{
    actualiserActions();
    if (QAction* a = action(commande))
        a->trigger();
}

void ajouterRVALHeure()
{
    panneauOuvert = true;
    subOuvrirAjoutRVPanneau();
}

const Commande* commandeDuBouton(int bouton)
{
    static constexpr struct { int bouton; Commande commande; } boutons[] = {
        {ACTION_SUPPRIMER_RV, Commande::SupprimerRV},         {ACTION_MODIFIER_RV, Commande::ModifierRV},
        {ACTION_VOIR_RV, Commande::VoirRV},                   {ACTION_AJOUTER_CONTACT, Commande::AjouterContact},
        {ACTION_SUPPRIMER_CONTACT, Commande::SupprimerContact}, {ACTION_MODIFIER_CONTACT, Commande::ModifierContact},
        {ACTION_VOIR_CONTACT, Commande::VoirContact},
    };
    for (const auto& b : boutons)
        if (b.bouton == bouton)
            return &b.commande;
    return nullptr;
}
