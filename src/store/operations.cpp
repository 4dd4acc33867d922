#include "store/operations.h"

#include "store/changements.h"
#include "store/journal.h"
#include "store/regles.h"

bool fctSupprimerContact(int slot)
{
    if (!fctContactVivant(slot))
        return false;
    noterSuppressionContact(slot);
    signalerChangement();
    return true;
}

bool fctSupprimerRendezvous(int slot)
{
    if (!fctRendezvousVivant(slot))
        return false;
    noterSuppressionRendezvous(slot);
    signalerChangement();
    return true;
}
