#pragma once

class FrmPrincipal;

// The start of the program: the checks the load step makes.

// False when another Corvane already runs for this session.
bool fctPremiereInstance();
// Finds whether a sound device exists, for the start and reminder sounds.
void subTesterSon();
// The main window's load: wires it, loads the diary behind the progress
// window, and starts the tray, the keys, search and synchronisation.
void chargerFenetrePrincipale(FrmPrincipal& f);
// A close request or demanderFermeture(): hides to the tray (annuler set)
// unless the program is quitting, else saves behind the progress window
// and ends the run.
void dechargerFenetrePrincipale(FrmPrincipal& f, bool& annuler);
