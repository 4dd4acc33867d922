/*
 * Brings the main window to a contact or an appointment and opens that record's view panel, and
 * also reports whether an entry panel is open. subAllerAContact opens the contacts menu, finds the
 * slot's line in the sorted list, selects and scrolls to it, then hands over to
 * subVoirContactSlot. allerA does the same for an appointment through the day agenda, but only
 * when the selection is not already on screen. Each entry point returns at once when the main
 * window does not exist or the slot holds no live record.
 */
#include "editing/aller_a.h"

#include "agenda/navigation.h"
#include "agenda/vue.h"
#include "editing/interactions.h"
#include "editing/panneaux_contact.h"
#include "editing/panneaux_rv.h"
#include "store/occurrences.h"
#include "store/regles.h"
#include "store/textes.h"
#include "ui/etat_fenetre.h"
#include "ui/navigation.h"
#include "ui/frm_principal.h"
#include "ui/premier_plan.h"
#include "widgets/liste_triee.h"

bool fctSaisieEnCours()
{
    if (!frmPrincipal)
        return false;
    const FrmPrincipal& f = *frmPrincipal;
    // The three entry panels are checked; a null pointer among them counts as closed, and an open
    // view panel does not count.
    for (const Controle* p : {f.pctMenuAjoutRV, f.pctMenuModifRV, f.pctMenuAMContact})
        if (p && !p->isHidden())
            return true;
    return false;
}

void subAllerAContact(int slot)
{
    if (!frmPrincipal || !fctContactVivant(slot))
        return;
    FrmPrincipal& f = *frmPrincipal;
    subMontrerFenetrePrincipale();
    f.construireSaisie();
    subOuvrirMenu(1);
    int ligne = -1;
    for (int i = 0; i < f.lstFContact->nombre() && ligne < 0; ++i)
        if (f.lstFContact->donnee(i) == slot)
            ligne = i;
    if (ligne < 0)
        return;  // a contact the list does not show
    f.lstFContact->setListIndex(ligne);
    navigation().setContact(slot);
    f.lstFContact->scrollToItem(f.lstFContact->item(ligne));
    // Closing the view comes back to the contact's line.
    f.lstFContact->setFocus(Qt::OtherFocusReason);
    subVoirContactSlot(slot);
}

void subVoirContactSlot(int slot)
{
    if (!frmPrincipal || !fctContactVivant(slot))
        return;
    subOuvrirPanneau(frmPrincipal->pctMenuVoirContact);
    subVoirContact(slot);
}

void allerA(const Selection& selection)
{
    if (!frmPrincipal || !fctRendezvousVivant(selection.slot))
        return;
    FrmPrincipal& f = *frmPrincipal;
    // The window is left as it stands only when this exact selection is already the navigation's
    // and the window is visible and not minimised. Any difference brings it forward on the
    // occurrence's day.
    const bool surPlace = selection == navigation().selection() && !fenetreReduite && f.isVisible();
    if (!surPlace) {
        subMontrerFenetrePrincipale();
        f.construireSaisie();
        if (selection.date.isValid())
            setJourSelectionne(selection.date);
        subOuvrirMenu(PANNEAU_AGENDA);
        const int heure = fctHeureRendezvous(tabRendezvous[selection.slot]);
        // Only an hour from 0 to 23 has a row in lblAgendaTitre; any other value selects no row.
        if (heure >= 0 && heure <= 23) {
            lblAgendaTitre_MouseDown(heure, Qt::LeftButton);
            // Closing the view comes back to the appointment's row.
            f.lblAgendaTitre[heure]->setFocus(Qt::OtherFocusReason);
        }
    }
    // This is set in both cases, after the row click above, so the navigation ends on this
    // selection before the view opens.
    navigation().setSelection(selection);
    panneauOuvert = true;
    subOuvrirPanneau(f.pctMenuVoirRV);
    subVoirRV(selection.slot);
}
