#pragma once

#include <QString>

// Saving without losing anything: a save the database refuses is explained
// and offered again; if the user gives up, everything of this run goes to a
// recovery file beside the database before the program ends.
void subSauvegarderSansPerte();

// Set when the quit comes from the session's end or a signal: nobody may be
// there to answer, so the save asks nothing and falls back on the recovery
// file by itself.
extern bool quitterSansQuestion;

// Writes every live record to a new database file named with the date and
// time, beside the database or, when that folder refuses it, in the user's
// data folder; returns its path, or an empty text when even that failed.
QString fctEcrireRecuperation(QString* raison = nullptr);
