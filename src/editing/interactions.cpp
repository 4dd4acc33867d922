// The user's picks in the week strip, calendar, agenda rows and planning.
#include "editing/interactions.h"

#include "agenda/jour_selectionne.h"
#include "agenda/navigation.h"
#include "agenda/vue.h"
#include "editing/aller_a.h"
#include "store/regles.h"
#include "store/state.h"
#include "store/textes.h"
#include "ui/chrome.h"
#include "ui/etat_fenetre.h"
#include "ui/frm_menu.h"
#include "ui/frm_principal.h"
#include "ui/navigation.h"
#include "widgets/calendrier_mois.h"

#include <cmath>

void imgChoixJour_Click(int index)
{
    FrmPrincipal& f = *frmPrincipal;
    f.imgChoixJour[index]->setPicture(f.imgResVide.image());
    subInitImages();
    const int w = iJourSemaine;
    // The strip index is 0-based and iJourSemaine is 1-based. With day 3 shown and index 5 picked,
    // d is 6 and the day moves by 3.
    const int d = index + 1;
    iJourSemaine = d;
    if (d != w)
        subDecalerJour(d - w, navigation().panneau() == PANNEAU_PLANNING);
    f.imgChoixJour[index]->setPicture(f.imgResChoixJour.image());
    subRafraichirVue();
    subInitAgenda();
}

void subChoixFleche(int indexeur)
{
    FrmPrincipal& f = *frmPrincipal;
    const int w = iJourSemaine;
    // Any other indexeur only redraws.
    if (indexeur == 0 || indexeur == 1) {
        // The arrows wrap within the week: from day 1 the left arrow goes to 7, and from 7 the
        // right one goes to 1, while the date still moves by one day.
        const int jour = indexeur == 0 ? (w == 1 ? 7 : w - 1) : (w == 7 ? 1 : w + 1);
        iJourSemaine = jour;
        f.imgChoixJour[jour - 1]->setPicture(f.imgResChoixJour.image());
        subDecalerJour(indexeur == 0 ? -1 : 1, false);
    }
    subInitImages();
    subRafraichirVue();
    subInitAgenda();
}

void Calendrier_DateClick()
{
    FrmPrincipal& f = *frmPrincipal;
    // The day the user picked becomes the navigation's.
    navigation().setJour(f.Calendrier->selectedDate());
    // All seven strip images are cleared before the week day is worked out again.
    for (int i = 0; i < 7; ++i)
        f.imgChoixJour[i]->setPicture(f.imgResVide.image());
    subInitAgenda();
    subJourSemaine();
    subRafraichirVue();
}

void lblInfoRendezvous_Click(int index)
{
    const int n = index + 2;
    subCacherMenus(false);
    subOuvrirMenu(n);
}

void lblAgendaTitre_MouseDown(int heure, Qt::MouseButton bouton)
{
    FrmPrincipal& f = *frmPrincipal;
    subInitAgenda();
    f.imgFlechePointAgenda[heure]->setPicture(f.imgResFlechePointAgenda.image());
    navigation().setHeure(heure);
    if (bouton == Qt::RightButton) {
        const Controle* ligne = f.lblAgendaTitre[heure];
        // A row with neither text nor tag selects slot 0, which leaves the appointment commands
        // disabled; otherwise the tag gives the slot.
        navigation().choisir((!ligne->text().isEmpty() || !ligne->Tag.isEmpty()) ? ligne->Tag.toInt() : 0);
        subMenuRendezvous();
        frmMenu->afficher(frmMenu->rubMenu);
    }
}

void imgFlecheBasAgenda_MouseMove(int heure)
{
    FrmPrincipal& f = *frmPrincipal;
    f.pctListeAgenda->show();
    f.pctListeAgenda->raise();
    f.pctListeAgenda->move(f.pctListeAgenda->x(), f.lblAgendaTitre[heure]->y() + 15);
    // The hour is kept for the later clicks on the list's lines, which do not carry it.
    f.iHeureListe = heure;
    // All 11 lines (0 to 10) are cleared first. At most 11 of the hour's appointments are shown,
    // and the rest are dropped.
    for (int j = 0; j <= 10; ++j) {
        f.lblListeAgenda[j]->clear();
        f.lblListeAgenda[j]->Tag.clear();
    }
    int n = 0;
    for (int k : fctRendezvousDeLHeure(jourSelectionne(), heure)) {
        if (n == 11)
            break;
        f.lblListeAgenda[n]->setText(tabRendezvous[k].Titre);
        f.lblListeAgenda[n]->Tag = QString::number(k);
        ++n;
    }
    // The list is as tall as its filled lines plus 3. For example, three appointments give three
    // row heights + 3.
    f.pctListeAgenda->resize(f.pctListeAgenda->width(), n * f.lblAgendaTitre[0]->height() + 3);
}

void lblListeAgenda_MouseDown(int index, Qt::MouseButton bouton)
{
    FrmPrincipal& f = *frmPrincipal;
    subInitAgenda();
    f.imgFlechePointAgenda[f.iHeureListe]->setPicture(f.imgResFlechePointAgenda.image());
    const Controle* entree = f.lblListeAgenda[index];
    // Only a right click on a filled line opens the menu; any other click only marks the hour's
    // row.
    if ((!entree->text().isEmpty() || !entree->Tag.isEmpty()) && bouton == Qt::RightButton) {
        // The list's hour becomes the selected hour, so "add" proposes it.
        navigation().setHeure(f.iHeureListe);
        navigation().choisir(entree->Tag.toInt());
        subMenuRendezvous();
        frmMenu->afficher(frmMenu->rubMenu);
    }
}

void lblListeAgenda_DblClick(int index)
{
    FrmPrincipal& f = *frmPrincipal;
    const Controle* entree = f.lblListeAgenda[index];
    // An empty line does nothing.
    if (entree->text().isEmpty() && entree->Tag.isEmpty())
        return;
    subInitAgenda();
    f.imgFlechePointAgenda[f.iHeureListe]->setPicture(f.imgResFlechePointAgenda.image());
    navigation().choisir(entree->Tag.toInt());
    allerA(navigation().selection());
}

void imgHeurePlanning_MouseDown(int colonne, int heure, Qt::MouseButton bouton)
{
    subInitAgenda();
    // The cell's tag, written by the planning's fill: "offset/hour".
    const QString tag = frmPrincipal->imgHeurePlanning[colonne][heure]->Tag;
    // The tag's first and second fields are rounded to integers, so a tag of "-2/14" selects
    // offset -2 and hour 14.
    navigation().setDecalage(static_cast<int>(std::lround(fctChamp(tag, 1, QStringLiteral("/")).toDouble())));
    navigation().setHeure(static_cast<int>(std::lround(fctChamp(tag, 2, QStringLiteral("/")).toDouble())));
    if (bouton == Qt::RightButton)
        frmMenu->afficher(frmMenu->rubMenu2);
}
