#pragma once

#include "store/index_dates.h"
#include "store/records.h"
#include "store/state.h"

#include <QDate>
#include <QString>

#include <vector>

// The record rules every part of the program asks: which records are live,
// which contact a key or a link names, which appointments fall on a day.
// Views, panels, the exchange and the reminders read the tables through
// these instead of scanning the slots themselves, so a rule is written once.

// "Nom Prenom", the text a contact is shown and chosen by.
QString fctTexteNom(int slot);

// A slot of the table that holds a contact not deleted.
bool fctContactVivant(int slot);
// A slot of the table that holds an appointment not deleted.
bool fctRendezvousVivant(int slot);
// A contact the lists show: live, with both a Nom and a Prenom.
bool fctContactListe(const Contact& contact);
// The slot of the first live contact with this database key; 0 for none (or key 0).
int fctSlotContact(qint64 idContact);
// The slot of the live contact an appointment is linked to; 0 for none. A
// link to a contact added in this run is kept as its slot, an older one as
// its key.
int fctSlotContactLie(const Rendezvous& rv);
// Whether the appointment is linked to the contact of this slot, live or not.
bool fctLieAuContact(const Rendezvous& rv, int slotContact);
// The slot of a live contact with exactly this Nom and Prenom; 0 when none.
int fctContactExistant(const QString& nom, const QString& prenom);

// The date of appointment slot k, read from its text; every view asks for
// it on every redraw, so the reading is kept until the text changes.
QDate fctDateRendezvous(int slot);

// Calls f(slot) for every live contact, in slot order.
template <typename F>
void pourChaqueContact(F&& f)
{
    for (int k = 1; k <= dernierContact; ++k)
        if (!tabContact[k].estSupprime)
            f(k);
}
// Calls f(slot) for every live appointment, in slot order.
template <typename F>
void pourChaqueRendezvous(F&& f)
{
    for (int k = 1; k <= dernierRendezvous; ++k)
        if (!tabRendezvous[k].estSupprime)
            f(k);
}
// Calls f(slot) for every live appointment of this day, in slot order.
template <typename F>
void pourRendezvousDuJour(const QDate& jour, F&& f)
{
    for (int k : rendezvousDuJour(jour))
        if (!tabRendezvous[k].estSupprime && fctDateRendezvous(k) == jour)
            f(k);
}
// The live appointments of this day that start in this hour (the hour field
// of Heure_debut), in slot order.
std::vector<int> fctRendezvousDeLHeure(const QDate& jour, int heure);
