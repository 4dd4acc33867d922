/*
 * Drives the real window from the keyboard: Tab order, the accessibility focus, and the keys of
 * the agenda, the planning, the contacts list, the calendar, the entry panels and quitting. Each
 * test starts from a fresh database with three contacts and three appointments on 05/03/2004: two
 * fall in the 9 o'clock row and one at 10:00. Keys go through touche and text through taper, both
 * to the focused widget. Focus order comes from fctOrdreFocus, optionally limited to one panel.
 * Tests also check the records the dialogs and menus leave behind: messages, menusAffiches and the
 * reponses queue.
 */
#include "agenda/navigation.h"
#include "agenda/vue.h"
#include "widgets/calendrier_mois.h"
#include "widgets/liste_triee.h"
#include "widgets/saisie.h"
#include "store/state.h"
#include "ui/etat_fenetre.h"
#include "ui/navigation.h"
#include "support/fenetre.h"
#include "app/clavier.h"
#include "editing/barre_actions.h"
#include "editing/interactions.h"
#include "ui/frm_menu.h"
#include "ui/numeros.h"
#include "ui/frm_principal.h"

#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <functional>

namespace {

// The real window, driven by key presses sent where the keyboard sends
// them: to the control with the focus.
class ClavierTest : public FenetreTest {
protected:
    // The database file is deleted before creerBase, so rows from an earlier test cannot mix with
    // the ones inserted here.
    void SetUp() override
    {
        FenetreTest::SetUp();
        QFile::remove(cheminBase());
        creerBase();
        sql("INSERT INTO contact (Nom, Prenom) VALUES ('Martin', 'Paul'), ('Durand', 'Léa'), ('Bernard', 'Zoé')");
        sql("INSERT INTO rendezvous (Date, Heure_debut, Heure_fin, Titre, Priorite) VALUES"
            " ('05/03/2004', '09:00', '10:00', 'Dentiste', 2), ('05/03/2004', '10:00', '11:00', 'Garage', 0),"
            " ('05/03/2004', '09:30', '09:45', 'Banque', 0)");
        demarrer();
        f().show();
        // Key events are delivered to the focus widget, and only an active window has one.
        QApplication::setActiveWindow(&f());
    }
    // Uses the accessible name rather than the object name, because allerA looks controls up by
    // their visible label. Returns an empty string when nothing has focus.
    QString nomFocus() const
    {
        QWidget* w = QApplication::focusWidget();
        return w ? w->accessibleName() : QString();
    }
    // Tabs until the control named so has the focus.
    bool allerA(const QString& nom)
    {
        // Gives up after 80 Tabs and returns false, so a control that Tab never reaches fails the
        // test instead of looping forever.
        for (int i = 0; i < 80; ++i) {
            if (nomFocus() == nom)
                return true;
            touche(Qt::Key_Tab);
        }
        return false;
    }
};

TEST_F(ClavierTest, TabFollowsReadingOrderOverWhatTheMouseReaches)
{
    // Clears the focus so the first Tab of the round lands on the first stop, not on the stop
    // after a focused one.
    if (QWidget* w = QApplication::focusWidget())
        w->clearFocus();
    const QList<QWidget*> accueil = fctOrdreFocus();
    ASSERT_GE(accueil.size(), 15);
    // The order starts with the two title-bar buttons, minimise then close, and ends with the
    // three main buttons.
    EXPECT_EQ(accueil.mid(0, 2), (QList<QWidget*>{f().imgMinimizer, f().imgBFermer}));
    EXPECT_EQ(accueil.mid(accueil.size() - 3),
              (QList<QWidget*>{f().imgMenuPrincipal[0], f().imgMenuPrincipal[1], f().imgMenuPrincipal[2]}));
    for (QWidget* w : {static_cast<QWidget*>(f().imgChoixJour[0]), static_cast<QWidget*>(f().imgChoixFleche[1]),
                       static_cast<QWidget*>(f().lblInfoRendezvous[0])})
        EXPECT_TRUE(accueil.contains(w));
    // A full round of Tab visits each stop once, Shift+Tab goes back.
    QList<QWidget*> vus;
    // Tabbing as many times as there are stops visits each stop once, in the order fctOrdreFocus
    // reports. After that, Shift+Tab from the last stop lands on the one before it.
    for (int i = 0; i < accueil.size(); ++i) {
        touche(Qt::Key_Tab);
        vus << QApplication::focusWidget();
    }
    EXPECT_EQ(vus, accueil);
    touche(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), accueil[accueil.size() - 2]);

