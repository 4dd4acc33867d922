#pragma once

#include <optional>

// The exchange options of the command line, handled before any window:
//   --exporter-agenda FICHIER.ics   --exporter-contacts FICHIER.vcf [--vcard3]
//   --importer FICHIER
// Returns the exit code when one of them was given, nothing otherwise.
std::optional<int> fctLigneCommandeEchange(int argc, char** argv);
