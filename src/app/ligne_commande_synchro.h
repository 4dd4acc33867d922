#pragma once

#include <optional>

// The synchronisation account from the command line, with no window:
//   --synchro-compte URL UTILISATEUR [AGENDA]   (the password on standard input)
// Returns the exit code when the option was given, nothing otherwise.
std::optional<int> fctLigneCommandeSynchro(int argc, char** argv);
