#pragma once

#include <QString>

// Saving without losing anything: a save the database refuses is explained
// and offered again; if the user gives up, everything of this run goes to a
// recovery file beside the database before the program ends.
void subSauvegarderSansPerte();

// Writes every live record to a new database file named with the date and
// time; returns its path, or an empty text when even that failed.
QString fctEcrireRecuperation(QString* raison = nullptr);
