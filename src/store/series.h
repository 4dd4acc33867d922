#pragma once

#include "store/ajouts.h"
#include "store/horaire.h"
#include "store/records.h"

#include <QDate>

// Changing or deleting one occurrence of a repeating appointment, or it and
// those after it, without touching the others. The occurrence is named by
// the day it falls on (as the views show it).

enum class PorteeOccurrence {
    Seulement,  // this occurrence alone: an exception of the series
    Suivants,   // this one and those after: the series ends the day before
    Serie,      // the whole series
};

// Whether the appointment of this slot repeats (the question is asked).
bool fctRepete(int slot);

// Deletes as far as the choice says. The whole series, or this and the
// following from its first day, deletes the record.
bool fctSupprimerOccurrence(int slot, const QDate& jour, PorteeOccurrence portee);

// Gives the occurrence of that day these values. Seulement: the series skips
// that day and a plain appointment holds the values. Suivants: the series
// ends the day before, and a new one with these values and this Horaire
// starts on the values' day. Serie: the series takes the values, its start
// moved by as many days as the values' day is from the occurrence's.
ResultatAjout fctModifierOccurrence(int slot, const QDate& jour, PorteeOccurrence portee,
                                    const Rendezvous& valeurs, const Horaire& horaire);
