#pragma once

// The search in the window: Ctrl+F and the menus' "Rechercher…" open it,
// and a result opened goes to its record.

// Connects the tray menu's and the agenda menu's "Rechercher…".
void installerRecherche();
// Shows the window and the search field over it. An add or change panel
// being filled stays in front instead: opening a result would hide it.
void subOuvrirRecherche();
