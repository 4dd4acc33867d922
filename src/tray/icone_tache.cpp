#include "tray/icone_tache.h"

#include "widgets/fenetres.h"
#include "ui/frm_message.h"
#include "tray/tray_dbus.h"
#include "ui/etat_fenetre.h"
#include "ui/frm_menu.h"
#include "ui/frm_principal.h"
#include "ui/premier_plan.h"

#include <QGuiApplication>
#include <QIcon>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <cmath>

namespace {

QPointer<QSystemTrayIcon> icone;
QString etatSynchro;
QString texteIcone;

QString bulle()
{
    return etatSynchro.isEmpty() ? texteIcone : texteIcone + QLatin1Char('\n') + etatSynchro;
}

// Desktops often start their tray after the programs of the session: an
// icon asked for before there is a tray is shown once one appears.
void attendreZoneNotification()
{
    if (essaisZoneNotification > 0)
        return;
    auto* minuterie = new QTimer(frmPrincipal);
    minuterie->setInterval(2000);
    QObject::connect(minuterie, &QTimer::timeout, minuterie, [minuterie] {
        if (++essaisZoneNotification > 60 || !icone) {
            minuterie->deleteLater();
            return;
        }
        if (platform::fenetres().trayDisponible() && iconeNormale) {
            icone->show();
            minuterie->deleteLater();
        }
    });
    minuterie->start();
    essaisZoneNotification = 1;
}

} // namespace

QSystemTrayIcon* iconeTache()
{
    return icone;
}

// Adding shows the normal or the busy picture; removing takes the icon away.
// Switching pictures is a removal followed by an addition.
void subIconeTache(const QString& texte, bool ajouter)
{
    if (!ajouter) {
        if (icone)
            icone->hide();
        return;
    }
    if (!icone) {
        icone = new QSystemTrayIcon(frmPrincipal);
        if (frmMenu)
            icone->setContextMenu(frmMenu->rubSystray);
        QObject::connect(icone, &QSystemTrayIcon::activated, icone, &fctProcFenetre);
    }
    // The normal picture also bears the theme's name, which D-Bus trays
    // prefer; the busy one must show as it is.
    const QPixmap image = frmPrincipal->imgResIcon[iconeNormale ? 0 : 2];
    icone->setIcon(iconeNormale ? fctIconeNommee(image, NOM_ICONE_THEME) : QIcon(image));
    texteIcone = texte.left(63);
    icone->setToolTip(bulle());
    icone->show();
    if (!platform::fenetres().trayDisponible())
        attendreZoneNotification();
}

void subEtatSynchroTache(const QString& ligne)
{
    etatSynchro = ligne;
    if (icone)
        icone->setToolTip(bulle());
}

// The hook routes the icon's notifications to fctProcFenetre.
void subAccrocher()
{
    ancienneProcFenetre = 1;
}

void subDecrocher()
{
    ancienneProcFenetre = 0;
}

void fctProcFenetre(QSystemTrayIcon::ActivationReason raison)
{
    if (!ancienneProcFenetre || !frmPrincipal)
        return;  // not hooked: notifications are not ours to handle
    // A D-Bus tray sends "activate" on a click and never a double click.
    if (raison == QSystemTrayIcon::Trigger && platform::fenetres().trayDBus())
        raison = QSystemTrayIcon::DoubleClick;
    switch (raison) {
    case QSystemTrayIcon::DoubleClick:
        subMontrerFenetrePrincipale();
        break;
    case QSystemTrayIcon::Context:
        subMenuSystray();
        break;
    default:
        break;  // a single click does nothing
    }
}

void subMenuSystray()
{
    if (!frmMenu)
        return;
    QMenu* menu = frmMenu->rubSystray;
    menu->setDefaultAction(frmMenu->menOuvrirLogiciel);
    const QScreen* ecran = QGuiApplication::primaryScreen();
    const QRect r = ecran ? ecran->geometry() : QRect(0, 0, 800, 600);
    // Right edge at 80 % of the screen width, on the bottom edge, moved up to fit.
    const int x = static_cast<int>(std::lround(r.width() * 0.8));
    const QSize taille = menu->sizeHint();
    const QPoint place(x - taille.width(), r.height() - taille.height());
    if (menu->isVisible())
        menu->move(place);  // the desktop opened it already
    else
        platform::fenetres().afficherMenu(menu, place);
}
