#pragma once

#include "ui/navigation.h"

#include <QDate>

// Going to a record from anywhere (a search result): the window comes
// forward with the record in view and its view panel open.

// The contacts list, the contact's line selected, its view panel.
void subAllerAContact(int slot);
// Shows the appointment of the selection in its view panel, and makes it
// the selected one. When it is the one already selected in the window on
// screen (a row, a list entry), the view opens over the window as it
// stands; otherwise (a reminder, a search result) the window comes forward
// on the day agenda at the occurrence's day, its hour selected. Nothing for
// a slot that holds no live appointment. Every "show this appointment"
// comes here.
void allerA(const Selection& selection);
// Opens the view panel on the contact of this slot; nothing for a slot
// that holds no live contact. Every "show this contact" comes here.
void subVoirContactSlot(int slot);
// Whether an add or change panel is open: what the user is typing there
// must not be hidden by a view opened over it.
bool fctSaisieEnCours();
