#pragma once

#include <optional>

// "corvane --rechercher TEXTE", handled before any window: the matches, best
// first, one per line on the standard output. Returns the exit code (0 when
// something was found, 1 when nothing was, 2 when the diary cannot be read)
// when the option was given, nothing otherwise.
std::optional<int> fctLigneCommandeRecherche(int argc, char** argv);
