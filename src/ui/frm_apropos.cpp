/*
 * Builds the frameless about window from a skin picture, a version label and a close picture. A
 * guarded pointer keeps at most one window alive; it goes null once the window, deleted on close,
 * is destroyed. Clicking the close picture hides it and starts a one-second timer, and the timer's
 * tick closes the window. afficherApropos reuses the live window or builds a new one, then shows
 * and raises it.
 */
#include "ui/frm_apropos.h"

#include "widgets/placement.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

using platform::px;

namespace {
QPointer<FrmApropos> instance;
}

FrmApropos::FrmApropos()
{
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::Tool);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("A propos de Corvane"));
    setFixedSize(px(5835), px(3465));
    auto* fond = new platform::Controle(this);
    // The background takes rect(), so it must come after setFixedSize to cover the whole window.
    fond->setGeometry(rect());
    fond->setPicture(QPixmap(QStringLiteral(":/skin/apropos.png")));

    lblVersion = new platform::Controle(this);
    lblVersion->setGeometry(px(4560), px(840), 84, 16);
    lblVersion->setText(QStringLiteral("Version 1.1"));
    lblVersion->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblVersion->setFont(platform::police(QStringLiteral("Verdana"), 8.25));
    platform::colorer(lblVersion, QPalette::WindowText, QColor(0x40, 0x40, 0x40));

    imgQuitter = new platform::Controle(this);
    imgQuitter->placerTwips(4560, 240, 960, 300);
    imgQuitter->setPicture(QPixmap(QStringLiteral(":/skin/imgQuitter.png")));
    imgQuitter->setCursor(Qt::PointingHandCursor);
    imgQuitter->setAccessibleName(QStringLiteral("Fermer"));
    connect(imgQuitter, &platform::Controle::click, this, &FrmApropos::imgQuitter_Click);

    Timer_Quitter = new platform::Minuterie(1000, false, this);
    connect(Timer_Quitter, &platform::Minuterie::tick, this, &FrmApropos::Timer_Quitter_Timer);

    // Centred in the free area, and fully inside it at any scale.
    move(platform::dansZoneLibre(platform::zoneLibre().center() - rect().center(), size()));
}

void FrmApropos::imgQuitter_Click()
{
    imgQuitter->hide();
    Timer_Quitter->setEnabled(true);
}

void FrmApropos::Timer_Quitter_Timer()
{
    // Disabling the timer first keeps it from ticking again.
    Timer_Quitter->setEnabled(false);
    close();
}

void afficherApropos()
{
    if (!instance)
        instance = new FrmApropos;
    instance->show();
    instance->raise();
}

FrmApropos* frmApropos()
{
    return instance;
}
