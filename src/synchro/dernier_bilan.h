#pragma once

#include "synchro/synchroniseur.h"

#include <optional>

// The last run's result, kept in the settings (section [Synchronisation])
// so that the window says after a restart how the last synchronisation
// ended, the command line's included: a failure is still told until a run
// succeeds.

namespace synchro {

// Only whether it succeeded, its French message and its end are kept.
// Nothing is said when the settings cannot be written: the result is
// shown anyway, only not after a restart.
void enregistrerDernierBilan(const BilanSynchro& bilan);
// Nothing when no run was kept (or the file's entry is not one).
std::optional<BilanSynchro> lireDernierBilan();

} // namespace synchro
