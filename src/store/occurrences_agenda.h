#pragma once

#include "store/occurrences.h"

#include <vector>

// The occurrences of the whole diary, as the views, the counts and the
// reminders read them: the live plain appointments filed under a day, and
// every occurrence of an appointment with an Horaire that covers that day.

// The occurrences covering this day, in slot order (one record's several
// occurrences on a day by start).
std::vector<Occurrence> occurrencesDuJour(const QDate& jour);

// The occurrences covering a day from debut to fin, each once (an
// occurrence over several days is not counted again on its next days), by
// the first day of the range each covers.
std::vector<Occurrence> occurrencesDesJours(const QDate& debut, const QDate& fin);

// The occurrences of the day whose start falls in this hour; those that
// cover the day without starting at one of its hours (a whole day, the rest
// of one begun before) are the first hour's, as the day agenda shows them.
std::vector<Occurrence> occurrencesDeLHeure(const QDate& jour, int heure);

// The expanded series are kept for the days around the last one asked; a
// change of the tables or of an Horaire drops them.
void oublierOccurrences();
