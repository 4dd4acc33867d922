/*
 * Connects the main window's controls to their handlers, once per window. A static pointer
 * remembers the window already wired, so a second call on the same window does nothing, while a
 * new window gets its own connections. A table change redraws the view and the calendar's marks
 * directly. Agenda rows and entry panels are built later, so their connections run either when the
 * window signals they exist or at once if it reports them ready. Each handler receives its
 * control's index, captured by value.
 */
#include "app/cablage.h"

#include "agenda/navigation.h"
#include "agenda/vue.h"
#include "editing/barre_actions.h"
#include "editing/interactions.h"
#include "editing/panneaux_contact.h"
#include "editing/panneaux_rv.h"
#include "store/changements.h"
#include "ui/frm_principal.h"
#include "widgets/calendrier_mois.h"
#include "widgets/liste_triee.h"
#include "widgets/saisie.h"

#include <QPointer>
#include <QTimeEdit>

namespace {

void cablerSaisie(FrmPrincipal& f)
{
    QObject::connect(f.imgFAM_Bvalider, &Controle::click, &f, &imgFAM_Bvalider_Click);
    QObject::connect(f.imgFAM_BAnnuler, &Controle::click, &f, &imgFAM_BAnnuler_Click);
    QObject::connect(f.imgFCVoir_Bvalider, &Controle::click, &f, &imgFCVoir_Bvalider_Click);
    QObject::connect(f.imgFAjout_Bajouter, &Controle::click, &f, &imgFAjout_Bajouter_Click);
    QObject::connect(f.imgFAjout_BAnnuler, &Controle::click, &f, &imgFAjout_BAnnuler_Click);
    QObject::connect(f.imgFModif_Bvalider, &Controle::click, &f, &imgFModif_Bvalider_Click);
    QObject::connect(f.imgFModif_BAnnuler, &Controle::click, &f, &imgFModif_BAnnuler_Click);
    QObject::connect(f.imgFVoir_Bvalider, &Controle::click, &f, &imgFVoir_Bvalider_Click);
    QObject::connect(f.lstFContact, &ListeTriee::mouseDown, &f, &lstFContact_MouseDown);
    // Each start-time box is paired with the end-time box of the same panel, so dtpHeure1_Change
    // works on that panel's pair only.
    QObject::connect(f.dtpFAjout_Heure1, &QTimeEdit::timeChanged, &f,
                     [&f] { dtpHeure1_Change(f.dtpFAjout_Heure1, f.dtpFAjout_Heure2); });
    QObject::connect(f.dtpFModif_Heure1, &QTimeEdit::timeChanged, &f,
                     [&f] { dtpHeure1_Change(f.dtpFModif_Heure1, f.dtpFModif_Heure2); });
}

// The picks on the agenda rows, the other appointments of an hour and the
// planning cells, once they are made (at the load).
void cablerLignes(FrmPrincipal& f)
{
    // For each of the 24 hours this wires the title row, its overflow arrow and the seven planning
    // cells; columns run 1..7, matching imgHeurePlanning[col].
    for (int h = 0; h <= 23; ++h) {
        QObject::connect(f.lblAgendaTitre[h], &Controle::mouseDown, &f,
                         [h](Qt::MouseButton b) { lblAgendaTitre_MouseDown(h, b); });
        QObject::connect(f.imgFlecheBasAgenda[h], &Controle::mouseMove, &f, [h] { imgFlecheBasAgenda_MouseMove(h); });
        for (int col = 1; col <= 7; ++col)
            QObject::connect(f.imgHeurePlanning[col][h], &Controle::mouseDown, &f,
                             [col, h](Qt::MouseButton b) { imgHeurePlanning_MouseDown(col, h, b); });
    }
    // Entries 0..10 are wired, which is entry 0 plus the ten that subCreerLignes copies.
    for (int j = 0; j <= 10; ++j) {
        QObject::connect(f.lblListeAgenda[j], &Controle::mouseDown, &f,
                         [j](Qt::MouseButton b) { lblListeAgenda_MouseDown(j, b); });
        QObject::connect(f.lblListeAgenda[j], &Controle::dblClick, &f, [j] { lblListeAgenda_DblClick(j); });
    }
}

} // namespace

void cablerFenetre(FrmPrincipal& f)
{
    // A QPointer becomes null when its window is destroyed, so a later window at the same address
    // is still wired.
    static QPointer<FrmPrincipal> cablee;
    if (cablee == &f)
        return;
    cablee = &f;
    // Direct, so the view is redrawn at the instant of the change, before
    // the operation's caller goes on.
    QObject::connect(&changements(), &Changements::tablesChangees, &f,
                     [&f] {
                         subRafraichirVue();
                         f.Calendrier->actualiserMarques();
                     },
                     Qt::DirectConnection);
    // The menu buttons 0..2 open or close main panels 1..3 through imgMenuPrincipal_Click.
    for (int k = 0; k < 3; ++k)
        QObject::connect(f.imgMenuPrincipal[k], &Controle::click, &f, [k] { imgMenuPrincipal_Click(k); });
    for (int i = 0; i < 8; ++i)
        QObject::connect(f.imgBAction[i], &Controle::click, &f, [i] { imgBAction_Click(i); });
    // Weekday buttons 0..6 run Monday to Sunday, matching the strip that subJourSemaine draws.
    for (int i = 0; i < 7; ++i)
        QObject::connect(f.imgChoixJour[i], &Controle::click, &f, [i] { imgChoixJour_Click(i); });
    for (int i = 0; i < 2; ++i) {
        QObject::connect(f.imgChoixFleche[i], &Controle::click, &f, [i] { subChoixFleche(i); });
        QObject::connect(f.lblInfoRendezvous[i], &Controle::click, &f, [i] { lblInfoRendezvous_Click(i); });
    }
    QObject::connect(f.Calendrier, &platform::CalendrierMois::dateClick, &f, [] { Calendrier_DateClick(); });
    // Connecting the signal and also checking readiness means rows built before this wiring still
    // get their handlers.
    QObject::connect(&f, &FrmPrincipal::lignesCreees, &f, [&f] { cablerLignes(f); });
    if (f.lignesPretes())
        cablerLignes(f);
    QObject::connect(&f, &FrmPrincipal::saisieConstruite, &f, [&f] { cablerSaisie(f); });
    if (f.saisiePrete())
        cablerSaisie(f);
}
