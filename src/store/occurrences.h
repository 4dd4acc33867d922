#pragma once

#include "store/horaire.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <optional>
#include <vector>

struct Rendezvous;

// When an appointment happens, read in one place. An appointment is stored
// as three texts (its day, its start and its end); one that repeats, lasts
// the whole day or runs over several days also has an Horaire. Everything
// that shows, counts, reminds or exchanges appointments asks this module for
// occurrences instead of reading the texts itself.

// One time an appointment happens, in local time: the day and hours a
// view shows, with no time zone arithmetic left to do.
struct Occurrence {
    int slot = 0;
    QDate jour;           // the day it starts
    QTime debut;          // its start; midnight for an all-day one
    QTime fin;            // its end, on its last day; invalid when it has none
    bool journee = false;
    int joursEnPlus = 0;  // days past its first that it also covers

    QDate dernierJour() const { return jour.addDays(joursEnPlus); }
    bool couvre(const QDate& d) const { return d >= jour && d <= dernierJour(); }
    QDateTime debutLocal() const { return QDateTime(jour, debut); }
    bool operator==(const Occurrence&) const = default;
};

// The day an appointment starts as its day text says it; invalid when the
// text is not a date.
QDate fctJourRendezvous(const Rendezvous& rv);
// The start of an appointment as its texts say it, in local time; none when
// the day is not a date or the start hour is not an hour of the day (such a
// stored row is kept but no view can show it).
std::optional<QDateTime> fctDebutRendezvous(const Rendezvous& rv);
// The same as a day and a time, without building a local date and time.
bool fctLireDebut(const Rendezvous& rv, QDate& jour, QTime& heure);
// The hour its start text names (its first ":"-field as a whole number),
// -1 when it names none: the row of the day agenda it belongs in.
int fctHeureRendezvous(const Rendezvous& rv);
// The start only when its start text is exactly a time ("14:15" or
// "14:15:00"): a reminder rings at a moment, so a start that a view can only
// file under an hour ("14h15", "14:75") has none.
std::optional<QDateTime> fctDebutExact(const Rendezvous& rv);
// The end, when its text is a time; invalid otherwise.
QDateTime fctFinRendezvous(const Rendezvous& rv);

// How a rule reads.
enum class EtatRegle {
    Lisible,    // it gives occurrences as written
    Illisible,  // it cannot be read: the appointment keeps its first occurrence
    Vide,       // it can be read but gives nothing (30 February, ...): kept, shown nowhere
};
EtatRegle fctEtatRegle(const QByteArray& regle, bool journee);

// No rule may hold a view: at most this many starts are looked at for one
// appointment and one range, and at most this long.
inline constexpr int MAX_ITERATIONS_PAR_PLAGE = 20000;
inline constexpr int MAX_MS_PAR_PLAGE = 50;

// Appends to sortie the occurrences of one appointment that cover a day from
// debut to fin (both included), in order of start. Without an Horaire (or
// with an empty one), that is its own day when it falls in the range.
void occurrencesEntre(int slot, const Rendezvous& rv, const Horaire* horaire, const QDate& debut,
                      const QDate& fin, std::vector<Occurrence>& sortie);
