#pragma once

#include <QString>

namespace platform {

// A diary is a regular file (reached through links or not), or a name where
// nothing is yet and one will be created. A device, a named pipe, a socket
// or a folder in its place would be read without end or block the program:
// this says in French what is there instead, or nothing when all is well.
QString raisonPasUnFichierOrdinaire(const QString& chemin);

} // namespace platform
