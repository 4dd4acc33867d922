#pragma once

#include <QString>

// Fills the tables from the database through a read-only connection; the
// file is never changed. False, with a French reason, when it cannot be read.
bool fctChargerLectureSeule(QString& raison);

// For a search from the command line: the same rows, but the tables keep
// only what a match's line shows (a contact's key, Nom and Prenom; an
// appointment's Date, Heure_debut, Titre and link) and the search index is
// folded straight from the database's text. False, with a French reason,
// when the file cannot be read.
bool fctChargerPourRecherche(QString& raison);
