#pragma once

#include <QString>

// Changes to the appointment table, from the appointment panels.
void subAjouterRV();
void subModifierRV(bool save, int slot);
void subSupprimerRV(int slot);

inline const QString MSG_RV_PLEINS = QStringLiteral(
    "L'agenda est plein : il contient déjà 1000 rendez-vous (supprimés compris) pour cette session.\n"
    "Quittez puis relancez Corvane pour libérer la place des rendez-vous supprimés.");
