#pragma once

#include <QString>
#include <QSystemTrayIcon>

// The tray icon and the routing of its notifications to the program.
void subIconeTache(const QString& texte, bool ajouter);
// A second line of the icon's tip: how the last synchronisation went (an
// unreachable server is said there, not in a box); empty takes it away.
void subEtatSynchroTache(const QString& ligne);
void subAccrocher();
void subDecrocher();
// What the program does with a notification of the icon.
void fctProcFenetre(QSystemTrayIcon::ActivationReason raison);
void subMenuSystray();
QSystemTrayIcon* iconeTache();
