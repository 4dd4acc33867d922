#pragma once

#include <QString>

// Where the user's settings live: $XDG_CONFIG_HOME (or ~/.config), read
// afresh each time, and the settings file in it.

namespace platform {

QString dossierConfiguration();
QString cheminParametres();  // .../Corvane/Corvane.conf

} // namespace platform
