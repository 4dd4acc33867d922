#pragma once

#include <QDate>

// Going to a record from anywhere (a search result): the window comes
// forward with the record in view and its view panel open.

// The contacts list, the contact's line selected, its view panel.
void subAllerAContact(int slot);
// The day agenda on jour, the appointment's hour selected, its view panel.
void subAllerARendezvous(int slot, const QDate& jour);
// Opens the view panel on the appointment of this slot, over the window as
// it stands, and makes it the selected one. Nothing for a slot that holds no
// live appointment. Every "show this appointment" comes here.
void subVoirRendezvous(int slot);
// Opens the view panel on the contact of this line of the contacts list;
// nothing for -1. Every "show this contact" comes here.
void subVoirContactLigne(int listIndex);
// Whether an add or change panel is open: what the user is typing there
// must not be hidden by a view opened over it.
bool fctSaisieEnCours();
