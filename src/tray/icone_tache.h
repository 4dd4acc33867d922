#pragma once

#include <QString>
#include <QSystemTrayIcon>

// The tray icon and the routing of its notifications to the program.
void subIconeTache(const QString& texte, bool ajouter);
void subAccrocher();
void subDecrocher();
// What the program does with a notification of the icon.
void fctProcFenetre(QSystemTrayIcon::ActivationReason raison);
void subMenuSystray();
QSystemTrayIcon* iconeTache();
