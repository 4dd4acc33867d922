// Keyboard use of the main window: Tab order, the keys of the agenda, the
// planning, the contacts list and the entry panels, and the window's keys.
#include "app/clavier.h"
#include "editing/aller_a.h"
#include "editing/interactions.h"

#include "app/recherche_fenetre.h"
#include "ui/panneau_recherche.h"

#include "agenda/vue.h"
#include "editing/operations_rv.h"
#include "editing/panneaux_rv.h"
#include "widgets/calendrier_mois.h"
#include "widgets/fenetres.h"
#include "widgets/liste_triee.h"
#include "platform/services.h"
#include "editing/commandes.h"
#include "ui/etat_fenetre.h"
#include "ui/navigation.h"
#include "tray/commandes.h"
#include "ui/frm_menu.h"
#include "ui/frm_principal.h"
#include "ui/numeros.h"
#include "agenda/navigation.h"
#include "editing/barre_actions.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>

#include <algorithm>

namespace {

// An entry panel and the buttons that Return and Escape click on it. On the two viewing panels,
// both are the same button.
struct Panneau {
    Controle* panneau;
    Controle* valider;
    Controle* annuler;
};

// Built again from the main window on each call, so frmPrincipal must exist.
std::array<Panneau, 5> panneauxSaisie()
{
    FrmPrincipal& f = *frmPrincipal;
    return {{{f.pctMenuAjoutRV, f.imgFAjout_Bajouter, f.imgFAjout_BAnnuler},
             {f.pctMenuModifRV, f.imgFModif_Bvalider, f.imgFModif_BAnnuler},
             {f.pctMenuAMContact, f.imgFAM_Bvalider, f.imgFAM_BAnnuler},
             {f.pctMenuVoirRV, f.imgFVoir_Bvalider, f.imgFVoir_Bvalider},
             {f.pctMenuVoirContact, f.imgFCVoir_Bvalider, f.imgFCVoir_Bvalider}}};
}

// The entry panel in front, if one is open.
const Panneau* panneauOuvertDevant()
{
    // Static so that the pointer returned stays valid after return. Each call overwrites it, so an
    // earlier pointer sees the new values.
    static std::array<Panneau, 5> panneaux;
    panneaux = panneauxSaisie();
    const QObjectList enfants = frmPrincipal->children();
    // Children are walked from last to first, which is topmost first in Qt's stacking order. So
    // the first shown panel met is the one in front.
    for (auto it = enfants.rbegin(); it != enfants.rend(); ++it)
        for (const Panneau& p : panneaux)
            if (*it == p.panneau && !p.panneau->isHidden())
                return &p;
    return nullptr;
}

// The widget the mouse would reach at a point of w (w's coordinates).
QWidget* dessus(QWidget* w, const QPoint& point)
{
    const QObjectList enfants = w->children();
    // Topmost first again. Windows, hidden widgets and mouse-transparent ones such as the focus
    // frame are passed over.
    for (auto it = enfants.rbegin(); it != enfants.rend(); ++it) {
        auto* c = qobject_cast<QWidget*>(*it);
        if (!c || c->isWindow() || c->isHidden() || c->testAttribute(Qt::WA_TransparentForMouseEvents))
            continue;
        if (c->geometry().contains(point))
            return dessus(c, point - c->pos());
    }
    return w;
}

// Shown, enabled and not covered by a panel: what a mouse could click.
bool atteignable(QWidget* w)
{
    QWidget* fenetre = frmPrincipal;
    if (!w->isVisibleTo(fenetre) || !w->isEnabled())
        return false;
    const QPoint centre = w->mapTo(fenetre, w->rect().center());
    // A centre outside the window, for example on a control scrolled away, counts as unreachable.
    if (!fenetre->rect().contains(centre))
        return false;
    QWidget* haut = dessus(fenetre, centre);
    // The widget, or one of its own children, must be what lies on top at its centre. A panel over
    // it makes it unreachable.
    return haut == w || w->isAncestorOf(haut);
}

// Controls made of parts: Tab stops at the whole, never at a part.
bool compose(const QWidget* w)
{
    return qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QComboBox*>(w)
           || qobject_cast<const QCalendarWidget*>(w) || qobject_cast<const QAbstractScrollArea*>(w);
}

bool partieDeCompose(const QWidget* w)
{
    // Climbs only up to the main window. A field inside a spin box, for example, is a part.
    for (const QWidget* a = w->parentWidget(); a && a != frmPrincipal; a = a->parentWidget())
        if (compose(a))
            return true;
    return false;
}

// Set by choisirCellule, so Tab and rendreFocus come back to the column last chosen.
int colonneCourante = 0;  // planning cell with the focus; 0 = the selected weekday

int heureCourante()
{
    // Clamped so that it can always index the 24 rows.
    return std::clamp(navigation().heure(), 0, 23);
}

int colonneFocus()
{
    if (colonneCourante >= 1 && colonneCourante <= 7)
        return colonneCourante;
    // Falls back to the selected weekday, then to the first column.
    return iJourSemaine >= 1 && iJourSemaine <= 7 ? iJourSemaine : 1;
}

// Agenda rows and planning cells are one Tab stop each: the selected one.
bool arretRoulant(QWidget* w)
{
    FrmPrincipal& f = *frmPrincipal;
    // Only one row, the current hour's, and one cell, at the focus column and current hour, pass.
    // Every other widget passes.
    for (int h = 0; h <= 23; ++h) {
        if (w == f.lblAgendaTitre[h])
            return h == heureCourante();
        for (int col = 1; col <= 7; ++col)
            if (w == f.imgHeurePlanning[col][h])
                return col == colonneFocus() && h == heureCourante();
    }
    return true;
}

int ligneDe(QWidget* w)
{
    for (int h = 0; h <= 23; ++h)
        if (w == frmPrincipal->lblAgendaTitre[h])
            return h;
    // -1 means the widget is not an agenda row. Callers test for it.
    return -1;
}

// An entry of the list of the other appointments at one hour.
int entreeDe(QWidget* w)
{
    for (int j = 0; j <= 10; ++j)
        if (w == frmPrincipal->lblListeAgenda[j])
            return j;
    return -1;
}

std::pair<int, int> celluleDe(QWidget* w)
{
    for (int h = 0; h <= 23; ++h)
        for (int col = 1; col <= 7; ++col)
            if (w == frmPrincipal->imgHeurePlanning[col][h])
                return {col, h};
    // An hour of -1 means the widget is not a planning cell.
    return {0, -1};
}

QPoint sous(QWidget* w)
{
    // A third of the way across the widget's bottom edge, in screen coordinates, where its menus
    // open.
    return w->mapToGlobal(QPoint(w->width() / 3, w->height()));
}

// --- The agenda -----------------------------------------------------------

int rvDeLigne(int h)
{
    const Controle* l = frmPrincipal->lblAgendaTitre[h];
    // A row with neither text nor Tag gives 0. A Tag that is not a number also gives 0 through
    // toInt.
    return !l->text().isEmpty() || !l->Tag.isEmpty() ? l->Tag.toInt() : 0;
}

void choisirLigne(int h)
{
    // Clamped, so Up on hour 0 or Down on hour 23 stays put. The row is selected as a click would
    // select it, then takes the focus.
    h = std::clamp(h, 0, 23);
    lblAgendaTitre_MouseDown(h, Qt::LeftButton);
    frmPrincipal->lblAgendaTitre[h]->setFocus(Qt::OtherFocusReason);
}

bool toucheAgenda(int h, QKeyEvent* k)
{
    FrmPrincipal& f = *frmPrincipal;
    const bool ctrl = k->modifiers() & Qt::ControlModifier;
    const bool menu = k->key() == Qt::Key_Menu || (k->key() == Qt::Key_F10 && (k->modifiers() & Qt::ShiftModifier));
    // Alt+Down opens the list of the other appointments at this hour, as the
    // row's arrow does under the mouse.
    if (k->key() == Qt::Key_Down && (k->modifiers() & Qt::AltModifier)) {
        // Only when the row's arrow is shown. The key is used up even when it is not.
        if (f.imgFlecheBasAgenda[h]->isVisible()) {
            imgFlecheBasAgenda_MouseMove(h);
            f.lblListeAgenda[0]->setFocus(Qt::OtherFocusReason);
        }
        return true;
    }
    switch (k->key()) {
    case Qt::Key_Up: choisirLigne(h - 1); return true;
    case Qt::Key_Down: choisirLigne(h + 1); return true;
    case Qt::Key_Left:
    case Qt::Key_PageUp:
        // Left and Right go through subChoixFleche with the first or second arrow. The same hour
        // is then chosen again, so the focus stays on the row.
        subChoixFleche(0);
        choisirLigne(h);
        return true;
    case Qt::Key_Right:
    case Qt::Key_PageDown:
        subChoixFleche(1);
        choisirLigne(h);
        return true;
    case Qt::Key_Home:
        // Today is selected, then the calendar's click handler runs as if it had been clicked.
        setJourSelectionne(platform::maintenant().date());
        Calendrier_DateClick();
        choisirLigne(h);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The row's appointment, or 0, is chosen before the command runs on it.
        navigation().choisir(rvDeLigne(h));
        declencher(Commande::VoirRV);
        return true;
    case Qt::Key_Delete: {
        navigation().choisir(rvDeLigne(h));
        declencher(Commande::SupprimerRV);
        // Chosen again so that the focus lands back on the row after the deletion.
        choisirLigne(h);
        return true;
    }
    case Qt::Key_Insert:
        // Insert and Ctrl+N add an appointment at the row's hour.
        navigation().setHeure(h);
        declencher(Commande::AjouterRV);
        return true;
    default:
        break;
    }
    if (ctrl && k->key() == Qt::Key_N) {
        navigation().setHeure(h);
        declencher(Commande::AjouterRV);
        return true;
    }
    if (menu) {
        // Selects the row as a click does, chooses its appointment and builds the menu, then shows
        // it under the row.
        lblAgendaTitre_MouseDown(h, Qt::LeftButton);
        navigation().choisir(rvDeLigne(h));
        subMenuRendezvous();
        platform::fenetres().afficherMenu(frmMenu->rubMenu, sous(f.lblAgendaTitre[h]));
        return true;
    }
    // Any other key goes on to the row itself.
    return false;
}

void fermerListe()
{
    frmPrincipal->pctListeAgenda->hide();
    // Back to the hour the list was opened for.
    choisirLigne(frmPrincipal->iHeureListe);
}

bool toucheListe(int j, QKeyEvent* k)
{
    FrmPrincipal& f = *frmPrincipal;
    // An entry index within 0 to 10 whose Tag is set.
    const auto occupee = [&f](int i) { return i >= 0 && i <= 10 && !f.lblListeAgenda[i]->Tag.isEmpty(); };
    const bool menu = k->key() == Qt::Key_Menu || (k->key() == Qt::Key_F10 && (k->modifiers() & Qt::ShiftModifier));
    switch (k->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down: {
        const int i = j + (k->key() == Qt::Key_Up ? -1 : 1);
        // Moves only to a filled neighbour. At either end the key is still used up.
        if (occupee(i))
            f.lblListeAgenda[i]->setFocus(Qt::OtherFocusReason);
        return true;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
        fermerListe();  // the panel's Escape comes back to the hour's row
        lblListeAgenda_DblClick(j);
        return true;
    case Qt::Key_Delete: {
        // The entry's Tag is the appointment that is deleted.
        navigation().choisir(f.lblListeAgenda[j]->Tag.toInt());
        declencher(Commande::SupprimerRV);
        fermerListe();
        return true;
    }
    case Qt::Key_Escape:
        fermerListe();
        return true;
    default:
        break;
    }
    if (menu) {
        // The hour is set to the list's hour before the entry's appointment is chosen, so the menu
        // acts on that hour.
        navigation().setHeure(f.iHeureListe);
        navigation().choisir(f.lblListeAgenda[j]->Tag.toInt());
        subMenuRendezvous();
        platform::fenetres().afficherMenu(frmMenu->rubMenu, sous(f.lblListeAgenda[j]));
        return true;
    }
    return false;
}

// --- The planning ---------------------------------------------------------

void choisirCellule(int col, int h)
{
    col = std::clamp(col, 1, 7);
    h = std::clamp(h, 0, 23);
    // Kept so that Tab and rendreFocus return to this column.
    colonneCourante = col;
    imgHeurePlanning_MouseDown(col, h, Qt::LeftButton);
    navigation().setHeure(h);
    frmPrincipal->imgHeurePlanning[col][h]->setFocus(Qt::OtherFocusReason);
}

bool touchePlanning(int col, int h, QKeyEvent* k)
{
    const bool menu = k->key() == Qt::Key_Menu || (k->key() == Qt::Key_F10 && (k->modifiers() & Qt::ShiftModifier));
    switch (k->key()) {
    case Qt::Key_Up: choisirCellule(col, h - 1); return true;
    case Qt::Key_Down: choisirCellule(col, h + 1); return true;
    case Qt::Key_Left: choisirCellule(col - 1, h); return true;
    case Qt::Key_Right: choisirCellule(col + 1, h); return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        imgHeurePlanning_MouseDown(col, h, Qt::LeftButton);
        declencher(Commande::VoirJourPlanning);
        // If viewing the day brought the agenda into view, its row at the same hour takes the
        // focus.
        if (navigation().panneau() == 2)
            choisirLigne(h);
        return true;
    case Qt::Key_Insert:
        // The cell is selected first, so the command adds at its day and hour.
        imgHeurePlanning_MouseDown(col, h, Qt::LeftButton);
        declencher(Commande::AjouterRVPlanning);
        return true;
    default:
        break;
    }
    if ((k->modifiers() & Qt::ControlModifier) && k->key() == Qt::Key_N) {
        imgHeurePlanning_MouseDown(col, h, Qt::LeftButton);
        declencher(Commande::AjouterRVPlanning);
        return true;
    }
    if (menu) {
        imgHeurePlanning_MouseDown(col, h, Qt::LeftButton);
        platform::fenetres().afficherMenu(frmMenu->rubMenu2, sous(frmPrincipal->imgHeurePlanning[col][h]));
        return true;
    }
    return false;
}

// --- The contacts list ----------------------------------------------------

bool toucheContacts(QKeyEvent* k)
{
    FrmPrincipal& f = *frmPrincipal;
    const bool menu = k->key() == Qt::Key_Menu || (k->key() == Qt::Key_F10 && (k->modifiers() & Qt::ShiftModifier));
    switch (k->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        declencher(Commande::VoirContact);
        return true;
    case Qt::Key_Delete:
        declencher(Commande::SupprimerContact);
        // The focus is put back on the list after the command.
        f.lstFContact->setFocus(Qt::OtherFocusReason);
        return true;
    case Qt::Key_Insert:
        declencher(Commande::AjouterContact);
        return true;
    default:
        break;
    }
    if ((k->modifiers() & Qt::ControlModifier) && k->key() == Qt::Key_N) {
        declencher(Commande::AjouterContact);
        return true;
    }
    if (menu) {
        // A menu opens only with a contact chosen, under the current item's area or the list. With
        // no contacts at all, the second menu opens. Otherwise the key is used up with no menu.
        if (navigation().contact() != 0)
            platform::fenetres().afficherMenu(frmMenu->rubMenu3, sous(f.lstFContact->currentItem()
                                                                          ? f.lstFContact->viewport()
                                                                          : f.lstFContact));
        else if (nbContacts == 0)
            platform::fenetres().afficherMenu(frmMenu->rubMenu3b, sous(f.lstFContact));
        return true;
    }
    return false;
}

// --- The whole window -----------------------------------------------------

class Clavier : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* objet, QEvent* e) override
    {
        // The filter sits on the whole application, so it keeps key presses only, and only for
        // widgets of the main window.
        if (e->type() != QEvent::KeyPress || !frmPrincipal)
            return false;
        auto* w = qobject_cast<QWidget*>(objet);
        if (!w || w->window() != frmPrincipal)
            return false;
        // Once per key press: at its first receiver, not again as it goes up.
        QWidget* focus = QApplication::focusWidget();
        // The focus widget, or the window when nothing has the focus. Returning true stops the key
        // there.
        if (focus ? w != focus : w != frmPrincipal)
            return false;
        return touche(focus, static_cast<QKeyEvent*>(e));
    }

private:
    static bool touche(QWidget* focus, QKeyEvent* k)
    {
        FrmPrincipal& f = *frmPrincipal;
        // The keypad flag is dropped so that keypad keys match the plain-modifier tests below.
        const Qt::KeyboardModifiers mods = k->modifiers() & ~Qt::KeypadModifier;
        if (PanneauRecherche* r = panneauRecherche(); r && r->isVisible() && focus && r->isAncestorOf(focus))
            return toucheRecherche(*r, focus, k, mods);
        if (k->key() == Qt::Key_F && mods == Qt::ControlModifier) {
            subOuvrirRecherche();
            return true;
        }
        // Replaces Qt's own Tab order with fctOrdreFocus's.
        if ((k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab)
            && !(mods & (Qt::ControlModifier | Qt::AltModifier))) {
            suivant(focus, k->key() == Qt::Key_Tab && !(mods & Qt::ShiftModifier));
            return true;
        }
        if (k->key() == Qt::Key_Q && mods == Qt::ControlModifier) {
            f.imgBFermer_Click();
            return true;
        }
        const Panneau* panneau = panneauOuvertDevant();
        // List entries are handled only when no entry panel is in front.
        if (const int j = focus && !panneau ? entreeDe(focus) : -1; j >= 0)
            return toucheListe(j, k);
        if (k->key() == Qt::Key_Escape && mods == Qt::NoModifier) {
            // Escape closes the first of these that applies: search, the front panel's cancel, the
            // calendar, then the window is minimised.
            if (PanneauRecherche* r = panneauRecherche(); r && r->isVisible())
                r->fermer();
            else if (panneau)
                emit panneau->annuler->click();
            else if (f.Calendrier->isVisible())
                f.subAfficherCalendrier(false);
            else
                f.imgMinimizer_Click();
            return true;
        }
        if (panneau) {
            // Return validates, except where it has a meaning of its own: a
            // new line in the description, a click on a focused button.
            const bool retour = (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && mods == Qt::NoModifier;
            auto* controle = qobject_cast<Controle*>(focus);
            if (retour && !qobject_cast<QPlainTextEdit*>(focus) && !(controle && controle->activable())) {
                emit panneau->valider->click();
                return true;
            }
            // Any other key in a panel goes to the focused control.
            return false;
        }
        if (!focus)
            return false;
        // Rows, cells and the contacts list each get their own keys.
        if (const int h = ligneDe(focus); h >= 0)
            return toucheAgenda(h, k);
        if (const auto [col, h] = celluleDe(focus); h >= 0)
            return touchePlanning(col, h, k);
        if (focus == f.lstFContact)
            return toucheContacts(k);
        return false;
    }

    // In the search panel its own keys act (Return, Escape, the arrows);
    // Tab goes between the field and the list, and Ctrl+Q still quits.
    static bool toucheRecherche(PanneauRecherche& r, QWidget* focus, QKeyEvent* k, Qt::KeyboardModifiers mods)
    {
        if ((k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) && !(mods & (Qt::ControlModifier | Qt::AltModifier))) {
            // Tab and Shift+Tab both swap between the field and the list. Only the focus reason
            // differs.
            QWidget* autre = focus == static_cast<QWidget*>(r.champ()) ? static_cast<QWidget*>(r.liste()) : r.champ();
            autre->setFocus(k->key() == Qt::Key_Tab && !(mods & Qt::ShiftModifier) ? Qt::TabFocusReason
                                                                                   : Qt::BacktabFocusReason);
            return true;
        }
        if (k->key() == Qt::Key_Q && mods == Qt::ControlModifier) {
            frmPrincipal->imgBFermer_Click();
            return true;
        }
        return false;
    }

    static void suivant(QWidget* focus, bool avant)
    {
        const QList<QWidget*> ordre = fctOrdreFocus();
        if (ordre.isEmpty())
            return;
        int i = -1;
        for (int k = 0; k < ordre.size(); ++k)
            if (focus && (ordre[k] == focus || ordre[k]->isAncestorOf(focus) || ordre[k]->focusProxy() == focus))
                i = k;
        const int n = static_cast<int>(ordre.size());
        // Wraps around. With n = 5, forward from 4 gives 0 and back from 0 gives (0 + 4) % 5 = 4.
        // With no match, forward starts at 0 and back at 4.
        const int j = i < 0 ? (avant ? 0 : n - 1) : (i + (avant ? 1 : n - 1)) % n;
        ordre[j]->setFocus(avant ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    }
};

// A QPointer, so installerClavier sees an existing filter, and it becomes null if the filter is
// destroyed.
QPointer<Clavier> clavier;

// The focus mark of the fields, lists and pickers, whose own style draws
// none or a faint one: a teal frame around the control with the focus. The
// skin's own controls draw theirs themselves.
class CadreFocus : public QWidget {
public:
    explicit CadreFocus(QWidget* parent) : QWidget(parent)
    {
        // The frame never takes clicks or the focus, and it stays hidden until the focus moves.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        hide();
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* maintenant) { suivre(maintenant); });
    }

protected:
    void paintEvent(QPaintEvent*) override { platform::dessinerMarqueFocus(this); }

private:
    void suivre(QWidget* w)
    {
        // Hidden when the focus leaves the window, goes nowhere, or goes to a Controle.
        if (!w || w->window() != parentWidget() || qobject_cast<Controle*>(w)) {
            hide();
            return;
        }
        // The loop runs to the top, so the outermost composite wins and the frame goes around the
        // whole control.
        for (QWidget* a = w->parentWidget(); a && a != parentWidget(); a = a->parentWidget())
            if (compose(a))
                w = a;
        // Two pixels out on each side: a 100×20 control at (10,10) gets a 104×24 frame at (8,8).
        setGeometry(QRect(w->mapTo(parentWidget(), QPoint(0, 0)), w->size()).adjusted(-2, -2, 2, 2));
        show();
        // Raised so that the frame is drawn above its siblings.
        raise();
    }
};
// Where the focus was when an entry panel opened over the main panels.
QPointer<QWidget> focusAvantPanneau;

