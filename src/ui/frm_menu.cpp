/*
 * Builds the five popup menus of the hidden menu object and publishes it through the global
 * frmMenu. The constructor creates each action in order through article. Two actions are shared
 * between menus: the tray's "Ajouter un rendez-vous" with the agenda menu, and the contacts'
 * "Ajouter un contact" with the second contacts menu, so each pair has a single handler and a
 * single state. The menus have no parent, so the destructor deletes them and clears the global if
 * it still points here. subMenuRendezvous sets item visibility from the navigation selection, and
 * afficher pops a menu up at the cursor.
 */
#include "ui/frm_menu.h"

#include "ui/navigation.h"
#include "widgets/fenetres.h"

#include <QCursor>

// Set by the constructor and cleared by the destructor. subMenuRendezvous dereferences it without
// a check, so a FrmMenu must exist when it runs.
FrmMenu* frmMenu = nullptr;

namespace {

// Returns the new action so the caller can keep it in a field. addAction with a text parents the
// action to that menu.
QAction* article(QMenu* menu, const QString& texte)
{
    return menu->addAction(texte);
}

} // namespace

FrmMenu::FrmMenu()
{
    frmMenu = this;
    // Created without a parent, so the destructor deletes it, like the other four menus.
    rubSystray = new QMenu(QStringLiteral("MenuSystray"));
    menOuvrirLogiciel = article(rubSystray, QStringLiteral("Ouvrir Corvane"));
    // Made the menu's default action and also given a bold font of its own.
    rubSystray->setDefaultAction(menOuvrirLogiciel);
    QFont gras = menOuvrirLogiciel->font();
    gras.setBold(true);
    menOuvrirLogiciel->setFont(gras);
    rubSystray->addSeparator();
    menMescontact = article(rubSystray, QStringLiteral("Menu : Mes contacts"));
    menuRendezvous = article(rubSystray, QStringLiteral("Menu : Mes rendez-vous"));
    menPlanning = article(rubSystray, QStringLiteral("Menu : Mon planning"));
    menRechercher = article(rubSystray, QStringLiteral("Rechercher…"));
    menSynchronisation = article(rubSystray, QStringLiteral("Synchronisation…"));
    rubSystray->addSeparator();
    // One action with the agenda menu's "Ajouter un rendez-vous" (below).
    menSystrayInserer = article(rubSystray, QStringLiteral("Ajouter un rendez-vous"));
    menSystrayAjouterContact = article(rubSystray, QStringLiteral("Ajouter un contact"));
    rubSystray->addSeparator();
    menAlerteRV = article(rubSystray, QStringLiteral("Alerte évènement"));
    // Checkable, so each of these two items shows and keeps an on/off state.
    menAlerteRV->setCheckable(true);
    menDemarrerwin = article(rubSystray, QStringLiteral("Démarrer avec la session"));
    menDemarrerwin->setCheckable(true);
    rubSystray->addSeparator();
    menAproposde = article(rubSystray, QStringLiteral("A propos de ..."));
    rubSystray->addSeparator();
    menVoirsiteweb = article(rubSystray, QStringLiteral("Voir le site de Corvane"));
    rubSystray->addSeparator();
    menSystrayQuitter = article(rubSystray, QStringLiteral("Quitter"));

    rubMenu = new QMenu(QStringLiteral("Menu RV"));
    menVoirRV = article(rubMenu, QStringLiteral("Voir ce rendez-vous"));
    menModifRV = article(rubMenu, QStringLiteral("Modifier ce rendez-vous"));
    menSupprimerRV = article(rubMenu, QStringLiteral("Supprimer ce rendez-vous"));
    // Kept in a field so subMenuRendezvous can hide this separator together with the three
    // appointment items above it.
    menBarre2a = rubMenu->addSeparator();
    // The tray's action is added, not copied. Triggering it from either menu emits the same
    // signal, and its visibility and enabled state change in both menus at once.
    rubMenu->addAction(menSystrayInserer);
    menAjouterRV = menSystrayInserer;
    rubMenu->addSeparator();
    menRechercherRV = article(rubMenu, QStringLiteral("Rechercher…"));
    menSynchronisationRV = article(rubMenu, QStringLiteral("Synchronisation…"));

    rubMenu2 = new QMenu(QStringLiteral("Menu Planning"));
    menVoirRVPlaning = article(rubMenu2, QStringLiteral("Voir les rendez-vous"));
    rubMenu2->addSeparator();
    menAjouterRVPlanning = article(rubMenu2, QStringLiteral("Ajouter un rendez-vous"));

    rubMenu3 = new QMenu(QStringLiteral("Menu Contact"));
    menVoirContact = article(rubMenu3, QStringLiteral("Voir ce contact"));
    menModifContact = article(rubMenu3, QStringLiteral("Modifier ce contact"));
    menSupprimerContact = article(rubMenu3, QStringLiteral("Supprimer ce contact"));
    rubMenu3->addSeparator();
    menAjouterContact = article(rubMenu3, QStringLiteral("Ajouter un contact"));
    rubMenu3->addSeparator();
    menEnvoyerMail = article(rubMenu3, QStringLiteral("Envoyer un email"));

    rubMenu3b = new QMenu(QStringLiteral("Menu Contact 2"));
    // The same command as in the contacts' menu: one action in both.
    rubMenu3b->addAction(menAjouterContact);
    // An alias of menAjouterContact, not a second action: disabling or hiding either name affects
    // both menus.
    menAjouterContact2 = menAjouterContact;

    // A screen reader announces an open menu by its name, then its items.
    rubSystray->setAccessibleName(QStringLiteral("Corvane"));
    rubMenu->setAccessibleName(QStringLiteral("Rendez-vous"));
    rubMenu2->setAccessibleName(QStringLiteral("Planning"));
    rubMenu3->setAccessibleName(QStringLiteral("Contacts"));
    rubMenu3b->setAccessibleName(QStringLiteral("Contacts"));
}

FrmMenu::~FrmMenu()
{
    // Each action created through article is parented to its own menu and is deleted with it. The
    // two shared actions belong to the tray menu and to rubMenu3 respectively.
    for (QMenu* m : {rubSystray, rubMenu, rubMenu2, rubMenu3, rubMenu3b})
        delete m;
    // Cleared only if it still points here, so a newer instance's pointer is left alone.
    if (frmMenu == this)
        frmMenu = nullptr;
}

void FrmMenu::afficher(QMenu* menu)
{
    // QCursor::pos() is the pointer's global screen position, so the menu opens where the mouse
    // is.
    platform::fenetres().afficherMenu(menu, QCursor::pos());
}

void subMenuRendezvous()
{
    // A selection slot of 0 hides the three appointment commands and their separator; any other
    // value shows them.
    const bool visible = navigation().selection().slot != 0;
    for (QAction* a : {frmMenu->menVoirRV, frmMenu->menModifRV, frmMenu->menSupprimerRV, frmMenu->menBarre2a})
        a->setVisible(visible);
    // Set visible on every call. Because this action is shared with the tray menu, it also shows
    // there.
    frmMenu->menAjouterRV->setVisible(true);
}
