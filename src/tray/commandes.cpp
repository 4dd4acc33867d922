// The commands of the popup menus.
#include "agenda/vue.h"
#include "store/state.h"
#include "tray/frm_menu.h"
#include "ui/frm_apropos.h"
#include "ui/frm_principal.h"

void FrmMenu::connecterCommandes()
{
    connect(menOuvrirLogiciel, &QAction::triggered, this, [this] { menOuvrirLogiciel_Click(); });
    connect(menSystrayQuitter, &QAction::triggered, this, [this] { menSystrayQuitter_Click(); });
    connect(menMescontact, &QAction::triggered, this, [this] { menPanneau_Click(1); });
    connect(menuRendezvous, &QAction::triggered, this, [this] { menPanneau_Click(2); });
    connect(menPlanning, &QAction::triggered, this, [this] { menPanneau_Click(3); });
    connect(menVoirRVPlaning, &QAction::triggered, this, [this] { menVoirRVPlaning_Click(); });
    connect(menAproposde, &QAction::triggered, this, [] { afficherApropos(); });
}

void FrmMenu::menOuvrirLogiciel_Click()
{
    frmPrincipal->show();
    frmPrincipal->setWindowState(Qt::WindowNoState);
    frmPrincipal->raise();
}

void FrmMenu::menSystrayQuitter_Click()
{
    quitterApplication = true;
    frmPrincipal->demanderFermeture();
}

void FrmMenu::menPanneau_Click(int numero)
{
    if (iMenuActif == numero) {
        subCacherMenus(false);
    } else {
        subCacherMenus(true);
        menOuvrirLogiciel_Click();
        subOuvrirMenu(numero);
    }
    subInitAgenda();
}

void FrmMenu::menVoirRVPlaning_Click()
{
    if (iDecalageJour < -6 || iDecalageJour > 6 || heureSelectionnee < 0)
        return;
    FrmPrincipal& f = *frmPrincipal;
    subCacherMenus(true);
    iMenuActif = 2;
    f.pctMenu[2]->show();
    subDecalerJour(iDecalageJour, false);
    subRafraichirVue();
    f.imgMenuPrincipal[1]->setPicture(f.imgResMenuPrincipal[3]);
    if (heureSelectionnee <= 23)
        f.imgFlechePointAgenda[heureSelectionnee]->setPicture(f.imgResFlechePointAgenda.image());
}

void FrmMenu::subOuvrirAjoutRV(bool)
{
}
