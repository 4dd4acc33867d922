/*
 * Brings frmPrincipal forward and does nothing before it exists. subPremierPlan also does nothing
 * while the application is quitting.
 */
#include "ui/premier_plan.h"

#include "ui/frm_message.h"
#include "ui/etat_fenetre.h"
#include "ui/frm_principal.h"

void subMontrerFenetrePrincipale()
{
    if (!frmPrincipal)
        return;
    if (fenetreReduite || frmPrincipal->isHidden())
        frmPrincipal->show();
    // Clears only the minimised bit, so a maximised or full-screen state is kept.
    frmPrincipal->setWindowState(frmPrincipal->windowState() & ~Qt::WindowMinimized);
    frmPrincipal->raise();
    frmPrincipal->activateWindow();
    garderBadgeDevant();
}

void subPremierPlan()
{
    if (quitterApplication)
        return;  // quitting: the save under way is left alone
    subMontrerFenetrePrincipale();
}
