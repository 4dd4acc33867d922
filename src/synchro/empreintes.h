#pragma once

#include "store/records.h"

#include <QByteArray>
#include <QString>

#include <vector>

// What a record shows, reduced to a few bytes: the synchronisation compares
// a record's fingerprint with the one kept at the last agreement to know
// whether it was changed here since. Only what Corvane lets the user change
// counts (the shown fields, the appointment's Horaire and its contact), so a
// record read from the server and one typed here compare alike, and the
// content lines a record merely keeps never look like a change.

namespace synchro {

// An appointment with the UID of its linked contact (empty: none).
struct RendezvousLie {
    const Rendezvous* rendezvous = nullptr;
    QString uid;         // its own ("UID#RECURRENCE-ID" for a changed occurrence)
    QString uidContact;
};

QByteArray empreinteContact(const Contact& contact);
// A series with its changed occurrences, in any order.
QByteArray empreinteRendezvous(std::vector<RendezvousLie> parties);

// An item of the server Corvane cannot hold (a card without a name, an
// object with no event): its state keeps this in place of a fingerprint, and
// its absence from the diary is no delete.
inline const QByteArray EMPREINTE_NON_GARDE = QByteArrayLiteral("-");

} // namespace synchro
