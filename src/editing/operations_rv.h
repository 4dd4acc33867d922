#pragma once

#include <QDate>
#include <QString>

// Changes to the appointment table, from the appointment panels.
void subAjouterRV();
// Opens the change panel on the appointment (save false), or stores the
// panel into it (save true). For a repeating one, the panel shows the
// occurrence of the selected day and storing asks how far the change goes;
// false when the user cancelled there, the panel staying open.
bool subModifierRV(bool save, int slot);
void subSupprimerRV(int slot);
// The day of the appointment's occurrence the user is on: the selected
// occurrence's when it is the selected appointment, else the selected day
// when one falls there, else its own first day.
QDate fctJourOccurrence(int slot);
// Asks, then deletes the appointment, or as much of a repeating one as the
// user chooses (the occurrence of the selected day, it and those after, the
// whole series). Nothing for slot 0; true when something was deleted.
bool subConfirmerSupprimerRV(int slot);
