#pragma once

#include "widgets/controles.h"
#include "platform/minuterie.h"

#include <QWidget>

// The about box: artwork, the version, and a button that closes it a
// second after it is clicked.
class FrmApropos : public QWidget {
    Q_OBJECT
public:
    FrmApropos();

    platform::Controle* lblVersion;
    platform::Controle* imgQuitter;
    platform::Minuterie* Timer_Quitter;

    void imgQuitter_Click();
    void Timer_Quitter_Timer();
};

// Shows the about box (not modal), creating it if needed.
void afficherApropos();
FrmApropos* frmApropos();
