#pragma once

#include <QList>

class QWidget;

// Keyboard use of the main window. Tab and Shift+Tab go through what the
// mouse can reach, in reading order; the agenda rows and the planning cells
// are one stop each (the selected one), moved with the arrows. Return
// validates and Escape cancels an entry panel; Escape elsewhere hides the
// window, Ctrl+Q quits.

// Installs the keys (once the rows and the panels exist).
void installerClavier();
// The Tab stops of the window (or of one panel), in reading order.
QList<QWidget*> fctOrdreFocus(QWidget* dans = nullptr);
// An entry panel just opened: its first field takes the focus.
void focaliserPanneau(QWidget* panneau);
// The panels closed: the focus goes back to the main panel in view.
void rendreFocus();
