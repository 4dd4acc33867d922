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

// Writes the recovery file: the database as it was loaded with this run's
// changes applied (every row and key kept), in a new file named with the
// date and time, beside the database or, when that folder refuses it, in the
// user's data folder. The file is created afresh, never through a link, with
// the database's permissions. Returns its path, or an empty text when even
// that failed.
QString fctEcrireRecuperation(QString* raison = nullptr);

// Says where the recovery file is, or that it could not be written and why.
void subAnnoncerRecuperation(const QString& copie, const QString& raison);

// A stop that comes while the end of the run waits on a question: unless the
// save is done, the recovery file is written at once, then the program ends.
void subFinSansAttendre();

// The newest recovery file (beside the database or in the user's data
// folder) written after the database last changed; empty when none is.
QString fctRecuperationRecente();
// At start: says that such a file exists, where, and how to use it.
void subSignalerRecuperation();
