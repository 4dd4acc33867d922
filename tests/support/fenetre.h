#pragma once

#include "platform/services.h"
#include "support/fixture.h"

#include <QStringList>
#include <functional>

class FrmChargement;
class FrmPrincipal;

// The real main window and menus, offscreen, with every outside facility
// replaced: modal display drives the progress window's timers, popup menus
// are recorded, sound is counted, the command line is set by the test.
class FenetreTest : public CorvaneTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The load step on the database of the temporary folder (created empty
    // when the test made none).
    void demarrer();
    FrmPrincipal& f();
    // A key pressed where the keyboard sends it: to the control with the
    // focus (the window when none has it); text typed there.
    void touche(int cle, Qt::KeyboardModifiers mods = Qt::NoModifier);
    void taper(const QString& texte);

    QStringList menusAffiches;
    QStringList sonsJoues;
    QStringList titresChargement;     // the progress window's title each time it showed
    QList<int> segmentsVisibles;      // segments shown after each bar tick, last display
    int peripheriquesSon = 0;
    QString ligneCommande;
    bool trayPresent = true;
    // Runs while the progress window is displayed; by default the 20 bar
    // ticks of its two seconds, then the closing tick.
    std::function<void(FrmChargement&)> pendantChargement;
};
