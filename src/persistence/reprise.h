#pragma once

#include <QString>

// The recovery file: where this run's changes go when the database refuses
// them.

// Writes the recovery file: the database on disk with this run's unsaved
// changes applied (every row and key kept) or, when the disk no longer holds
// what was saved, every record as memory holds it, in a new file named with
// the date and time, beside the database or, when that folder refuses it, in
// the user's data folder. The file is created afresh, never through a link,
// with the database's permissions. Returns its path, or an empty text when
// even that failed.
QString fctEcrireRecuperation(QString* raison = nullptr);
// Whether this run has written a recovery file.
bool fctSecoursEcrit();

// Says where the recovery file is, or that it could not be written and why.
void subAnnoncerRecuperation(const QString& copie, const QString& raison);

// The newest recovery file (beside the database or in the user's data
// folder) written after the database last changed; empty when none is.
QString fctRecuperationRecente();
// At start: says that such a file exists, where, and how to use it.
void subSignalerRecuperation();
