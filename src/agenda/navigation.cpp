// Panel navigation: the three main panels and the five entry panels.
#include "agenda/navigation.h"
#include "ui/frm_principal.h"

#include "agenda/vue.h"
#include "ui/etat_fenetre.h"
#include "ui/navigation.h"

#include "widgets/calendrier_mois.h"
#include "ui/chrome.h"

// Hides the three main panels, held at indices 1 to 3. With garder false it also sets the current
// panel to 0, so afterwards no panel counts as open.
void subCacherMenus(bool garder)
{
    if (!garder)
        navigation().setPanneau(0);
    for (int n = 1; n <= 3; ++n)
        frmPrincipal->pctMenu[n]->hide();
}

void subFermerPanneaux()
{
    // Every entry panel is pushed to x 480 and hidden, and panneauOuvert is cleared;
    // subOuvrirPanneau brings a panel back at x 1.
    panneauOuvert = false;
    FrmPrincipal& f = *frmPrincipal;
    for (Controle* p : {f.pctMenuAjoutRV, f.pctMenuModifRV, f.pctMenuVoirRV, f.pctMenuAMContact,
                        f.pctMenuVoirContact}) {
        p->move(480, p->y());
        p->hide();
    }
    emit frmPrincipal->panneauxFermes();
}

void subOuvrirPanneau(Controle* panneau)
{
    panneau->show();
    panneau->move(1, panneau->y());
    panneau->raise();
    frmPrincipal->garderDevant();
    subInitBoutons();
    emit frmPrincipal->panneauMontre(panneau);
}

// Shows main panel n as the current one, with its button selected. The
// entry panels stay in front of it.
void subOuvrirMenu(int numero)
{
    FrmPrincipal& f = *frmPrincipal;
    // The panels are hidden but the navigation state is kept, so only the setPanneau below changes
    // it.
    subCacherMenus(true);
    navigation().setPanneau(numero);
    f.pctMenu[numero]->show();
    for (Controle* p : {f.pctMenuAjoutRV, f.pctMenuModifRV, f.pctMenuVoirRV, f.pctMenuAMContact,
                        f.pctMenuVoirContact})
        if (p->isVisible())
            p->raise();
    f.garderDevant();
    subRafraichirVue();
    // Button numero-1 gets the picture at 2*numero-1: panel 1 uses picture 1, panel 2 uses 3,
    // panel 3 uses 5.
    f.imgMenuPrincipal[numero - 1]->setPicture(f.imgResMenuPrincipal[2 * numero - 1]);
}

void imgMenuPrincipal_Click(int index)
{
    // Buttons 0..2 map to panels 1..3. Clicking the current panel's button closes it and sets the
    // panel to 0; either way the agenda is then reset.
    const int numero = index + 1;
    subCacherMenus(true);
    if (navigation().panneau() == numero)
        subCacherMenus(false);
    else
        subOuvrirMenu(numero);
    subInitAgenda();
}
