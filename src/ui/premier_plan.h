#pragma once

// Bringing the main window to the front.

// Shows the main window again, wherever it was asked from (second launch,
// tray, badge, reminder): shown from the tray, no longer minimised, raised
// and active, the reminder badge kept above it.
void subMontrerFenetrePrincipale();
// Brings the main window forward, restored from the tray when it was hidden.
void subPremierPlan();
