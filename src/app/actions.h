#pragma once

// Hangs what each menu action does on it, once per set of menus: the
// commands on the selection (editing/commandes.h), whose enabled state
// follows the selection (the navigation state, which follows the contacts
// list's line, and the data), and the menus' own (tray/commandes.h).
void installerActions();
