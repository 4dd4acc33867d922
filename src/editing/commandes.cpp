/*
 * Maps each Commande to its popup-menu QAction, decides from the navigation state whether the
 * command can run, and runs it. declencher refreshes every action's enabled state through
 * actualiserActions and disponible, then triggers the action; executerCommande is what the
 * triggered action does. The planning commands first turn the picked cell's day into the day
 * shown, and both appointment adds end in ajouterRV. Action bar button numbers are matched to
 * commands by the table in commandeDuBouton.
 */
#include "editing/commandes.h"

#include "agenda/jour_selectionne.h"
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

// The selected contact, when it is still in the diary; 0 otherwise.
int contactChoisi()
{
    const int slot = navigation().contact();
    return fctContactVivant(slot) ? slot : 0;
}

// This is true for a day offset from -6 to 6 with an hour of 0 or more. An offset of 7, or an hour
// of -1, gives false.
bool celluleChoisie()
{
    return navigation().decalage() >= -6 && navigation().decalage() <= 6 && navigation().heure() >= 0;
}

// The day of the planning cell picked becomes the day shown; the cell is
// then the day's own (offset 0), as the redrawn planning tags it.
void allerAuJourDeLaCellule()
{
    // The offset is used first and reset afterwards; resetting it first would move the day by 0.
    subDecalerJour(navigation().decalage(), false);
    navigation().setDecalage(0);
}

// The add panel on the selected day and hour, from hh:00 to the next hour.
// The last hour gets 23:00 to 23:59, and the selection goes back to 22,
// the hour whose next one the panel ends in; every way to add does the same.
void ajouterRV()
{
    panneauOuvert = true;
    subOuvrirAjoutRVPanneau();
    if (navigation().heure() == 23)
        navigation().setHeure(22);
}

// Hides the menus, shows the agenda panel on the picked cell's day, redraws it and marks the
// cell's hour with the arrow image.
void voirJourPlanning()
{
    FrmPrincipal& f = *frmPrincipal;
    subCacherMenus(true);
    navigation().setPanneau(PANNEAU_AGENDA);
    f.pctMenu[PANNEAU_AGENDA]->show();
    allerAuJourDeLaCellule();
    subRafraichirVue();
    f.imgMenuPrincipal[1]->setPicture(f.imgResMenuPrincipal[3]);
    // Only hours up to 23 have an arrow. The caller has already checked celluleChoisie, which
    // rules out negative hours.
    if (navigation().heure() <= 23)
        f.imgFlechePointAgenda[navigation().heure()]->setPicture(f.imgResFlechePointAgenda.image());
}

} // namespace

QAction* action(Commande commande)
{
    // Before the menus exist there is no action, so declencher and actualiserActions do nothing.
    if (!frmMenu)
        return nullptr;
    switch (commande) {
    case Commande::VoirRV: return frmMenu->menVoirRV;
    case Commande::ModifierRV: return frmMenu->menModifRV;
    case Commande::SupprimerRV: return frmMenu->menSupprimerRV;
    case Commande::AjouterRV: return frmMenu->menAjouterRV;
    case Commande::AjouterRVPlanning: return frmMenu->menAjouterRVPlanning;
    case Commande::VoirJourPlanning: return frmMenu->menVoirRVPlaning;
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
        // Any non-zero selected slot enables these three; allerA itself skips a slot that holds no
        // live appointment.
        return navigation().selection().slot != 0;
    case Commande::AjouterRV:
    case Commande::AjouterContact:
        return true;
    case Commande::AjouterRVPlanning:
    case Commande::VoirJourPlanning:
        return celluleChoisie();
    case Commande::VoirContact:
    case Commande::ModifierContact:
    case Commande::SupprimerContact:
        return contactChoisi() != 0;
    }
    return false;
}

void executerCommande(Commande commande)
{
    if (!frmPrincipal)
        return;
    FrmPrincipal& f = *frmPrincipal;
    const Selection selection = navigation().selection();
    // The three commands on the selected day and hour are handled first and return, so they leave
    // panneauOuvert as it was; every other command sets it.
    switch (commande) {
    case Commande::AjouterRV:
        ajouterRV();
        return;
    case Commande::AjouterRVPlanning:
        // Nothing happens without a picked cell. Otherwise the view is redrawn on the cell's day
        // before the add panel opens on it.
        if (!celluleChoisie())
            return;
        allerAuJourDeLaCellule();
        subRafraichirVue();
        ajouterRV();
        return;
    case Commande::VoirJourPlanning:
        if (celluleChoisie())
            voirJourPlanning();
        return;
    default:
        break;
    }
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
        // This is cleared again for a delete, which asks a question rather than opening a panel.
        panneauOuvert = false;
        subConfirmerSupprimerRV(selection.slot);
        break;
    case Commande::AjouterContact:
        subOuvrirContact(false);
        break;
    case Commande::VoirContact:
        subVoirContactSlot(contactChoisi());
        break;
    case Commande::ModifierContact:
        if (contactChoisi() != 0)
            subOuvrirContact(true);
        break;
    case Commande::SupprimerContact:
        subConfirmerSupprimerContact(contactChoisi());
        // Redrawn on Non as well: the list's selection comes back.
        subRafraichirVue();
        break;
    default:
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
    // Qt ignores a trigger on an action that has been explicitly disabled, so a command with
    // nothing to act on does not run.
    actualiserActions();
    if (QAction* a = action(commande))
        a->trigger();
}

const Commande* commandeDuBouton(int bouton)
{
    // Eight buttons have a command; any other button number gives nullptr. The pointer returned
    // points into this static table, so it stays valid.
    static constexpr struct { int bouton; Commande commande; } boutons[] = {
        {ACTION_AJOUTER_RV, Commande::AjouterRV},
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
