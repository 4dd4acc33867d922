/*
 * Tests the main window's chrome: hover looks, the three main panels, the entry panels, dragging,
 * sizes, colours, the about box, and each control's object name. ChromeTest starts the program and
 * shows the window, and it waits for the window to be exposed before any test runs, so that mouse
 * moves reach the widgets. Image checks compare QPixmap cache keys, so a control passes only when
 * it holds the very pixmap from its resource array. PaletteSombreTest installs a dark application
 * palette before the window is built and puts the old palette back after teardown.
 */
#include "agenda/vue.h"
#include "widgets/saisie.h"
#include "store/state.h"
#include "ui/etat_fenetre.h"
#include "ui/navigation.h"
#include "support/fenetre.h"
#include "ui/frm_apropos.h"
#include "ui/frm_principal.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QGuiApplication>
#include <QTest>

#include "widgets/saisie.h"
#include "widgets/liste_triee.h"
#include "agenda/navigation.h"

namespace {

// Fixture for tests that need the window on screen. Its SetUp runs the base fixture first, then
// the program start, then show().
class ChromeTest : public FenetreTest {
protected:
    void SetUp() override
    {
        FenetreTest::SetUp();
        demarrer();
        f().show();
        // Hover and drag checks rely on real mouse events, and those reach only a window that is
        // exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f()));
    }

