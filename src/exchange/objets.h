#pragma once

#include <QByteArray>

#include <vector>

// One record as one object of a CalDAV or CardDAV server: the same writing
// as the exports', with the UID and the kept content lines, so a record
// comes back from a server as it went. The reading is the import's
// (exchange/lecture.h), given one object's bytes.
namespace echange {

// An iCalendar object holding the appointment of the first slot and the
// changed occurrences of its series that follow (their UIDs "UID#RECURRENCE-ID"
// become the series' UID and a RECURRENCE-ID). Empty when none can be written.
QByteArray fctObjetEvenement(const std::vector<int>& cases);
// The contact of this slot as one vCard 4.0.
QByteArray fctObjetCarte(int slot);

} // namespace echange