bool dansUnPanneau(const QWidget* w)
{
    // Any entry panel counts, whether shown or not.
    for (const Panneau& p : panneauxSaisie())
        if (p.panneau == w || p.panneau->isAncestorOf(w))
            return true;
    return false;
}

} // namespace

QList<QWidget*> fctOrdreFocus(QWidget* dans)
{
    QList<QWidget*> ordre;
    if (!frmPrincipal)
        return ordre;
    QWidget* racine = dans ? dans : frmPrincipal;
    for (QWidget* w : racine->findChildren<QWidget*>()) {
        // A stop must take Tab focus, not be a window or a part of a composite, be the selected
        // row or cell if it is one, and be reachable.
        if (!(w->focusPolicy() & Qt::TabFocus) || w->isWindow() || partieDeCompose(w) || !arretRoulant(w)
            || !atteignable(w))
            continue;
        ordre << w;
    }
    // Reading order: by lines of 8 pixels, then left to right.
    std::stable_sort(ordre.begin(), ordre.end(), [](QWidget* a, QWidget* b) {
        const QPoint pa = a->mapTo(frmPrincipal, QPoint(0, 0));
        const QPoint pb = b->mapTo(frmPrincipal, QPoint(0, 0));
        return std::pair(pa.y() / 8, pa.x()) < std::pair(pb.y() / 8, pb.x());
    });
    return ordre;
}

