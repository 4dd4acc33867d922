// Window chrome: drag, close, minimise, hover looks and their reset.
#include "ui/chrome.h"
#include "ui/frm_principal.h"
#include "ui/numeros.h"

#include "platform/services.h"
#include "ui/etat_fenetre.h"
#include "ui/navigation.h"

#include "widgets/calendrier_mois.h"

#include <QCursor>
#include <QGuiApplication>
#include <QWindow>

namespace {

// Member kind of an action button: 0 add, 1 delete, 2 modify, 3 view.
int genreAction(int i)
{
    // Buttons 0–3 and 4–7 share four kinds, so i=6 gives kind 2. Its resting picture is then bank
    // index 4 (2×2) and its hover picture index 5.
    return i <= 3 ? i : i - 4;
}

} // namespace

void FrmPrincipal::fond_MouseDown()
{
    // The window manager moves us as if by a caption bar; without one we
    // follow the pointer ourselves.
    if (windowHandle() && windowHandle()->startSystemMove())
        return;
    deplacement_ = true;
    // This is the pointer's offset inside the window. With the pointer at (500,300) and the window
    // at (450,280) it is (50,20), so each move keeps that spot under the pointer.
    origineDeplacement_ = QCursor::pos() - pos();
}

void FrmPrincipal::fond_MouseMove()
{
    if (deplacement_) {
        move(QCursor::pos() - origineDeplacement_);
        return;
    }
    // Moving over the bare background while not dragging returns every hover look to rest.
    subInitImages();
}

void FrmPrincipal::terminerDeplacement()
{
    deplacement_ = false;
}

void FrmPrincipal::mousePressEvent(QMouseEvent*)
{
    fond_MouseDown();
}

void FrmPrincipal::mouseMoveEvent(QMouseEvent*)
{
    fond_MouseMove();
}

void FrmPrincipal::mouseReleaseEvent(QMouseEvent*)
{
    terminerDeplacement();
}

void FrmPrincipal::imgBFermer_Click()
{
    if (platform::messageBox(QStringLiteral("Voulez-vous vraiment Fermer l'application ?"),
                             platform::Boutons::OuiNon, platform::Icone::Aucune,
                             QStringLiteral("Quitter ?"))
        != platform::Reponse::Oui)
        return;
    // imgMinimizer_Click calls the same demanderFermeture. Setting this flag first is the only
    // difference between quitting and minimising.
    quitterApplication = true;
    demanderFermeture();
}

void FrmPrincipal::imgMinimizer_Click()
{
    demanderFermeture();
}

// The hover rule: leaving one member of any family for another returns the
// whole window to idle first, then the new member shows its over look.
void FrmPrincipal::appliquerSurvol(int groupe, int index)
{
    // The whole window is reset only when this family's recorded member changes. Repeated moves
    // over the same member do not redraw everything.
    if (survol[groupe] != index)
        subInitImages();
    survol[groupe] = index;
    switch (groupe) {
    case SURVOL_CHOIX_JOUR:
        imgChoixJour[index]->setPicture(imgResChoixJour.image());
        break;
    case SURVOL_CHOIX_FLECHE:
        imgChoixFleche[index]->setPicture(imgResChoixJour.image());
        break;
    case SURVOL_BARRE_ACTIONS:
        imgBAction[index]->setPicture(imgResBAction[2 * genreAction(index) + 1]);
        break;
    case SURVOL_MENU_PRINCIPAL:
        imgMenuPrincipal[index]->setPicture(imgResMenuPrincipal[2 * index + 1]);
        break;
    case SURVOL_AGENDA:
        lblAgendaTitre[index]->setBorderStyle(1);
        break;
    default:
        // The seven planning groups are consecutive, one per day column. Group SURVOL_PLANNING+k
        // is column k+1, the inverse of the SURVOL_PLANNING−1+col sent by connecterLignes.
        if (groupe >= SURVOL_PLANNING && groupe < SURVOL_PLANNING + 7)
            imgHeurePlanning[groupe - SURVOL_PLANNING + 1][index]->setBorderStyle(1);
        break;
    }
}

void FrmPrincipal::imgMenuPrincipal_MouseMove(int index)
{
    appliquerSurvol(SURVOL_MENU_PRINCIPAL, index);
}

