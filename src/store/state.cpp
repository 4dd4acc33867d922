/*
 * Defines the run's global tables, their last-slot counters and today's values, plus a list of
 * reset functions that other parts register. resetProgramState empties and zeroes all of these,
 * then calls each registered function in the order they were registered.
 */
#include "store/state.h"

#include "store/index_dates.h"
#include "store/journal.h"

#include <vector>

TableExtensible<Contact> tabContact;
TableExtensible<Rendezvous> tabRendezvous;
int dernierContact = 0;
int dernierRendezvous = 0;

int nbRVAujourdhui = 0;
QString strAujourdhui;

namespace {

std::vector<void (*)()>& remises()
{
    static std::vector<void (*)()> liste;
    return liste;
}

} // namespace

bool subEnregistrerRemise(void (*remise)())
{
    remises().push_back(remise);
    return true;
}

void resetProgramState()
{
    tabContact.vider();
    tabRendezvous.vider();
    oublierIndexRendezvous();
    dernierContact = 0;
    dernierRendezvous = 0;
    journalContact = Journal{};
    journalRendezvous = Journal{};
    nbRVAujourdhui = 0;
    strAujourdhui.clear();
    for (auto remise : remises())
        remise();
}