    // Compares cache keys rather than pixels, so an identical copy of the image still fails;
    // setPicture must have been given the resource pixmap itself.
    bool montre(Controle* c, const QPixmap& p) { return c->picture().cacheKey() == p.cacheKey(); }
    void survoler(QWidget* w) { QTest::mouseMove(w, w->rect().center()); }
    int panneauxVisibles()
    {
        int n = 0;
        // Counts pctMenu[1] to pctMenu[3] only, so index 0 never adds to the total; the result
        // runs from 0 to 3.
        for (int i = 1; i <= 3; ++i)
            n += f().pctMenu[i]->isVisible() ? 1 : 0;
        return n;
    }
};

TEST_F(ChromeTest, HoverRuleResetsOnlyWhenTheMemberChanges)
{
    auto& b = f().imgMenuPrincipal;
    // Starts from the background, so the window is idle before the first member is hovered.
    survoler(f().pctFond);
    survoler(b[0]);
    EXPECT_TRUE(montre(b[0], f().imgResMenuPrincipal[1]));
    // Plants an over look on an action button by hand. A reset is the only thing that can remove
    // it, so this shows whether one happened.
    f().imgBAction[0]->setPicture(f().imgResBAction[1]);  // a stale over look elsewhere
    survoler(b[0]);  // same member: no reset
    EXPECT_TRUE(montre(f().imgBAction[0], f().imgResBAction[1]));
    survoler(b[1]);  // another member: the whole window goes idle first
    EXPECT_TRUE(montre(f().imgBAction[0], f().imgResBAction[0]));
    EXPECT_TRUE(montre(b[0], f().imgResMenuPrincipal[0]));
    EXPECT_TRUE(montre(b[1], f().imgResMenuPrincipal[3]));
    EXPECT_EQ(survol[3], 1);
}

// After button 2 has opened panel 3, a reset sets the close button back to idle ([1] becomes [0]).
// The button of the open panel keeps look [5], the selected weekday's button keeps its chosen
// image, and the minimise button keeps look [1].
TEST_F(ChromeTest, ResetKeepsTheCurrentPanelButtonAndTheSelectedDay)
{
    imgMenuPrincipal_Click(2);
    survoler(f().imgBFermer);
    EXPECT_TRUE(montre(f().imgBFermer, f().imgResBFermer[1]));
    survoler(f().pctMenu[3]);
    EXPECT_TRUE(montre(f().imgBFermer, f().imgResBFermer[0]));
    EXPECT_TRUE(montre(f().imgMenuPrincipal[2], f().imgResMenuPrincipal[5]));
    EXPECT_TRUE(montre(f().imgMenuPrincipal[0], f().imgResMenuPrincipal[0]));
    EXPECT_TRUE(montre(f().imgChoixJour[iJourSemaine - 1], f().imgResChoixJour.image()));
    EXPECT_TRUE(montre(f().imgMinimizer, f().imgResMinimizer[1]));
}

// Button 1 opens panel 2 and button 2 opens panel 3, and only one panel shows at a time. Clicking
// the button of the open panel again closes it, which sets the panel to 0. That click also clears
// the agenda selection and puts the hour back to 8, even after choisir(4) and setHeure(15).
TEST_F(ChromeTest, MainButtonsOpenAndCloseTheirPanels)
{
    imgMenuPrincipal_Click(1);
    EXPECT_EQ(navigation().panneau(), 2);
    EXPECT_EQ(panneauxVisibles(), 1);
    imgMenuPrincipal_Click(2);
    EXPECT_EQ(navigation().panneau(), 3);
    EXPECT_TRUE(f().pctMenu[3]->isVisible());
    EXPECT_EQ(panneauxVisibles(), 1);
    navigation().choisir(4);
    navigation().setHeure(15);
    imgMenuPrincipal_Click(2);
    EXPECT_EQ(navigation().panneau(), 0);
    EXPECT_EQ(panneauxVisibles(), 0);
    EXPECT_EQ(navigation().selection().slot, 0);  // every click clears the agenda selection
    EXPECT_EQ(navigation().heure(), 8);
}

TEST_F(ChromeTest, EntryPanelsStayInFrontAndCloseTogether)
{
    // The flag is set by hand before opening, so subFermerPanneaux has something to clear.
    panneauOuvert = true;
    subOuvrirPanneau(f().pctMenuVoirContact);
    EXPECT_EQ(f().pctMenuVoirContact->x(), 1);
    imgMenuPrincipal_Click(0);
    EXPECT_TRUE(f().pctMenuVoirContact->isVisible());
    // Whatever widget lies at (100, 200) must be the contact panel or one of its children, which
    // proves the panel is still drawn above the main panel just opened.
    QWidget* devant = f().childAt(100, 200);
    EXPECT_TRUE(devant == f().pctMenuVoirContact || f().pctMenuVoirContact->isAncestorOf(devant));
    subFermerPanneaux();
    EXPECT_FALSE(panneauOuvert);
    // After closing, all five entry panels are hidden and parked at x = 480, away from their open
    // position at x = 1.
    for (Controle* p : {f().pctMenuAjoutRV, f().pctMenuModifRV, f().pctMenuVoirRV, f().pctMenuAMContact,
                        f().pctMenuVoirContact}) {
        EXPECT_FALSE(p->isVisible());
        EXPECT_EQ(p->x(), 480);
    }
}

TEST_F(ChromeTest, DraggingTheBackgroundMovesTheWindow)
{
    // Offscreen has no window manager: the window follows the pointer itself,
    // from a press of any button until its release.
    const QPoint avant = f().pos();
    QCursor::setPos(f().mapToGlobal(QPoint(200, 300)));
    // A right-button press is used because any button starts the drag. The cursor is placed before
    // each event, since the window follows the global pointer position.
    QTest::mousePress(f().pctFond, Qt::RightButton, {}, QPoint(200, 300));
    QCursor::setPos(f().mapToGlobal(QPoint(150, 250)));
    QTest::mouseMove(f().pctFond, QPoint(150, 250));
    QTest::mouseRelease(f().pctFond, Qt::RightButton, {}, QPoint(150, 250));
    EXPECT_EQ(f().pos(), avant - QPoint(50, 50));
    // A move after the release must leave the window where it is: the drag ended at mouseRelease.
    QTest::mouseMove(f().pctFond, QPoint(100, 100));
    EXPECT_EQ(f().pos(), avant - QPoint(50, 50));
}

TEST_F(ChromeTest, SizesPlacesAndColoursAsDescribed)
{
    // The summary lines are as wide as their text, a three-digit count too.
    for (int n : {0, 1000}) {
        for (int k = 1; k <= n; ++k)
            tabRendezvous[k] = Rendezvous{"05/03/2004", "15:00", "", "x", "", 0, 0, 0};
        dernierRendezvous = n;
        subCompterRendezvous();
        for (int i = 0; i < 2; ++i) {
            Controle* l = f().lblInfoRendezvous[i];
            // Each label's width has to equal its own sizeHint after subCompterRendezvous, so the
            // label grows with its text and is never clipped.
            EXPECT_EQ(l->width(), l->sizeHint().width()) << l->text().toStdString();
            EXPECT_GE(l->width(), l->fontMetrics().horizontalAdvance(l->text()));
        }
    }
    EXPECT_TRUE(f().lblInfoRendezvous[1]->text().contains(QStringLiteral("1000")));
    EXPECT_LT(f().lblInfoRendezvous[0]->width(), 300);  // clicks right of the text miss it

    for (QWidget* liste : std::initializer_list<QWidget*>{f().lstFAjout_PrioriteRV, f().lstFModif_PrioriteRV,
                                                         f().lstFAjout_ContactRV, f().lstFModif_ContactRV})
        EXPECT_EQ(liste->height(), 15);  // 225 twips, one line
    // Both contact captions use the desktop's Highlight colour, while the date on the view panel
    // is pure red.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(f().lblFContact_Text[i]->palette().color(QPalette::WindowText),
                  QGuiApplication::palette().color(QPalette::Highlight));
    EXPECT_EQ(f().lblFVoir_Date->palette().color(QPalette::WindowText), QColor(0xFF, 0, 0));

