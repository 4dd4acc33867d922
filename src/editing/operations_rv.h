#pragma once

#include <QString>

// Changes to the appointment table, from the appointment panels.
void subAjouterRV();
void subModifierRV(bool save, int slot);
void subSupprimerRV(int slot);
