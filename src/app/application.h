#pragma once

// Runs the whole program: one instance, the main window, the event loop.
int lancerCorvane(int argc, char** argv);

// On a Wayland session with XWayland, sets QT_QPA_PLATFORM to xcb unless the
// user chose a platform (QT_QPA_PLATFORM or -platform).
void choisirPlateforme(int argc, char** argv);

// Loads Qt's own French texts (qtbase_fr) when the system has them.
void installerTraductionsQt();
