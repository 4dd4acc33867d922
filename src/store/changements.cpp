#include "store/changements.h"

#include "store/index_recherche.h"

Changements& changements()
{
    static Changements instance;
    return instance;
}

void signalerChangement()
{
    // Before any listener runs, so a search list redrawn on this signal
    // already reads the new texts. The signal does not say which records
    // changed: the index is folded again at its next look-up.
    indexRecherche().perimer();
    emit changements().tablesChangees();
}