    // The contacts panel covers the day strip: Tab no longer stops there.
    ASSERT_TRUE(allerA("Mes Contacts"));
    // Space activates the focused "Mes Contacts" button, which opens panel 1. The focus order is
    // then computed again for that state.
    touche(Qt::Key_Space);
    EXPECT_EQ(navigation().panneau(), 1);
    const QList<QWidget*> contacts = fctOrdreFocus();
    EXPECT_FALSE(contacts.contains(f().imgChoixJour[0]));
    EXPECT_TRUE(contacts.contains(f().lstFContact));
    EXPECT_TRUE(contacts.contains(f().imgBAction[4]));
}

// What a screen reader asks the window when the focus moves: its focused
// child, with a name and a focused state.
TEST_F(ClavierTest, TheFocusedControlIsWhatTheAccessibilityTreeReports)
{
    // The window's accessible interface is what a screen reader asks for its focused child.
    QAccessibleInterface* fenetre = QAccessible::queryAccessibleInterface(&f());
    ASSERT_NE(fenetre, nullptr);
    ASSERT_TRUE(allerA("Mes Rendez-vous"));
    QAccessibleInterface* focus = fenetre->focusChild();
    ASSERT_NE(focus, nullptr);
    EXPECT_EQ(focus->text(QAccessible::Name), QStringLiteral("Mes Rendez-vous"));
    EXPECT_TRUE(focus->state().focused);
    // Return opens the agenda from the focused button. rendreFocus then puts the focus on the hour
    // row, so Down moves from 8 to 9.
    touche(Qt::Key_Return);
    rendreFocus();
    touche(Qt::Key_Down);  // 9:00, "Dentiste"
    focus = fenetre->focusChild();
    ASSERT_NE(focus, nullptr);
    EXPECT_EQ(focus->object(), f().lblAgendaTitre[9]);
    EXPECT_FALSE(focus->text(QAccessible::Name).isEmpty());
    EXPECT_TRUE(focus->state().focused);
}

TEST_F(ClavierTest, AgendaKeys)
{
    imgMenuPrincipal_Click(1);
    rendreFocus();
    // The agenda opens on the 8 o'clock row, and Down moves the focus and the hour together.
    EXPECT_EQ(QApplication::focusWidget(), f().lblAgendaTitre[8]);
    touche(Qt::Key_Down);
    EXPECT_EQ(navigation().heure(), 9);
    EXPECT_EQ(QApplication::focusWidget(), f().lblAgendaTitre[9]);
    touche(Qt::Key_Return);  // shows the 9:00 appointment
    ASSERT_TRUE(f().pctMenuVoirRV->isVisible());
    EXPECT_EQ(f().lblFVoir_Titre->text(), QStringLiteral("Dentiste"));
    // Escape closes only the view panel: the focus goes back to the row it was opened from, and
    // the window stays shown.
    touche(Qt::Key_Escape);
    EXPECT_FALSE(f().pctMenuVoirRV->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), f().lblAgendaTitre[9]);
    EXPECT_TRUE(f().isVisible());

    const QDate jour = jourSelectionne();
    // Right moves the selected day forward and keeps the hour. Two PageUp presses then leave the
    // day one before the start, so each PageUp goes back a day. Home returns to the starting day.
    touche(Qt::Key_Right);
    EXPECT_EQ(jourSelectionne(), jour.addDays(1));
    EXPECT_EQ(navigation().heure(), 9);
    touche(Qt::Key_PageUp);
    touche(Qt::Key_PageUp);
    EXPECT_EQ(jourSelectionne(), jour.addDays(-1));
    touche(Qt::Key_Home);
    EXPECT_EQ(jourSelectionne(), jour);

    touche(Qt::Key_Menu);
    EXPECT_EQ(menusAffiches.value(menusAffiches.size() - 1), QStringLiteral("Menu RV"));
    // The context menu selects the row's first appointment, Dentiste in slot 1.
    EXPECT_EQ(navigation().selection().slot, 1);

    // Down moves to 10:00, Garage in slot 2. The first Delete is answered No and leaves it in
    // place; the second is answered Yes and marks it deleted. Answers are taken from reponses in
    // order.
    touche(Qt::Key_Down);
    reponses = {platform::Reponse::Non};
    touche(Qt::Key_Delete);
    EXPECT_FALSE(tabRendezvous[2].estSupprime);
    reponses = {platform::Reponse::Oui};
    touche(Qt::Key_Delete);
    EXPECT_TRUE(tabRendezvous[2].estSupprime);
    EXPECT_EQ(messages.back().titre, QStringLiteral("Suppression d'un rendez-vous ?"));

    // Double click on a row shows it too.
    imgMenuPrincipal_Click(1);
    imgMenuPrincipal_Click(1);
    QTest::mouseDClick(f().lblAgendaTitre[9], Qt::LeftButton);
    EXPECT_TRUE(f().pctMenuVoirRV->isVisible());
}

