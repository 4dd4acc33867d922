#pragma once

class QAction;

// The window's commands on what is selected, each written once. Each is one
// QAction of the popup menus (ui/frm_menu.h), under the menu's name and
// text; the action bar's buttons, the tray menu and the keys trigger that
// same action, and its enabled state follows the selection, read from the
// navigation state (ui/navigation.h). app/actions.cpp wires both.
enum class Commande {
    VoirRV,
    ModifierRV,
    SupprimerRV,
    // At the selected day and hour: the agenda menu, the tray menu, the
    // action bar, Insert and Ctrl+N on an agenda row.
    AjouterRV,
    // The planning cell's day first, then as AjouterRV: the planning menu,
    // Insert and Ctrl+N on a cell.
    AjouterRVPlanning,
    // The planning cell's day in the agenda, its hour marked: the planning
    // menu's "Voir les rendez-vous", Return on a cell.
    VoirJourPlanning,
    AjouterContact,
    VoirContact,
    ModifierContact,
    SupprimerContact,
};

inline constexpr Commande TOUTES_COMMANDES[] = {
    Commande::VoirRV,           Commande::ModifierRV,     Commande::SupprimerRV,     Commande::AjouterRV,
    Commande::AjouterRVPlanning, Commande::VoirJourPlanning, Commande::AjouterContact, Commande::VoirContact,
    Commande::ModifierContact,  Commande::SupprimerContact,
};

// The command's action; nullptr before the menus exist.
QAction* action(Commande commande);
// What triggering its action does.
void executerCommande(Commande commande);
// Whether it has something to act on: an appointment's, a selected
// appointment; a contact's, a selected contact still in the diary; the
// planning's, a picked cell within the week.
bool disponible(Commande commande);
// Each action enabled as its command is available.
void actualiserActions();
// Triggers the command's action, its enabled state brought up to date
// first: what a button or a key of the command does.
void declencher(Commande commande);
// The command of an action bar button (ui/numeros.h).
const Commande* commandeDuBouton(int bouton);
