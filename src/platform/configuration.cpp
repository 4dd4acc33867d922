/*
 * Derives the settings folder from the environment on each call and places the settings file
 * inside it.
 */
#include "platform/configuration.h"

#include <QDir>

namespace platform {

QString dossierConfiguration()
{
    const QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
    // An unset XDG_CONFIG_HOME and an empty one are treated alike and fall back to ~/.config.
    return xdg.isEmpty() ? QDir::homePath() + QStringLiteral("/.config") : xdg;
}

QString cheminParametres()
{
    return dossierConfiguration() + QStringLiteral("/Corvane/Corvane.conf");
}

} // namespace platform
