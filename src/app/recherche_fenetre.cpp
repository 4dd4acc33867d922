/*
 * Opens the search panel over the main window on demand and sends an opened result to its record:
 * a contact by its slot, anything else by slot and date. The panel is created once, on first use,
 * and reused afterwards.
 */
#include "app/recherche_fenetre.h"

#include "app/clavier.h"
#include "editing/aller_a.h"
#include "ui/frm_menu.h"
#include "ui/frm_principal.h"
#include "ui/panneau_recherche.h"
#include "ui/premier_plan.h"
#include "widgets/controles.h"

#include <QAction>

namespace {

// Returns the existing panel or creates it. The connections are made only at creation, so they are
// never doubled.
PanneauRecherche* panneau()
{
    if (PanneauRecherche* p = panneauRecherche())
        return p;
    FrmPrincipal& f = *frmPrincipal;
    PanneauRecherche* p = creerPanneauRecherche(&f);
    // Over the main panels, under the menu strip, which stays reachable.
    p->setGeometry(platform::px(15), platform::px(900), platform::px(5490), platform::px(7080 - 900));
    QObject::connect(p, &PanneauRecherche::ouvrir, p, [](const Trouvaille& t) {
        if (t.genre == GenreTrouvaille::Contact)
            subAllerAContact(t.slot);
        else
            allerA({t.slot, t.date});
    });
    QObject::connect(p, &PanneauRecherche::ferme, p, [] { rendreFocus(); });
    return p;
}

} // namespace

void subOuvrirRecherche()
{
    if (!frmPrincipal)
        return;
    subMontrerFenetrePrincipale();
    // When an entry panel is being filled, the window is still shown, but the search stays closed.
    if (fctSaisieEnCours())
        return;
    panneau()->montrer();
}

void installerRecherche()
{
    if (!frmMenu)
        return;
    for (QAction* a : {frmMenu->menRechercher, frmMenu->menRechercherRV})
        QObject::connect(a, &QAction::triggered, frmMenu, [] { subOuvrirRecherche(); });
}
