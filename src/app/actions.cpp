#include "app/actions.h"

#include "editing/commandes.h"
#include "editing/operations_contact.h"
#include "ui/etat_fenetre.h"
#include "tray/commandes.h"
#include "store/changements.h"
#include "ui/frm_menu.h"
#include "ui/frm_principal.h"
#include "ui/navigation.h"
#include "widgets/liste_triee.h"

#include <QAction>
#include <QPointer>

namespace {

// The contacts list's selected line is the navigation's contact; the
// placeholder "Aucun contact" is none.
void suivreListeContacts()
{
    const int ligne = frmPrincipal ? frmPrincipal->lstFContact->listIndex() : -1;
    navigation().setContact(nbContacts > 0 && ligne >= 0 ? fctSlotLigne(ligne) : 0);
}

} // namespace

void installerActions()
{
    // Once per set of menus: the tests make new ones, the program one.
    static QPointer<FrmMenu> installes;
    if (!frmMenu || !frmPrincipal || installes == frmMenu)
        return;
    installes = frmMenu;
    installerCommandesMenus();
    for (Commande c : TOUTES_COMMANDES)
        QObject::connect(action(c), &QAction::triggered, frmMenu, [c] { executerCommande(c); });
    QObject::connect(&navigation(), &Navigation::change, frmMenu, [] { actualiserActions(); });
    // After the redraw (wired before, app/cablage.cpp), which refills the list.
    QObject::connect(&changements(), &Changements::tablesChangees, frmMenu, [] {
        suivreListeContacts();
        actualiserActions();
    });
    QObject::connect(frmPrincipal->lstFContact, &QListWidget::currentRowChanged, frmMenu,
                     [] { suivreListeContacts(); });
    for (QMenu* m : {frmMenu->rubMenu, frmMenu->rubMenu3, frmMenu->rubMenu3b})
        QObject::connect(m, &QMenu::aboutToShow, frmMenu, [] { actualiserActions(); });
    suivreListeContacts();
    actualiserActions();
}
