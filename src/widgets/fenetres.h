#pragma once

#include <QString>
#include <functional>

class QDialog;
class QMenu;
class QPoint;
class QUrl;
class QWidget;

namespace platform {

// Window facilities with test doubles: modal display, the screen, the
// previous-instance test.
struct ServicesFenetres {
    // Shows a window modally; returns when it has closed.
    std::function<void(QDialog*)> afficherModal;
    std::function<bool()> instancePrecedente;
    // Pops a menu up at a screen point; the command runs after it closes.
    std::function<void(QMenu*, const QPoint&)> afficherMenu;
    // The command line after the program's name, as one text.
    std::function<QString()> ligneCommande;
    // Whether the desktop shows a system tray.
    std::function<bool()> trayDisponible;
    // Whether that tray speaks the D-Bus protocol (a click activates).
    std::function<bool()> trayDBus;
    // Hands an address (mailto:, a web page) to the desktop's handler.
    std::function<void(const QUrl&)> ouvrirUrl;
};

ServicesFenetres& fenetres();
void resetFenetres();

// Installs the Qt message box into the core seams.
void installerBoitesMessage();

// The screen in twips.
int largeurEcranTwips();
int hauteurEcranTwips();

QString ligneCommande();

} // namespace platform
