/*
 * Implements the always-on-top start-up badge as a single instance held in a QPointer.
 * chargerFrmMessage creates it on demand, frmMessage returns it or null, and dechargerFrmMessage
 * hides it, schedules its deletion and clears the pointer. Timer_NewRV_Timer, driven by the main
 * window's timer, plays the sound and starts Timer_Repetition, which flips the count's colour
 * every 200 ms until the shared counter reaches 29. A click on the badge or on its close zone sets
 * fermerBadge and starts TimerQuitter, whose tick unloads the badge. An event filter on the main
 * window raises the badge whenever that window is shown or activated.
 */
#include "ui/frm_message.h"

#include "widgets/fenetres.h"
#include "widgets/placement.h"
#include "platform/services.h"
#include "ui/etat_fenetre.h"
#include "ui/frm_principal.h"
#include "ui/premier_plan.h"

#include <QMouseEvent>
#include <QPointer>
#include <QTimer>

using platform::px;

// Static and never reset here. Once it has reached 29, a later badge's first blink tick makes it
// 30 and stops the timer without any colour change.
int FrmMessage::compteurClignotement = 0;
// Set by both click handlers. TimerQuitter unloads the badge only when it is true.
bool FrmMessage::fermerBadge = false;

namespace {

// A QPointer becomes null on its own if the widget is destroyed, so the checks below never reach a
// deleted badge.
QPointer<FrmMessage> badge;

void couleurNombre(platform::Controle* l, const QColor& c)
{
    platform::colorer(l, QPalette::WindowText, c);
}

} // namespace

FrmMessage::FrmMessage()
{
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::Tool | Qt::WindowStaysOnTopHint);
    setWindowTitle(QStringLiteral("Corvane"));
    setFixedSize(px(1365), px(840));
    platform::colorer(this, QPalette::Window, palette().color(QPalette::Highlight));
    setAutoFillBackground(true);
    auto* fond = new platform::Controle(this);
    fond->setGeometry(rect());
    fond->setPicture(QPixmap(QStringLiteral(":/skin/message.png")));
    // Transparent to the mouse, so presses on the picture reach the form's mouseReleaseEvent and
    // count as a badge click.
    fond->setAttribute(Qt::WA_TransparentForMouseEvents);

    lblNbMessage = new platform::Controle(this);
    // The twips box is widened by 6 px on each side, 12 px in all, and the number is centred in
    // it.
    lblNbMessage->setGeometry(px(1080) - 6, px(240), px(135) + 12, px(240));
    lblNbMessage->setText(QStringLiteral("0"));
    lblNbMessage->setAlignment(Qt::AlignCenter);
    lblNbMessage->setFont(platform::police(QStringLiteral("Arial"), 9.75, true));
    couleurNombre(lblNbMessage, Qt::red);
    // Also transparent, so a click on the number counts as a click on the badge.
    lblNbMessage->setAttribute(Qt::WA_TransparentForMouseEvents);
    lblNbMessage->setAccessibleDescription(QStringLiteral("Rendez-vous aujourd'hui"));

    lblQuitter = new platform::Controle(this);
    lblQuitter->placerTwips(0, 0, 165, 150);
    lblQuitter->setCursor(Qt::PointingHandCursor);
    lblQuitter->setAccessibleName(QStringLiteral("Fermer"));
    // A 165 × 150 twip zone in the top-left corner. It closes the badge without bringing the main
    // window back.
    connect(lblQuitter, &platform::Controle::click, this, &FrmMessage::lblQuitter_Click);

    // Ticks 1 to 28 alternate the colour, odd ticks white and even ticks red, so the blinking
    // lasts 28 × 200 ms = 5.6 s and ends on red. Tick 29 stops the timer.
    Timer_Repetition = new platform::Minuterie(200, false, this);
    TimerQuitter = new platform::Minuterie(500, false, this);
    connect(Timer_Repetition, &platform::Minuterie::tick, this, &FrmMessage::Timer_Repetition_Timer);
    connect(TimerQuitter, &platform::Minuterie::tick, this, &FrmMessage::TimerQuitter_Timer);

    // Load: at the right edge of the screen, 2500 twips from the top.
    const QRect zone = platform::zoneLibre();
    // The left edge is the zone's right edge + 1 − width, so the badge's right edge lies on the
    // zone's right edge. The point and the size then go through dansZoneLibre.
    move(platform::dansZoneLibre({zone.right() + 1 - width(), zone.top() + px(2500)}, size()));
    // Never behind the main window: above it whenever it comes up.
    if (frmPrincipal)
        frmPrincipal->installEventFilter(this);
}

FrmMessage::~FrmMessage() = default;

void FrmMessage::mouseReleaseEvent(QMouseEvent* e)
{
    // Only a left-button release inside the badge counts, so pressing and dragging off it does
    // nothing.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        Form_Click();
}

void FrmMessage::Form_Click()
{
    // The main window comes up at once, but the badge closes only on a later TimerQuitter tick,
    // not inside its own mouse handler.
    subMontrerFenetrePrincipale();
    fermerBadge = true;
    TimerQuitter->setEnabled(true);
}

void FrmMessage::lblQuitter_Click()
{
    fermerBadge = true;
    TimerQuitter->setEnabled(true);
}

void FrmMessage::Timer_Repetition_Timer()
{
    // The counter is incremented before the test: when it reaches 29 the timer is stopped and the
    // colour is left as it was on tick 28.
    const int n = ++compteurClignotement;
    if (n >= 29) {
        Timer_Repetition->setEnabled(false);
        return;
    }
    couleurNombre(lblNbMessage, n % 2 == 1 ? Qt::white : Qt::red);
}

void FrmMessage::TimerQuitter_Timer()
{
    // The tick does nothing unless one of the click handlers has set the flag.
    if (fermerBadge)
        dechargerFrmMessage();
}

bool FrmMessage::eventFilter(QObject* objet, QEvent* e)
{
    // The raise is deferred to the event loop, so it runs after the main window has finished
    // coming up and lands above it.
    if ((e->type() == QEvent::Show || e->type() == QEvent::WindowActivate) && isVisible())
        QTimer::singleShot(0, this, [this] { raise(); });
    // The event is passed on and never consumed, so the main window handles it as usual.
    return QWidget::eventFilter(objet, e);
}

void garderBadgeDevant()
{
    if (badge && badge->isVisible())
        badge->raise();
}

FrmMessage* frmMessage()
{
    return badge;
}

FrmMessage* chargerFrmMessage()
{
    // Created on first use and not shown here, so the caller decides when it appears.
    if (!badge)
        badge = new FrmMessage;
    return badge;
}

void dechargerFrmMessage()
{
    if (badge) {
        badge->hide();
        // deleteLater is used because this runs from TimerQuitter_Timer, a slot of the badge
        // itself. Deleting it at once would destroy the object inside its own slot.
        badge->deleteLater();
        // Cleared explicitly, since deleteLater delays the deletion that would otherwise null the
        // QPointer. frmMessage returns null immediately.
        badge = nullptr;
    }
}

void Timer_NewRV_Timer()
{
    // Only the sound depends on sonDisponible; the blinking starts either way.
    if (sonDisponible)
        platform::services().jouerSon(platform::cheminFichier(QStringLiteral("newrv.wav")));
    if (badge)
        badge->Timer_Repetition->setEnabled(true);
    // Stops the main window's 3000 ms timer after its first tick, so the sound and the blinking
    // happen once per start.
    if (frmPrincipal)
        frmPrincipal->Timer_NewRV->setEnabled(false);
}
