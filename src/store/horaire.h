#pragma once

#include <QByteArray>
#include <QDateTime>

#include <vector>

// What an appointment's three texts cannot say. Rule, extra dates and
// exceptions are kept as they came (RFC 5545), so a file read and written
// again says the same thing.
struct Horaire {
    bool journee = false;            // all day: no hours
    int joursEnPlus = 0;             // how many days past its first it covers
    QByteArray regle;                // RRULE value, e.g. "FREQ=WEEKLY;BYDAY=MO"; empty: once
    // Extra starts (RDATE) and starts that do not happen (EXDATE), as the
    // wall clock of the appointment's zone, like its own start; only the
    // date counts for an all-day one.
    std::vector<QDateTime> ajouts;
    std::vector<QDateTime> exceptions;
    QByteArray zone;                 // time zone of the start (IANA name); empty: local time

    bool repete() const { return !regle.isEmpty() || !ajouts.empty(); }
    bool operator==(const Horaire&) const = default;
};