    afficherApropos();
    // The label's design position is 4560 twips; at 15 twips per pixel that gives x = 304.
    EXPECT_EQ(frmApropos()->lblVersion->x(), 4560 / 15);
}

TEST_F(ChromeTest, AboutBoxClosesOneSecondAfterItsButton)
{
    afficherApropos();
    FrmApropos* a = frmApropos();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->lblVersion->text(), QStringLiteral("Version 1.1"));
    EXPECT_EQ(a->windowTitle(), QStringLiteral("A propos de Corvane"));
    // The click hides only the button and arms Timer_Quitter, and the box stays open. Calling
    // fire() stands in for the timer's tick, and only then does the box close.
    a->imgQuitter_Click();
    EXPECT_FALSE(a->imgQuitter->isVisible());
    EXPECT_TRUE(a->isVisible());
    EXPECT_TRUE(a->Timer_Quitter->enabled());
    a->Timer_Quitter->fire();
    EXPECT_FALSE(a->isVisible());
}

} // namespace

namespace {

// A dark desktop palette: the skinned window's fields stay readable.
class PaletteSombreTest : public FenetreTest {
protected:
    // The desktop's palette is there before the window is built.
    void SetUp() override
    {
        // Keeps the application palette so TearDown can put it back, because setPalette affects
        // the whole application and every later test.
        ancienne = QApplication::palette();
        QPalette sombre;
        for (auto role : {QPalette::Window, QPalette::Base, QPalette::Button, QPalette::AlternateBase})
            sombre.setColor(role, QColor(0x30, 0x30, 0x30));
        for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            sombre.setColor(role, QColor(0xe0, 0xe0, 0xe0));
        QApplication::setPalette(sombre);
        // The base SetUp runs after the dark palette is in place, so every widget it creates takes
        // that palette.
        FenetreTest::SetUp();
    }
    void TearDown() override
    {
        FenetreTest::TearDown();
        // The palette is restored only after the base teardown, so widgets being destroyed still
        // see the palette they were built with.
        QApplication::setPalette(ancienne);
    }
    static bool lisible(const QWidget* w)
    {
        const QPalette& p = w->palette();
        // A field counts as readable when its Text and Base lightness differ by more than 100 on
        // the 0 to 255 scale. Dark text on the dark 0x30 base, for example, fails this check.
        return std::abs(p.color(QPalette::Text).lightness() - p.color(QPalette::Base).lightness()) > 100;
    }
    QPalette ancienne;
};

TEST_F(PaletteSombreTest, DateAndTimePickersKeepDarkTextOnLightFields)
{
    demarrer();
    f().construireSaisie();
    for (QWidget* w : std::initializer_list<QWidget*>{f().dtpFAjout_Date, f().dtpFAjout_Heure1,
                                                     f().dtpFModif_Heure2, f().lstFContact}) {
        SCOPED_TRACE(w->accessibleName().toStdString());
        EXPECT_TRUE(lisible(w));
        // Text lightness below 128 means the text stays dark, so the field's base must be light
        // for lisible to pass.
        EXPECT_LT(w->palette().color(QPalette::Text).lightness(), 128);
    }
    // The date picker's popup calendar is checked as well, because it is a separate widget with
    // its own palette.
    EXPECT_TRUE(lisible(f().dtpFAjout_Date->calendarWidget()));
}

// Every control is found by its design name, array members by name(index).
TEST_F(ChromeTest, ControlsCarryTheirDesignNames)
{
    // The entry controls exist only after construireSaisie, and the name lookup needs them.
    f().construireSaisie();
    const struct {
        const char* nom;
        QWidget* controle;
    } cas[] = {
        {"lblNbContact", f().lblNbContact},
        {"lstFContact", f().lstFContact},
        {"lblAgendaTitre(23)", f().lblAgendaTitre[23]},
        {"imgBAction(7)", f().imgBAction[7]},
        {"imgHeurePlanning3(12)", f().imgHeurePlanning[3][12]},
        {"txtFContact_Text(12)", f().txtFContact_Text[12]},
        {"dtpFModif_Date", f().dtpFModif_Date},
        {"lblFVoir_Contact", f().lblFVoir_Contact},
    };
    // findChild searches by object name. A two-dimensional member such as imgHeurePlanning[3][12]
    // carries the name "imgHeurePlanning3(12)", with the first index joined to the name and the
    // second in parentheses.
    for (const auto& c : cas)
        EXPECT_EQ(f().findChild<QWidget*>(QString::fromLatin1(c.nom)), c.controle) << c.nom;
}

} // namespace
