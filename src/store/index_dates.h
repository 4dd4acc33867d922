#pragma once

#include <QDate>

#include <vector>

// The appointments by day, so the views read the days they show without
// passing over the whole diary. Slots past the last one indexed are taken in
// at the next look-up; a record operation that changes an appointment's date
// calls reindexerRendezvous(). A day's list is in slot order and may still
// hold deleted appointments: readers skip them as they do in the table.

// The slots whose date is this day, in slot order.
const std::vector<int>& rendezvousDuJour(const QDate& jour);
// Calls f(slot) for each slot dated from debut to fin, day by day.
template <typename F>
void pourRendezvousEntre(const QDate& debut, const QDate& fin, F&& f)
{
    for (QDate d = debut; d.isValid() && d <= fin; d = d.addDays(1))
        for (int slot : rendezvousDuJour(d))
            f(slot);
}
// The appointment's date has changed (or it is new): file it under its day.
void reindexerRendezvous(int slot);
// The table was emptied or replaced: the index is rebuilt at the next look-up.
void oublierIndexRendezvous();
