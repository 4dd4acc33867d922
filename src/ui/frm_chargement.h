#pragma once

#include "widgets/controles.h"
#include "platform/minuterie.h"
#include "widgets/tableau.h"

#include <QDialog>

// The progress window: runs the load or the save from its load step, then
// shows a bar of 18 segments filling for two seconds and closes itself.
class FrmChargement : public QDialog {
    Q_OBJECT
public:
    explicit FrmChargement(QWidget* proprietaire);

    platform::Controle* lblTitre;
    platform::Tableau<platform::Controle> imgBarreDefilement;
    platform::Minuterie* Timer2;
    platform::Minuterie* Timer;

    void Form_Load();
    void Timer2_Timer();
    void Timer_Timer();

    // The number of the last segment made visible; outlives the window.
    static int segmentAffiche;

protected:
    // Only its own timer closes it: Escape would cut the load or the save short.
    void reject() override {}
};

// Shows the progress window modally over the main window: loads at start,
// saves when quitting.
void afficherChargement(QWidget* proprietaire);
