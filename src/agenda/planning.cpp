// The week planning grid and the two summary lines.
#include "agenda/planning.h"
#include "agenda/vue.h"

#include "store/textes.h"
#include "store/occurrences_agenda.h"
#include "store/regles.h"
#include "store/state.h"
#include "ui/etat_fenetre.h"
#include "ui/frm_principal.h"

#include <array>

namespace {

// "offset/hour" for offsets -6..6: the cells' tags, built once.
const QString& etiquette(int decalage, int heure)
{
    static const auto table = [] {
        std::array<std::array<QString, 24>, 13> t;
        for (int d = -6; d <= 6; ++d)
            for (int h = 0; h < 24; ++h)
                t[d + 6][h] = QStringLiteral("%1/%2").arg(d).arg(h);
        return t;
    }();
    return table[decalage + 6][heure];
}

} // namespace

// The grid of the selected day's week, Monday to Sunday. Each cell's final
// look is worked out first, blank ones included, then applied once: a
// redraw touches only the cells that change.
void subAfficherPlanning()
{
    FrmPrincipal& f = *frmPrincipal;
    const int w = iJourSemaine;
    subDecalerJour(-(w - 1), true);
    for (int col = 1; col <= 7; ++col) {
        int compte[24] = {};
        int priorite[24] = {};
        const QDate jour = jourSelectionne();
        for (const Occurrence& o : occurrencesDuJour(jour)) {
            // A whole day, or one begun the day before, marks the day's first cell.
            const int h = o.journee || o.jour != jour ? 0 : o.debut.hour();
            ++compte[h];
            priorite[h] = tabRendezvous[o.slot].Priorite;
        }
        for (int i = 0; i <= 23; ++i) {
            Controle* c = f.imgHeurePlanning[col][i];
            c->setPicture(compte[i] > 0 ? f.imgResPrioritecouleur[priorite[i]] : f.imgResVide.image());
            c->setTip(compte[i] > 0 ? QStringLiteral("%1 Rendez-vous cette heure !").arg(compte[i]) : QString());
            if (c->accessibleName() != c->toolTip())
                c->setAccessibleName(c->toolTip());  // a drawn cell reads as its tip
            c->Tag = etiquette(col - w, i);
        }
        subDecalerJour(1, true);
    }
    subDecalerJour((w - 1) - 7, true);
    subJourSemaine();
}

namespace {

// The summary lines are auto-sized: as wide as their text, so a long count
// keeps its "!" and a click beside the text opens nothing.
void ecrireLigne(Controle* ligne, const QString& texte)
{
    ligne->setText(texte);
    ligne->adjustSize();
}

} // namespace

void subCompterRendezvous()
{
    FrmPrincipal& f = *frmPrincipal;
    const QDate jour = jourSelectionne();
    // The rest of the week: from the selected day to its Sunday, by date.
    const QDate dimanche = jour.addDays(7 - jour.dayOfWeek());
    const auto nbJour = occurrencesDuJour(jour).size();
    const auto nbSemaine = occurrencesDesJours(jour, dimanche).size();
    if (jour == fctTexteDate(strAujourdhui))
        ecrireLigne(f.lblInfoRendezvous[0],
                    QStringLiteral("Vous avez %1 rendez-vous aujourd'hui !").arg(nbRVAujourdhui));
    else
        ecrireLigne(f.lblInfoRendezvous[0], QStringLiteral("Vous avez %1 rendez-vous ce jour !").arg(nbJour));
    ecrireLigne(f.lblInfoRendezvous[1],
                QStringLiteral("Vous avez encore %1 rendez-vous cette semaine !").arg(nbSemaine));
}
