#pragma once

#include "widgets/controles.h"
#include "platform/minuterie.h"

#include <QWidget>

// The start-up badge: today's remaining appointments, blinking after the
// reminder sound; a click brings the main window back and closes it.
class FrmMessage : public QWidget {
    Q_OBJECT
public:
    FrmMessage();
    ~FrmMessage() override;

    platform::Controle* lblNbMessage;
    platform::Controle* lblQuitter;
    platform::Minuterie* Timer_Repetition;
    platform::Minuterie* TimerQuitter;

    void Form_Click();
    void lblQuitter_Click();
    void Timer_Repetition_Timer();
    void TimerQuitter_Timer();

    // Outlive the window, for the whole run.
    static int compteurClignotement;
    static bool fermerBadge;

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* objet, QEvent* e) override;
};

// The badge, loaded (hidden) on first use; null once unloaded.
FrmMessage* frmMessage();
FrmMessage* chargerFrmMessage();
void dechargerFrmMessage();
// Raises the badge, when shown, above the main window.
void garderBadgeDevant();
// The main window's Timer_NewRV tick: the sound, then the blinking.
void Timer_NewRV_Timer();
