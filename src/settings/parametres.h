#pragma once

#include <QString>

// The three settings and the start at login.

// Reads a setting as a whole number; absent or not a whole number gives the default.
int fctLireParametre(const QString& cle, int defaut);
// Reads a setting as text; absent or unreadable gives an empty text.
QString fctLireTexteParametre(const QString& cle);
void subEcrireParametre(const QString& cle, const QString& valeur);

// Reads the settings (with the first-run step) and builds the agenda rows.
void subChargerParametres();
void menAlerteRV_Click();
void menDemarrerwin_Click();
// The database file named by the Base setting, made absolute (a relative
// name is taken from the settings folder, ~/ from the home folder); empty
// when the setting is absent.
QString fctBaseParametres();
// The start command written into the autostart entry.
QString fctCommandeDemarrage();
