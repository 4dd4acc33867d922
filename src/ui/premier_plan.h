#pragma once

#include <QStringList>

// What the running instance does when Corvane is launched again.

// Shows the main window again, wherever it was asked from (second launch,
// tray, badge, reminder): shown from the tray, no longer minimised, raised
// and active, the reminder badge kept above it.
void subMontrerFenetrePrincipale();
// Brings the main window forward, restored from the tray when it was hidden.
void subPremierPlan();
// The arguments of a second launch (after the program's name). Without any,
// or with ones it does not act on, the window comes forward.
void subArgumentsRecus(const QStringList& arguments);
