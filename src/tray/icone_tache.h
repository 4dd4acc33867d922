#pragma once

#include <QString>

class QSystemTrayIcon;

// The tray icon and the routing of its notifications to the program.
void subIconeTache(const QString& texte, bool ajouter);
void subAccrocher();
void subDecrocher();
QSystemTrayIcon* iconeTache();