void FrmPrincipal::lblListeAgenda_MouseMove(int index)
{
    // The agenda list clears only its own eleven lines, not the rest of the window.
    if (survol[SURVOL_LISTE_AGENDA] != index)
        for (int j = 0; j <= 10; ++j)
            lblListeAgenda[j]->setBorderStyle(0);
    survol[SURVOL_LISTE_AGENDA] = index;
    lblListeAgenda[index]->setBorderStyle(1);
}

void FrmPrincipal::connecterLignes()
{
    // Every connection captures its row and column by value. Each of the 24 hour rows wires its
    // title and seven planning cells to its own numbers.
    for (int h = 0; h <= 23; ++h) {
        connect(lblAgendaTitre[h], &Controle::mouseMove, this, [this, h] { appliquerSurvol(SURVOL_AGENDA, h); });
        for (int col = 1; col <= 7; ++col)
            connect(imgHeurePlanning[col][h], &Controle::mouseMove, this,
                    [this, col, h] { appliquerSurvol(SURVOL_PLANNING - 1 + col, h); });
    }
    for (int j = 0; j <= 10; ++j)
        connect(lblListeAgenda[j], &Controle::mouseMove, this, [this, j] { lblListeAgenda_MouseMove(j); });
    // The flag and the signal come only after every row is connected.
    lignesCreees_ = true;
    emit lignesCreees();
}

void FrmPrincipal::subAfficherCalendrier(bool visible)
{
    imgMenuCalendrier[0]->setVisible(visible);
    // Each day panel has its own frame; show the one of the panel in view.
    imgMenuCalendrier[1]->setVisible(visible);
    imgMenuCalendrier[2]->setVisible(visible);
    // The calendar is raised before it is shown, so it appears above the controls it overlaps.
    if (visible)
        Calendrier->raise();
    Calendrier->setVisible(visible);
}

void subInitImages()
{
    FrmPrincipal& f = *frmPrincipal;
    f.pctListeAgenda->hide();
    f.imgBFermer->setPicture(f.imgResBFermer[0]);
    // One loop serves families of different sizes, and the guards bound each: arrows 0–1, days
    // 0–6, action buttons 0–7, menu 0–2, info labels 0–1. The current weekday's button and the
    // open panel's menu button are skipped, so they stay marked.
    for (int i = 0; i <= 7; ++i) {
        if (i <= 1)
            f.imgChoixFleche[i]->setPicture(f.imgResVide.image());
        if (i <= 6 && i + 1 != iJourSemaine)
            f.imgChoixJour[i]->setPicture(f.imgResVide.image());
        f.imgBAction[i]->setPicture(f.imgResBAction[2 * genreAction(i)]);
        if (i <= 2 && i + 1 != navigation().panneau())
            f.imgMenuPrincipal[i]->setPicture(f.imgResMenuPrincipal[2 * i]);
        if (i <= 1)
            f.lblInfoRendezvous[i]->setUnderline(false);
    }
    for (int j = 0; j <= 23; ++j) {
        // Only rows that exist are reset, so this runs before the rows are built too.
        if (f.lblAgendaTitre.existe(j))
            f.lblAgendaTitre[j]->setBorderStyle(0);
        if (j <= 10 && f.lblListeAgenda.existe(j))
            f.lblListeAgenda[j]->setBorderStyle(0);
        for (int col = 1; col <= 7; ++col)
            if (f.imgHeurePlanning[col].existe(j))
                f.imgHeurePlanning[col][j]->setBorderStyle(0);
    }
    f.imgMinimizer->setPicture(f.imgResMinimizer[1]);
    f.subAfficherCalendrier(false);
    // The entry panels' buttons are reset only while a panel is open.
    if (panneauOuvert)
        subInitBoutons();
}

void subInitBoutons()
{
    FrmPrincipal& f = *frmPrincipal;
    f.imgFAjout_Bajouter->setPicture(f.imgResBAjouter[0]);
    f.imgFAjout_BAnnuler->setPicture(f.imgResBAnnuler[0]);
    f.imgFModif_Bvalider->setPicture(f.imgResBValider[0]);
    f.imgFModif_BAnnuler->setPicture(f.imgResBAnnuler[0]);
    f.imgFAM_Bvalider->setPicture(f.imgResBValider[0]);
    f.imgFAM_BAnnuler->setPicture(f.imgResBAnnuler[0]);
    f.imgFVoir_Bvalider->setPicture(f.imgResBValider[0]);
    f.imgFCVoir_Bvalider->setPicture(f.imgResBValider[0]);
}
