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

// The program's path cannot be written into an autostart entry that a
// desktop session would run; what() is the French message for the user.
struct EntreeInexprimable : ErreurRegistre {
    using ErreurRegistre::ErreurRegistre;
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

// A program path as the first word of a desktop entry's Exec value, with the
// entry file's own escapes applied: quoted when it holds a reserved
// character. Throws EntreeInexprimable for a path no desktop would run as
// written: a control character other than tab and line breaks, a "%"
// (written "%%", which GLib's sessions look up literally), or a name that
// was not valid in the system's encoding.
QString fctValeurExec(const QString& programme);
// The path back from such a value (the rest after the first word is left
// out); empty when the value is not well formed.
QString fctProgrammeExec(const QString& valeur);