TEST_F(ClavierTest, OtherAppointmentsAtOneHourFromTheKeyboard)
{
    imgMenuPrincipal_Click(1);
    rendreFocus();
    touche(Qt::Key_Down);  // 9:00: Dentiste, and Banque behind the row's arrow
    // The 9 o'clock row holds two appointments, so its arrow shows. Alt+Down opens the list of
    // that hour's appointments with the focus on the first entry.
    ASSERT_TRUE(f().imgFlecheBasAgenda[9]->isVisible());
    touche(Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(f().pctListeAgenda->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), f().lblListeAgenda[0]);
    touche(Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), f().lblListeAgenda[1]);
    EXPECT_EQ(f().lblListeAgenda[1]->text(), QStringLiteral("Banque"));
    // Down at the last entry keeps the focus there rather than wrapping round.
    touche(Qt::Key_Down);  // nothing further
    EXPECT_EQ(QApplication::focusWidget(), f().lblListeAgenda[1]);
    touche(Qt::Key_Return);
    EXPECT_TRUE(f().pctMenuVoirRV->isVisible());
    EXPECT_EQ(f().lblFVoir_Titre->text(), QStringLiteral("Banque"));
    // Escape from the view panel opened from the list closes the list as well. An Escape with only
    // the list open closes the list alone and puts the focus back on row 9.
    touche(Qt::Key_Escape);
    EXPECT_FALSE(f().pctListeAgenda->isVisible());
    touche(Qt::Key_Down, Qt::AltModifier);
    touche(Qt::Key_Escape);  // closes the list only
    EXPECT_FALSE(f().pctListeAgenda->isVisible());
    EXPECT_TRUE(f().isVisible());
    EXPECT_EQ(QApplication::focusWidget(), f().lblAgendaTitre[9]);
}

// Digits typed into a date or time field after clicking into it, wherever
// the click fell (the minutes, the year): the field fills from its first part,
// as it does when reached with Tab.
TEST_F(ClavierTest, DigitsTypedAfterAClickFillTheFieldFromItsStart)
{
    imgMenuPrincipal_Click(1);
    rendreFocus();
    touche(Qt::Key_N, Qt::ControlModifier);
    ASSERT_TRUE(f().pctMenuAjoutRV->isVisible());
    // For each field: the digits to type, a way to read the field's text back, and the text
    // expected. For example, typing "1430" must give "14:30:00".
    const struct { QAbstractSpinBox* champ; const char* chiffres; std::function<QString()> texte; const char* attendu; } cas[] = {
        {f().dtpFAjout_Heure1, "1430", [this] { return f().dtpFAjout_Heure1->texte(); }, "14:30:00"},
        {f().dtpFAjout_Heure2, "0905", [this] { return f().dtpFAjout_Heure2->texte(); }, "09:05:00"},
        {f().dtpFAjout_Date, "24122004", [this] { return f().dtpFAjout_Date->texte(); }, "24/12/2004"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.attendu);
        auto* ligne = c.champ->findChild<QLineEdit*>();
        ASSERT_NE(ligne, nullptr);
        // The field must not already have focus, so the click is what brings focus in.
        ASSERT_FALSE(c.champ->hasFocus());
        // At the right end of the text: the minutes, the year.
        QTest::mouseClick(ligne, Qt::LeftButton, {}, QPoint(ligne->width() - 4, ligne->height() / 2));
        ASSERT_TRUE(c.champ->hasFocus());
        // Runs the events the click queued before the digits are typed.
        QCoreApplication::processEvents();
        taper(QString::fromLatin1(c.chiffres));
        EXPECT_EQ(c.texte(), QString::fromLatin1(c.attendu));
        // Moves the focus away, so the next field starts out unfocused and is entered by its own
        // click.
        f().txtFAjout_Titre->editeur()->setFocus(Qt::MouseFocusReason);
    }
}

