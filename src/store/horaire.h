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
    std::vector<QDateTime> ajouts;   // RDATE: starts the rule does not give
    std::vector<QDateTime> exceptions;  // EXDATE: starts that do not happen
    QByteArray zone;                 // time zone of the start (IANA name); empty: local time

    bool repete() const { return !regle.isEmpty() || !ajouts.empty(); }
    bool operator==(const Horaire&) const = default;
};

