#pragma once

#include <QString>

// Fills the tables from the database through a read-only connection; the
// file is never changed. False, with a French reason, when it cannot be read.
bool fctChargerLectureSeule(QString& raison);
