#pragma once

#include "exchange/lignes.h"

#include <QString>

#include <vector>

// The lines of a file an import passed over, each with its number and why,
// as the summary says them: other readers skip a stray line, so do we, and
// the user is told which.
namespace echange {

// "\n2 lignes ignorées : ligne illisible, ni nom ni « : » (ligne 4) ; …"
// (the first three), empty when none.
QString fctResumeLignesIgnorees(const std::vector<ErreurFichier>& lignes);

} // namespace echange
