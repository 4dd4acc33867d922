#pragma once

#include <QString>
#include <stdexcept>

// A small per-user registry of our own, with the contracts of the shell's
// registry calls: a path is a root prefix and a key, and ends with "\" for
// the key's unnamed value. The unnamed value of the current user's Run key
// is the desktop's autostart entry, so reading, writing and deleting it
// really controls the start at login.

struct ErreurRegistre : std::runtime_error {
    using std::runtime_error::runtime_error;
};

inline const QString CLE_RUN_LECTURE = QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Run\\");
inline const QString CLE_RUN_ECRITURE = QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run\\");

QString fctRacineRegistre(int racine);
// Throws ErreurRegistre when the value cannot be written.
void subRegEcrire(int racine, const QString& cle, const QString& valeur, int typeValeur);
QString fctRegLire(int racine, const QString& cle, const QString& defaut);
void subRegSupprimer(int racine, const QString& cle);

// $XDG_CONFIG_HOME (or ~/.config), read afresh each time.
QString dossierConfiguration();
QString cheminAutostart();
// True when the autostart entry exists but the desktop's settings switched it
// off (Hidden=true or X-GNOME-Autostart-enabled=false); reading the Run value
// then finds nothing.
bool fctAutostartEteint();
