#include "tray/icone_tache.h"

#include "store/state.h"
#include "ui/frm_principal.h"

#include <QIcon>
#include <QPointer>
#include <QSystemTrayIcon>

namespace {
QPointer<QSystemTrayIcon> icone;
}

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
    if (!icone)
        icone = new QSystemTrayIcon(frmPrincipal);
    const QPixmap& image = frmPrincipal->imgResIcon[iconeNormale ? 0 : 2];
    icone->setIcon(QIcon(image));
    icone->setToolTip(texte);
    icone->show();
}

void subAccrocher()
{
    ancienneProcFenetre = 1;
}

void subDecrocher()
{
    ancienneProcFenetre = 0;
}
