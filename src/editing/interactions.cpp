// The user's picks in the week strip, calendar, agenda rows and planning.
#include "store/textes.h"
#include "editing/aller_a.h"
#include "agenda/vue.h"
#include "editing/panneaux_rv.h"
#include "store/regles.h"
#include "store/state.h"
#include "ui/etat_fenetre.h"
#include "ui/navigation.h"
#include "ui/frm_menu.h"
#include "ui/frm_principal.h"
#include "ui/numeros.h"

#include "widgets/calendrier_mois.h"
#include "ui/chrome.h"
#include "agenda/navigation.h"
#include <cmath>

void FrmPrincipal::connecterLignes()
{
    for (int h = 0; h <= 23; ++h) {
        connect(lblAgendaTitre[h], &Controle::mouseMove, this, [this, h] { appliquerSurvol(SURVOL_AGENDA, h); });
        connect(lblAgendaTitre[h], &Controle::mouseDown, this,
                [this, h](Qt::MouseButton b) { lblAgendaTitre_MouseDown(h, b); });
        connect(imgFlecheBasAgenda[h], &Controle::mouseMove, this,
                [this, h] { imgFlecheBasAgenda_MouseMove(h); });
        for (int col = 1; col <= 7; ++col) {
            connect(imgHeurePlanning[col][h], &Controle::mouseMove, this,
                    [this, col, h] { appliquerSurvol(SURVOL_PLANNING - 1 + col, h); });
            connect(imgHeurePlanning[col][h], &Controle::mouseDown, this,
                    [this, col, h](Qt::MouseButton b) { imgHeurePlanning_MouseDown(col, h, b); });
        }
    }
    for (int j = 0; j <= 10; ++j) {
        connect(lblListeAgenda[j], &Controle::mouseMove, this, [this, j] { lblListeAgenda_MouseMove(j); });
        connect(lblListeAgenda[j], &Controle::mouseDown, this,
                [this, j](Qt::MouseButton b) { lblListeAgenda_MouseDown(j, b); });
        connect(lblListeAgenda[j], &Controle::dblClick, this, [this, j] { lblListeAgenda_DblClick(j); });
    }
}

void FrmPrincipal::imgChoixJour_Click(int index)
{
    imgChoixJour[index]->setPicture(imgResVide.image());
    subInitImages();
    const int w = iJourSemaine;
    const int d = index + 1;
    iJourSemaine = d;
    if (d != w)
        subDecalerJour(d - w, navigation().panneau() == 3);
    imgChoixJour[index]->setPicture(imgResChoixJour.image());
    subRafraichirVue();
    subInitAgenda();
}

void FrmPrincipal::subChoixFleche(int indexeur)
{
    const int w = iJourSemaine;
    if (indexeur == 0 || indexeur == 1) {
        const int jour = indexeur == 0 ? (w == 1 ? 7 : w - 1) : (w == 7 ? 1 : w + 1);
        iJourSemaine = jour;
        imgChoixJour[jour - 1]->setPicture(imgResChoixJour.image());
        subDecalerJour(indexeur == 0 ? -1 : 1, false);
    }
    subInitImages();
    subRafraichirVue();
    subInitAgenda();
}

void FrmPrincipal::subAfficherCalendrier(bool visible)
{
    imgMenuCalendrier[0]->setVisible(visible);
    // Each day panel has its own frame; show the one of the panel in view.
    imgMenuCalendrier[1]->setVisible(visible);
    imgMenuCalendrier[2]->setVisible(visible);
    if (visible)
        Calendrier->raise();
    Calendrier->setVisible(visible);
}

void FrmPrincipal::Calendrier_DateClick()
{
    // The day the user picked becomes the navigation's.
    navigation().setJour(Calendrier->selectedDate());
    for (int i = 0; i < 7; ++i)
        imgChoixJour[i]->setPicture(imgResVide.image());
    subInitAgenda();
    subJourSemaine();
    subRafraichirVue();
}

void FrmPrincipal::lblInfoRendezvous_Click(int index)
{
    const int n = index + 2;
    subCacherMenus(false);
    subOuvrirMenu(n);
}