TEST_F(ClavierTest, AddPanelFromTheKeyboardTypedTimeReturnAndEscape)
{
    imgMenuPrincipal_Click(1);
    rendreFocus();
    // Six Downs from the 8 o'clock row reach 14. The add panel then opens with 14 as its start
    // hour, and the focus on the panel's first Tab stop.
    for (int i = 0; i < 6; ++i)
        touche(Qt::Key_Down);  // 14:00
    touche(Qt::Key_N, Qt::ControlModifier);
    ASSERT_TRUE(f().pctMenuAjoutRV->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), fctOrdreFocus(f().pctMenuAjoutRV).value(0));
    EXPECT_EQ(f().dtpFAjout_Heure1->heure(), 14);

    f().dtpFAjout_Date->setFocus(Qt::TabFocusReason);
    taper("24122004");
    EXPECT_EQ(f().dtpFAjout_Date->texte(), QStringLiteral("24/12/2004"));
    f().dtpFAjout_Heure1->setFocus(Qt::TabFocusReason);
    taper("1430");
    EXPECT_EQ(f().dtpFAjout_Heure1->texte(), QStringLiteral("14:30:00"));
    f().txtFAjout_Desciption->editeur()->setFocus(Qt::TabFocusReason);
    taper("ligne 1");
    // In the multi-line description, Return inserts a line break and the panel stays open. Return
    // validates only from the title field.
    touche(Qt::Key_Return);  // a new line, not the validation
    taper("ligne 2");
    EXPECT_TRUE(f().pctMenuAjoutRV->isVisible());
    EXPECT_EQ(f().txtFAjout_Desciption->texte(), QStringLiteral("ligne 1\nligne 2"));
    f().txtFAjout_Titre->editeur()->setFocus(Qt::TabFocusReason);
    // The focused field is framed by the focus mark.
    QWidget* titre = f().txtFAjout_Titre->editeur();
    const QRect zone(titre->mapTo(&f(), QPoint(0, 0)), titre->size());
    bool encadre = false;
    // Looks for the focus frame: a visible direct child of the window that ignores the mouse,
    // contains the title field's rectangle, and is not the full-window overlay.
    for (QWidget* w : f().findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        encadre = encadre || (w->testAttribute(Qt::WA_TransparentForMouseEvents) && w->isVisible()
                              && w->geometry().contains(zone) && w->geometry() != f().rect());
    EXPECT_TRUE(encadre);
    taper("Banque");
    const int avant = dernierRendezvous;
    touche(Qt::Key_Return);
    // Validating adds exactly one appointment, with the typed title and start time, closes the
    // panel, and puts the focus back on the 14 o'clock row.
    ASSERT_EQ(dernierRendezvous, avant + 1);
    EXPECT_EQ(tabRendezvous[dernierRendezvous].Titre, QStringLiteral("Banque"));
    EXPECT_EQ(tabRendezvous[dernierRendezvous].Heure_debut.left(5), QStringLiteral("14:30"));
    EXPECT_FALSE(f().pctMenuAjoutRV->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), f().lblAgendaTitre[14]);  // back on the row it was opened from
    EXPECT_EQ(navigation().heure(), 14);

    // Insert opens the add panel as well. Escape closes it without adding, so the count stays at
    // one more than before.
    touche(Qt::Key_Insert);
    ASSERT_TRUE(f().pctMenuAjoutRV->isVisible());
    touche(Qt::Key_Escape);
    EXPECT_FALSE(f().pctMenuAjoutRV->isVisible());
    EXPECT_EQ(dernierRendezvous, avant + 1);
}

