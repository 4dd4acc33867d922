#pragma once

#include "store/records.h"
#include "store/table.h"

#include <QString>

// The data of the run: the two tables, and today's text and count. Every
// part of the program reads these in place; the core's operations are the
// only writers of the records. Slots are numbered from 1, and 0 means "no
// slot". The tables have no fixed size: they grow as slots are added. The
// window's own state is apart, in ui/etat_fenetre.h.

extern TableExtensible<Contact> tabContact;          // slot 0 unused
extern TableExtensible<Rendezvous> tabRendezvous;  // slot 0 unused
extern int dernierContact;
extern int dernierRendezvous;

extern int nbRVAujourdhui;
extern QString strAujourdhui;

// Puts the tables, the journals, today's values and every registered piece
// of the core's run state back to their start values.
void resetProgramState();
// A part of the core holding state for the whole run gives here how to put
// it back; resetProgramState() calls each, in the order given.
bool subEnregistrerRemise(void (*remise)());
