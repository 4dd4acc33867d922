/*
 * Builds and runs the frameless progress dialog shown for the start-up load or the quit-time save.
 * The constructor lays out the background, the title label, a single hidden bar segment and two
 * timers. Form_Load then does the real work: it prepares the base, obtains 17 more segments, picks
 * the title from quitterApplication, and runs either the transfer or the save, all before the
 * dialog is shown. Once the dialog is up, Timer2 reveals one segment per tick through the static
 * segmentAffiche, and Timer closes the dialog. afficherChargement requires Form_Load to run before
 * the modal show.
 */
#include "ui/frm_chargement.h"

#include "persistence/reprise.h"
#include "persistence/transfert.h"
#include "widgets/fenetres.h"
#include "widgets/placement.h"
#include "platform/canal_instance.h"
#include "platform/services.h"
#include "ui/etat_fenetre.h"

#include <memory>

using platform::Controle;
using platform::px;

// Kept across dialogs. At start-up about 19 ticks of 100 ms fit in the 2000 ms run and push it
// past 17, so the quit path must set it back to 0 or its bar would stay empty.
int FrmChargement::segmentAffiche = 0;

FrmChargement::FrmChargement(QWidget* proprietaire) : QDialog(proprietaire)
{
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::Tool);
    setWindowTitle(QStringLiteral("Chargment de Corvane"));
    setFixedSize(px(3765), px(1260));
    auto* fond = new Controle(this);
    fond->setGeometry(0, 0, width(), height());
    fond->setPicture(QPixmap(QStringLiteral(":/skin/chargement.png")));

    lblTitre = new Controle(this);
    lblTitre->move(px(1500), px(720));
    lblTitre->setFont(platform::police(QStringLiteral("Verdana"), 8.25));
    platform::colorer(lblTitre, QPalette::WindowText, QColor(64, 64, 64));

    // Index 0 is the only segment built here. Form_Load obtains segments 1 to 17 through charger
    // and spaces them from this one.
    auto* segment = new Controle(this);
    segment->placerTwips(135, 960, 180, 225);
    segment->setPicture(QPixmap(QStringLiteral(":/skin/segment.png")));
    segment->setStretch(true);
    segment->hide();
    imgBarreDefilement.definir(0, segment);

    // Timer2 reveals one segment per 100 ms tick, so segments 1 to 17 are all visible after 1.7 s,
    // before Timer's single 2000 ms tick closes the dialog.
    Timer2 = new platform::Minuterie(100, false, this);
    Timer = new platform::Minuterie(2000, false, this);
    connect(Timer2, &platform::Minuterie::tick, this, &FrmChargement::Timer2_Timer);
    connect(Timer, &platform::Minuterie::tick, this, &FrmChargement::Timer_Timer);
}

void FrmChargement::Form_Load()
{
    // The base is prepared only on the load path. The existence check that follows runs on both
    // paths and passes quitterApplication on to subFinBaseManquante.
    if (!quitterApplication)
        subPreparerBase();
    if (!fctBaseExiste())
        subFinBaseManquante(quitterApplication);
    // Each segment sits one pixel right of the previous one: x(i) = x(i-1) + width + 1. For
    // example, with a 12 px segment and x(0) = 9, x(1) = 22 and x(17) = 9 + 17 × 13 = 230.
    for (int i = 1; i <= 17; ++i) {
        Controle* s = imgBarreDefilement.charger(i);
        s->move(imgBarreDefilement[i - 1]->x() + s->width() + 1, s->y());
    }
    // On quit, the counter and the segments left from the start-up run are reset, so the bar fills
    // again from empty.
    if (quitterApplication) {
        segmentAffiche = 0;
        for (int i = 0; i <= 17; ++i)
            imgBarreDefilement[i]->hide();
    }
    // Segment 0 is visible from the start; the first Timer2 tick makes segmentAffiche 1 and shows
    // segment 1.
    imgBarreDefilement[0]->show();
    Timer2->setEnabled(true);
    move(platform::enBasADroite(size(), px(1260 + 480), px(5)));
    lblTitre->setText(quitterApplication ? QStringLiteral("Sauvegarde des données")
                                         : QStringLiteral("Chargement des données"));
    // Resizes the label to the width of whichever title was just chosen.
    lblTitre->adjustSize();
    if (quitterApplication) {
        // Second launches are no longer served: their descriptors go back
        // to the save, which needs some of its own.
        platform::canalInstance().fermer();
        // The save, like the transfer below, runs inside Form_Load, which afficherChargement calls
        // before the modal show.
        subSauvegarderSansPerte();
    }
    else
        subTransfert(false);
    // Started last, after the load or save step. Its tick stops both timers and accepts, which is
    // the only way out since reject is empty.
    Timer->setEnabled(true);
}

void FrmChargement::Timer2_Timer()
{
    ++segmentAffiche;
    if (segmentAffiche < 18)
        imgBarreDefilement[segmentAffiche]->show();
}

void FrmChargement::Timer_Timer()
{
    // Both timers are stopped before accept, so no segment tick reaches a closing dialog.
    Timer->setEnabled(false);
    Timer2->setEnabled(false);
    accept();
}

void afficherChargement(QWidget* proprietaire)
{
    // The unique_ptr owns the dialog and destroys it when afficherChargement returns, after the
    // modal show ends. Form_Load must run before the show because it starts the timers and does
    // the work.
    auto fenetre = std::make_unique<FrmChargement>(proprietaire);
    fenetre->Form_Load();
    platform::fenetres().afficherModal(fenetre.get());
}