TEST_F(ClavierTest, ContactsListKeys)
{
    imgMenuPrincipal_Click(0);
    ListeTriee* liste = f().lstFContact;
    liste->setFocus(Qt::TabFocusReason);
    // The list is sorted (Bernard, Durand, Martin), so typing "d" selects Durand Léa and Down
    // moves to Martin Paul.
    taper("d");
    ASSERT_NE(liste->currentItem(), nullptr);
    EXPECT_EQ(liste->currentItem()->text(), QStringLiteral("Durand Léa"));
    touche(Qt::Key_Down);
    EXPECT_EQ(liste->currentItem()->text(), QStringLiteral("Martin Paul"));
    touche(Qt::Key_Return);
    EXPECT_TRUE(f().pctMenuVoirContact->isVisible());
    touche(Qt::Key_Escape);
    EXPECT_FALSE(f().pctMenuVoirContact->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), liste);

    touche(Qt::Key_Menu);
    EXPECT_EQ(menusAffiches.value(menusAffiches.size() - 1), QStringLiteral("Menu Contact"));
    // Delete after the context menu, answered Yes, removes the current contact Martin Paul, which
    // leaves 2 contacts.
    reponses = {platform::Reponse::Oui};
    touche(Qt::Key_Delete);
    EXPECT_EQ(nbContacts, 2);
    EXPECT_EQ(liste->findItems("Martin Paul", Qt::MatchExactly).size(), 0);

    liste->setCurrentRow(0);
    const QPoint ligne = liste->visualItemRect(liste->item(0)).center();
    // The single click makes row 0 current before the double click opens it.
    QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, ligne);
    QTest::mouseDClick(liste->viewport(), Qt::LeftButton, {}, ligne);
    EXPECT_TRUE(f().pctMenuVoirContact->isVisible());
}

TEST_F(ClavierTest, PlanningArrowsAndReturn)
{
    imgMenuPrincipal_Click(2);
    rendreFocus();
    const QWidget* depart = QApplication::focusWidget();
    ASSERT_NE(depart, nullptr);
    // Right and Down move to another planning cell at hour 9. Return on that cell opens the
    // agenda, which is panel 2, with the focus on row 9.
    touche(Qt::Key_Right);
    touche(Qt::Key_Down);
    EXPECT_NE(QApplication::focusWidget(), depart);
    EXPECT_EQ(navigation().heure(), 9);
    touche(Qt::Key_Return);
    EXPECT_EQ(navigation().panneau(), 2);
    EXPECT_EQ(QApplication::focusWidget(), f().lblAgendaTitre[9]);
}

TEST_F(ClavierTest, TheCalendarFromTheKeyboard)
{
    imgMenuPrincipal_Click(1);
    const QDate jour = jourSelectionne();
    // Space on the calendar caption opens the calendar.
    f().lblMenuCalendrier->setFocus(Qt::TabFocusReason);
    touche(Qt::Key_Space);
    ASSERT_TRUE(f().Calendrier->isVisible());
    QCoreApplication::processEvents();  // the grid, built on first display, shows from the event loop
    // Tabs up to 40 times until a widget inside the calendar has focus. The grid is built on first
    // display, so it may not be the first stop.
    for (int i = 0; i < 40 && !f().Calendrier->isAncestorOf(QApplication::focusWidget()); ++i)
        touche(Qt::Key_Tab);
    ASSERT_TRUE(f().Calendrier->isAncestorOf(QApplication::focusWidget()));
    // Right and Return pick the next day. Escape then closes the calendar only, and the window
    // stays.
    touche(Qt::Key_Right);
    touche(Qt::Key_Return);
    EXPECT_EQ(jourSelectionne(), jour.addDays(1));
    touche(Qt::Key_Escape);
    EXPECT_FALSE(f().Calendrier->isVisible());
    EXPECT_TRUE(f().isVisible());
}

