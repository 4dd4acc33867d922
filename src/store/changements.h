#pragma once

#include <QObject>

// Says when the tables have changed. The record operations emit it after
// every add, change or delete; the windows and the reminders listen. The
// main window's redraw is connected directly, so it runs at the same instant
// the operation ends, as a direct call would.
class Changements : public QObject {
    Q_OBJECT
signals:
    void tablesChangees();
};

Changements& changements();

// Emits tablesChangees().
void signalerChangement();
