#pragma once

#include "synchro/etat_synchro.h"

// The synchronisation state of the diary this run has open: read from its
// file at the first use (and again once another diary is opened), written in
// the same transaction as the records each time they are saved, so the file
// never says a change was agreed with the server without holding it, nor
// the other way round.

namespace synchro {

EtatSynchro& etatDuDiaire();

} // namespace synchro
