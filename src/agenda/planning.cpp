// The week planning grid and the two summary lines.
#include "agenda/vue.h"

#include "agenda/textes.h"
#include "store/state.h"
#include "ui/frm_principal.h"

#include <vector>

void subReinitialiserPlanning()
{
    FrmPrincipal& f = *frmPrincipal;
    for (int col = 1; col <= 7; ++col)
        for (int h = 0; h <= 23; ++h) {
            Controle* c = f.imgHeurePlanning[col][h];
            c->setPicture(f.imgResVide.image());
            c->setTip(QString());
            c->Tag.clear();
        }
}

void subAfficherPlanning()
{
    FrmPrincipal& f = *frmPrincipal;
    const int w = iJourSemaine;
    // Each date is read once; the columns then compare dates.
    std::vector<QDate> dates(dernierRendezvous + 1);
    for (int k = 1; k <= dernierRendezvous; ++k)
        if (!tabRendezvous[k].estSupprime)
            dates[k] = fctTexteDate(tabRendezvous[k].Date);
    subDecalerJour(-(w - 1), true);
    for (int col = 1; col <= 7; ++col) {
        int compte[24] = {};
        int priorite[24] = {};
        const QDate jour = jourSelectionne();
        for (int k = 1; k <= dernierRendezvous; ++k) {
            if (dates[k] != jour || !dates[k].isValid())
                continue;
            const int h = fctHeure(tabRendezvous[k].Heure_debut);
            if (h < 0 || h > 23)
                continue;
            ++compte[h];
            priorite[h] = tabRendezvous[k].Priorite;
        }
        for (int i = 0; i <= 23; ++i) {
            Controle* c = f.imgHeurePlanning[col][i];
            if (compte[i] > 0) {
                c->setPicture(f.imgResPrioritecouleur[priorite[i]]);
                c->setTip(QStringLiteral("%1 Rendez-vous cette heure !").arg(compte[i]));
            }
            c->Tag = QStringLiteral("%1/%2").arg(col - w).arg(i);
        }
        subDecalerJour(1, true);
    }
    subDecalerJour((w - 1) - 7, true);
    subJourSemaine();
}

void subCompterRendezvous()
{
    FrmPrincipal& f = *frmPrincipal;
    const QDate jour = jourSelectionne();
    // The rest of the week: from the selected day to its Sunday, by date.
    const QDate dimanche = jour.addDays(7 - jour.dayOfWeek());
    int nbJour = 0;
    int nbSemaine = 0;
    for (int k = 1; k <= dernierRendezvous; ++k) {
        const Rendezvous& rv = tabRendezvous[k];
        if (rv.estSupprime)
            continue;
        const QDate date = fctTexteDate(rv.Date);
        if (!date.isValid())
            continue;
        if (date == jour)
            ++nbJour;
        if (date >= jour && date <= dimanche)
            ++nbSemaine;
    }
    if (jour == fctTexteDate(strAujourdhui))
        f.lblInfoRendezvous[0]->setText(
            QStringLiteral("Vous avez %1 rendez-vous aujourd'hui !").arg(nbRVAujourdhui));
    else
        f.lblInfoRendezvous[0]->setText(QStringLiteral("Vous avez %1 rendez-vous ce jour !").arg(nbJour));
    f.lblInfoRendezvous[1]->setText(
        QStringLiteral("Vous avez encore %1 rendez-vous cette semaine !").arg(nbSemaine));
}