TEST_F(ClavierTest, EscapeHidesCtrlQAsks)
{
    // Ctrl+Q asks before quitting. Answering No keeps the program running, and a later Escape,
    // with no panel open, hides the window.
    reponses = {platform::Reponse::Non};
    touche(Qt::Key_Q, Qt::ControlModifier);
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back().titre, QStringLiteral("Quitter ?"));
    EXPECT_FALSE(quitterApplication);
    touche(Qt::Key_Escape);
    EXPECT_TRUE(f().isHidden());
}


// Every way in to "add an appointment" is the one command: the same day,
// the same hours proposed, and the same selected hour after, the last hour
// of the day included (23:00 to 23:59, the selection back to 22).
TEST_F(ClavierTest, EveryWayToAddAnAppointmentIsOneCommand)
{
    using Chemin = std::function<void(int)>;
    // Opens the agenda and selects hour h with a left mouse-down on its row, then gives that row
    // the focus, the way a click would.
    const auto ligne = [](int h) {
        subOuvrirMenu(PANNEAU_AGENDA);
        lblAgendaTitre_MouseDown(h, Qt::LeftButton);
        frmPrincipal->lblAgendaTitre[h]->setFocus(Qt::OtherFocusReason);
    };
    // Opens the planning and selects hour h in the column of the current weekday, then focuses
    // that cell.
    const auto cellule = [](int h) {
        subOuvrirMenu(PANNEAU_PLANNING);
        imgHeurePlanning_MouseDown(iJourSemaine, h, Qt::LeftButton);
        frmPrincipal->imgHeurePlanning[iJourSemaine][h]->setFocus(Qt::OtherFocusReason);
    };
    const struct {
        const char* nom;
        Chemin chemin;
    } chemins[] = {
        {"action bar", [&](int h) { ligne(h); imgBAction_Click(ACTION_AJOUTER_RV); }},
        {"agenda menu", [&](int h) { ligne(h); frmMenu->menAjouterRV->trigger(); }},
        {"tray menu", [&](int h) { ligne(h); frmMenu->menSystrayInserer->trigger(); }},
        {"Insert on a row", [&](int h) { ligne(h); touche(Qt::Key_Insert); }},
        {"Ctrl+N on a row", [&](int h) { ligne(h); touche(Qt::Key_N, Qt::ControlModifier); }},
        {"planning menu", [&](int h) { cellule(h); frmMenu->menAjouterRVPlanning->trigger(); }},
        {"Insert on a cell", [&](int h) { cellule(h); touche(Qt::Key_Insert); }},
        {"Ctrl+N on a cell", [&](int h) { cellule(h); touche(Qt::Key_N, Qt::ControlModifier); }},
    };
    const struct {
        int heure;
        const char *debut, *fin;
        int heureApres;
    } heures[] = {{14, "14:00:00", "15:00:00", 14}, {0, "00:00:00", "01:00:00", 0}, {23, "23:00:00", "23:59:00", 22}};
    for (const auto& c : chemins)
        for (const auto& h : heures) {
            SCOPED_TRACE(std::string(c.nom) + " at " + std::to_string(h.heure));
            // The day is read before the path runs, since the add panel must propose the day
            // selected at that moment.
            const QDate jour = jourSelectionne();
            c.chemin(h.heure);
            ASSERT_TRUE(f().pctMenuAjoutRV->isVisible());
            EXPECT_EQ(f().dtpFAjout_Date->texte(), jour.toString(QStringLiteral("dd/MM/yyyy")));
            EXPECT_EQ(f().dtpFAjout_Heure1->texte(), QString::fromLatin1(h.debut));
            EXPECT_EQ(f().dtpFAjout_Heure2->texte(), QString::fromLatin1(h.fin));
            EXPECT_EQ(navigation().heure(), h.heureApres);
            EXPECT_TRUE(panneauOuvert);
            // Escape closes the panel after each case, so the next path starts with no panel open.
            touche(Qt::Key_Escape);
            EXPECT_FALSE(f().pctMenuAjoutRV->isVisible());
        }
}

} // namespace
