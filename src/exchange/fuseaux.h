#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QTimeZone>

#include <libical/ical.h>

#include <optional>

// The times of an iCalendar file in local time. A zone name the system
// knows is read with the system's rules, whatever the file's own VTIMEZONE
// says (old exports carry outdated or wrong definitions); the file's
// definition serves only for names the system does not know, and only when
// it is a sane one (yearly changes); any other name is read as local time.
// A wall-clock time that does not exist (the spring-forward gap) is read
// with the offset before the gap, as RFC 5545 says: 02:30 gives 03:30.
namespace echange {

class Fuseaux {
public:
    // Looks at the file's VTIMEZONEs and takes out of the tree those that
    // could make libical expand without end (a change every second since
    // 1601): their names are then read as local time.
    explicit Fuseaux(icalcomponent* racine);

    // The local time of a time of the file; nothing when it falls outside
    // the years 1 to 9999.
    std::optional<QDateTime> versLocal(const icaltimetype& t, const QByteArray& tzid);
    // The system's zone for a name of the file (its vendor prefixes and
    // Windows names understood); nothing for a name the system does not know.
    std::optional<QTimeZone> zoneDuSysteme(const QByteArray& tzid) { return zoneSysteme(tzid); }

    // Names read as local time because neither the system nor the file
    // defines them.
    QSet<QByteArray> inconnus;
    // Names whose definition in the file was refused.
    QSet<QByteArray> refuses;

private:
    std::optional<QTimeZone> zoneSysteme(const QByteArray& tzid);
    QHash<QByteArray, std::optional<QTimeZone>> connues_;
    QSet<QByteArray> definies_;  // the names the file defines
};

// The instant of a wall-clock time in a zone, the gap and the overlap read
// as RFC 5545 says (the offset before the change).
QDateTime fctInstantMural(const QDate& jour, const QTime& heure, const QTimeZone& zone);

} // namespace echange
