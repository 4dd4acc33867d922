#pragma once

class QAction;

// The window's commands on what is selected, each written once. Each is one
// QAction of the popup menus (ui/frm_menu.h), under the menu's name and
// text; the action bar's buttons and the keys trigger that same action, and
// its enabled state follows the selection (app/actions.cpp wires both).
enum class Commande {
    VoirRV,
    ModifierRV,
    SupprimerRV,
    AjouterContact,
    VoirContact,
    ModifierContact,
    SupprimerContact,
};

inline constexpr Commande TOUTES_COMMANDES[] = {
    Commande::VoirRV,      Commande::ModifierRV,      Commande::SupprimerRV,     Commande::AjouterContact,
    Commande::VoirContact, Commande::ModifierContact, Commande::SupprimerContact,
};

// The command's action; nullptr before the menus exist.
QAction* action(Commande commande);
// What triggering its action does.
void executerCommande(Commande commande);
// Whether it has something to act on: an appointment's, a selected
// appointment; a contact's, a contact on the list's selected line.
bool disponible(Commande commande);
// Each action enabled as its command is available.
void actualiserActions();
// Triggers the command's action, its enabled state brought up to date
// first: what a button or a key of the command does.
void declencher(Commande commande);
// "Add an appointment" from the action bar or its keys: the panel opens on
// the selected hour as it stands (the menus' own, tray's subOuvrirAjoutRV,
// moves the last hour's selection back to 22).
void ajouterRVALHeure();
// The command of an action bar button (ui/numeros.h); none for "add an
// appointment", whose button opens the panel on the selected hour as it is.
const Commande* commandeDuBouton(int bouton);
