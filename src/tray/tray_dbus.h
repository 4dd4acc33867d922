#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

// The D-Bus tray protocol (StatusNotifierItem), spoken by KDE, by GNOME with
// the AppIndicator extension and by most other desktops. Qt uses it by
// itself when the session bus has a watcher with a host; such a tray sends
// "activate" on a click and never a double click.

inline const QString NOM_ICONE_THEME = QStringLiteral("org.corvane.Corvane");

// True when the session bus has a StatusNotifierWatcher with a host registered.
bool fctTrayDBus();

// An icon that draws the picture and also bears a name from the icon theme,
// which D-Bus trays prefer (they draw it at their own size and colours).
QIcon fctIconeNommee(const QPixmap& image, const QString& nom);
