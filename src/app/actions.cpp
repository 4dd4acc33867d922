#include "app/actions.h"

#include "editing/commandes.h"
#include "tray/commandes.h"
#include "store/changements.h"
#include "ui/frm_menu.h"
#include "ui/frm_principal.h"
#include "ui/navigation.h"
#include "widgets/liste_triee.h"

#include <QAction>
#include <QPointer>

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
    QObject::connect(&changements(), &Changements::tablesChangees, frmMenu, [] { actualiserActions(); });
    QObject::connect(frmPrincipal->lstFContact, &QListWidget::currentRowChanged, frmMenu,
                     [] { actualiserActions(); });
    for (QMenu* m : {frmMenu->rubMenu, frmMenu->rubMenu3, frmMenu->rubMenu3b})
        QObject::connect(m, &QMenu::aboutToShow, frmMenu, [] { actualiserActions(); });
    actualiserActions();
}
