#include "store/changements.h"

Changements& changements()
{
    static Changements instance;
    return instance;
}

void signalerChangement()
{
    emit changements().tablesChangees();
}