void FrmPrincipal::lblAgendaTitre_MouseDown(int heure, Qt::MouseButton bouton)
{
    subInitAgenda();
    imgFlechePointAgenda[heure]->setPicture(imgResFlechePointAgenda.image());
    navigation().setHeure(heure);
    if (bouton == Qt::RightButton) {
        const Controle* ligne = lblAgendaTitre[heure];
        navigation().choisir((!ligne->text().isEmpty() || !ligne->Tag.isEmpty()) ? ligne->Tag.toInt() : 0);
        subMenuRendezvous();
        frmMenu->afficher(frmMenu->rubMenu);
    }
}

void FrmPrincipal::subMenuRendezvous()
{
    const bool visible = navigation().selection().slot != 0;
    for (QAction* a : {frmMenu->menVoirRV, frmMenu->menModifRV, frmMenu->menSupprimerRV, frmMenu->menBarre2a})
        a->setVisible(visible);
    frmMenu->menAjouterRV->setVisible(true);
}

void FrmPrincipal::imgFlecheBasAgenda_MouseMove(int heure)
{
    pctListeAgenda->show();
    pctListeAgenda->raise();
    pctListeAgenda->move(pctListeAgenda->x(), lblAgendaTitre[heure]->y() + 15);
    iHeureListe = heure;
    for (int j = 0; j <= 10; ++j) {
        lblListeAgenda[j]->clear();
        lblListeAgenda[j]->Tag.clear();
    }
    int n = 0;
    for (int k : fctRendezvousDeLHeure(jourSelectionne(), heure)) {
        if (n == 11)
            break;
        lblListeAgenda[n]->setText(tabRendezvous[k].Titre);
        lblListeAgenda[n]->Tag = QString::number(k);
        ++n;
    }
    pctListeAgenda->resize(pctListeAgenda->width(), n * lblAgendaTitre[0]->height() + 3);
}

void FrmPrincipal::lblListeAgenda_MouseMove(int index)
{
    if (survol[SURVOL_LISTE_AGENDA] != index)
        for (int j = 0; j <= 10; ++j)
            lblListeAgenda[j]->setBorderStyle(0);
    survol[SURVOL_LISTE_AGENDA] = index;
    lblListeAgenda[index]->setBorderStyle(1);
}

void FrmPrincipal::lblListeAgenda_MouseDown(int index, Qt::MouseButton bouton)
{
    subInitAgenda();
    imgFlechePointAgenda[iHeureListe]->setPicture(imgResFlechePointAgenda.image());
    const Controle* entree = lblListeAgenda[index];
    if ((!entree->text().isEmpty() || !entree->Tag.isEmpty()) && bouton == Qt::RightButton) {
        // The list's hour becomes the selected hour, so "add" proposes it.
        navigation().setHeure(iHeureListe);
        navigation().choisir(entree->Tag.toInt());
        subMenuRendezvous();
        frmMenu->afficher(frmMenu->rubMenu);
    }
}

void FrmPrincipal::lblListeAgenda_DblClick(int index)
{
    const Controle* entree = lblListeAgenda[index];
    if (entree->text().isEmpty() && entree->Tag.isEmpty())
        return;
    subInitAgenda();
    imgFlechePointAgenda[iHeureListe]->setPicture(imgResFlechePointAgenda.image());
    navigation().choisir(entree->Tag.toInt());
    allerA(navigation().selection());
}

void FrmPrincipal::imgHeurePlanning_MouseDown(int colonne, int heure, Qt::MouseButton bouton)
{
    subInitAgenda();
    const QString tag = imgHeurePlanning[colonne][heure]->Tag;
    iDecalageJour = static_cast<int>(std::lround(fctChamp(tag, 1, QStringLiteral("/")).toDouble()));
    navigation().setHeure(static_cast<int>(std::lround(fctChamp(tag, 2, QStringLiteral("/")).toDouble())));
    if (bouton == Qt::RightButton)
        frmMenu->afficher(frmMenu->rubMenu2);
}
