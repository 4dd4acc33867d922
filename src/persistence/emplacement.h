#pragma once

#include <QString>

// Where the diary lives.
//
// A portable copy (the program with its files beside it: a build folder, a
// copied folder) keeps bdd.mdb beside the program, and a missing file ends
// the start with the usual message. An installed program (its files under
// ../share/corvane, whatever the prefix) keeps it in
// $XDG_DATA_HOME/Corvane/bdd.mdb, created empty at the first start. A file
// chosen with --base or the Base setting wins over both, and is created
// empty too when it does not exist.

// The file in use (absolute).
QString fctCheminBase();
// Chooses a file (--base or the setting); an empty text goes back to the default.
void subChoisirBase(const QString& chemin);
// True when a missing file is created empty instead of ending the start.
bool fctBaseCreeeSiAbsente();
// Creates the missing file with its folder when this place allows it.
// Returns the French reason when it could not; empty when nothing was needed
// or the file now exists.
QString fctCreerBaseSiAbsente();