void focaliserPanneau(QWidget* panneau)
{
    QWidget* avant = QApplication::focusWidget();
    // Remembered only from outside the panels, so moving from one panel to another keeps the place
    // in the main panels.
    if (avant && avant->window() == frmPrincipal && !dansUnPanneau(avant))
        focusAvantPanneau = avant;
    const QList<QWidget*> ordre = fctOrdreFocus(panneau);
    if (!ordre.isEmpty())
        ordre.front()->setFocus(Qt::OtherFocusReason);
}

void rendreFocus()
{
    // Nothing is done while a panel is still in front.
    if (!frmPrincipal || panneauOuvertDevant())
        return;
    FrmPrincipal& f = *frmPrincipal;
    // Back where it was: the same row (selected again), cell or control.
    if (QWidget* avant = focusAvantPanneau.data(); avant && atteignable(avant)) {
        focusAvantPanneau = nullptr;
        // A row or cell is selected again through its own chooser, so the selection matches the
        // focus.
        if (const int h = ligneDe(avant); h >= 0)
            choisirLigne(h);
        else if (const auto [col, h2] = celluleDe(avant); h2 >= 0)
            choisirCellule(col, h2);
        else
            avant->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Cleared even when the old widget is no longer reachable.
    focusAvantPanneau = nullptr;
    QWidget* cible = nullptr;
    // The panel in view picks the target: 1 is the contacts list, 2 the agenda row at the current
    // hour, 3 the current planning cell.
    if (navigation().panneau() == 1)
        cible = f.lstFContact;
    else if (navigation().panneau() == 2)
        cible = f.lblAgendaTitre[heureCourante()];
    else if (navigation().panneau() == 3)
        cible = f.imgHeurePlanning[colonneFocus()][heureCourante()];
    if (cible && atteignable(cible)) {
        cible->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Last resort: the window's first Tab stop.
    const QList<QWidget*> ordre = fctOrdreFocus();
    if (!ordre.isEmpty())
        ordre.front()->setFocus(Qt::OtherFocusReason);
}

void installerClavier()
{
    // Installed only once, and only once the window exists.
    if (clavier || !frmPrincipal)
        return;
    FrmPrincipal& f = *frmPrincipal;
    clavier = new Clavier(&f);
    // An application-wide filter sees each key press before the widget that would receive it.
    qApp->installEventFilter(clavier);
    // The window itself never takes the focus, so the focus always sits on one of its controls.
    f.setFocusPolicy(Qt::NoFocus);

    QList<Controle*> boutons{f.imgMinimizer, f.imgBFermer, f.lblMenuCalendrier};
    for (int i = 0; i < 3; ++i)
        boutons << f.imgMenuPrincipal[i];
    for (int i = 0; i < 7; ++i)
        boutons << f.imgChoixJour[i];
    for (int i = 0; i < 2; ++i)
        boutons << f.imgChoixFleche[i] << f.lblInfoRendezvous[i];
    for (int i = 0; i < 8; ++i)
        boutons << f.imgBAction[i];
    for (const Panneau& p : panneauxSaisie())
        boutons << p.valider << p.annuler;
    for (Controle* b : boutons)
        b->setActivable(true);
    // The fields' selection takes the skin's teal; their focus gets the frame.
    for (const Panneau& p : panneauxSaisie())
        platform::colorer(p.panneau, QPalette::Highlight, QColor(0x2f, 0x7f, 0x86));
    // Parented to the window, which owns it.
    new CadreFocus(&f);

    for (int j = 0; j <= 10; ++j)
        f.lblListeAgenda[j]->setFocusPolicy(Qt::StrongFocus);
    for (int h = 0; h <= 23; ++h) {
        f.lblAgendaTitre[h]->setFocusPolicy(Qt::StrongFocus);
        // A double click on a row views its appointment, as Return does.
        QObject::connect(f.lblAgendaTitre[h], &Controle::dblClick, clavier, [h] {
            navigation().choisir(rvDeLigne(h));
            declencher(Commande::VoirRV);
        });
        for (int col = 1; col <= 7; ++col)
            f.imgHeurePlanning[col][h]->setFocusPolicy(Qt::StrongFocus);
    }
    QObject::connect(f.lstFContact, &QListWidget::itemDoubleClicked, clavier,
                     [] { declencher(Commande::VoirContact); });
    for (auto* zone : f.findChildren<QPlainTextEdit*>())
        zone->setTabChangesFocus(true);
    // The panels say when they open and close; the focus follows them.
    QObject::connect(&f, &FrmPrincipal::panneauMontre, clavier, [](QWidget* p) { focaliserPanneau(p); });
    QObject::connect(&f, &FrmPrincipal::panneauxFermes, clavier, [] { rendreFocus(); });
}
