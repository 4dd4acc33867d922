/*
 * Drives the main window's day agenda, week planning, summary lines, day strip, month calendar and
 * contact list through the same handlers the window uses, and checks what each one shows. Each
 * test writes records straight into tabRendezvous or tabContact through small helpers, picks a day
 * with setJourSelectionne and subJourSemaine, then opens a panel with subOuvrirMenu so that the
 * views are drawn from that state. Appointment slots are numbered from 1 through
 * dernierRendezvous, so a test that needs a given slot pads the table first. Checks read widget
 * text, Tag strings, tooltips, accessible names and pixmap cache keys.
 */
#include "agenda/vue.h"
#include "editing/interactions.h"
#include "editing/panneaux_rv.h"
#include "widgets/saisie.h"
#include "widgets/calendrier_mois.h"
#include "widgets/liste_triee.h"
#include "store/state.h"
#include "store/regles.h"
#include "store/changements.h"
#include "store/horaires.h"
#include "ui/etat_fenetre.h"
#include "ui/navigation.h"
#include "support/fenetre.h"
#include "ui/frm_menu.h"
#include "ui/frm_principal.h"
#include "agenda/navigation.h"
#include "ui/chrome.h"

#include "store/operations.h"

#include <QAccessible>
#include <QCalendarWidget>
#include <QTextCharFormat>
#include <QTest>

namespace {

class VuesTest : public FenetreTest {
protected:
    void SetUp() override
    {
        FenetreTest::SetUp();
        demarrer();
    }

    // Takes the next slot by pre-incrementing dernierRendezvous and returns it, so a test can
    // change the record afterwards, for example by setting estSupprime. On an empty table the
    // first call fills slot 1: the screen-reader test relies on its third call being slot 3. The
    // end time and the text field after the title stay empty, and the priority is narrowed to
    // qint16.
    int rdv(const char* date, const char* debut, const char* titre, int priorite = 0)
    {
        const int k = ++dernierRendezvous;
        tabRendezvous[k] = Rendezvous{date, debut, "", titre, "", static_cast<qint16>(priorite), 0, 0};
        return k;
    }
    // Slot k holds a placeholder appointment on another day.
    void remplirJusqua(int k)
    {
        // Adds fillers dated 01/01/1999 until dernierRendezvous is k-1, so the next rdv lands in
        // slot k. It adds nothing when the table already reaches k-1 or more. For example, after
        // slot 2, remplirJusqua(4) adds one filler at slot 3.
        while (dernierRendezvous < k - 1)
            rdv("01/01/1999", "00:00", "ailleurs");
    }
    // subJourSemaine follows the day change so that iJourSemaine matches the new day before any
    // view is drawn. It is 3 for Wednesday 05/05/2004 and 7 for a Sunday.
    void choisir(const QDate& jour)
    {
        setJourSelectionne(jour);
        subJourSemaine();
    }
    // Compares pixmap cache keys, so it is true only when the control shows that very pixmap, such
    // as an entry of imgResPrioritecouleur, and not merely an image that looks the same.
    bool montre(Controle* c, const QPixmap& p) { return c->picture().cacheKey() == p.cacheKey(); }
    // Column 1 is Monday and column 7 is Sunday of the chosen week; hours run 0 to 23. With
    // Wednesday 05/05/2004 chosen, column 5 is Friday 07/05.
    Controle* cellule(int col, int h) { return f().imgHeurePlanning[col][h]; }
};

// Slots 2, 4 and 9 share the 10 h and 14 h rows out of slot order. The 10 h row is expected to
// show the title and Tag of Dentiste (slot 4, the first there) but Banque's priority 2 square,
// plus the down arrow because two appointments share that hour.
TEST_F(VuesTest, AgendaShowsFirstTitleLastPriorityAndTheArrow)
{
    remplirJusqua(2);
    rdv("05/05/2004", "14:15", "Réunion", 1);  // slot 2
    remplirJusqua(4);
    rdv("05/05/2004", "10:00", "Dentiste", 0);  // slot 4
    remplirJusqua(9);
    // Written without leading zeros, yet expected on the same day as 05/05/2004.
    rdv("5/5/2004", "10:30", "Banque", 2);      // slot 9
    rdv("05/05/2004", "00:30", "Minuit");
    rdv("05/05/2004", "23:45", "Tard");
    const int supprime = rdv("05/05/2004", "14:00", "Supprimé");
    // Deleted, so it takes neither the 14 h row from Réunion nor adds the arrow there: row 14
    // shows slot 2 and no arrow.
    tabRendezvous[supprime].estSupprime = true;
    choisir(QDate(2004, 5, 5));
    subOuvrirMenu(2);
    EXPECT_EQ(f().lblAgendaTitre[10]->text(), QStringLiteral("Dentiste"));
    EXPECT_EQ(f().lblAgendaTitre[10]->Tag, QStringLiteral("4"));
    EXPECT_TRUE(montre(f().imgAgendaPriorite[10], f().imgResPrioritecouleur[2]));
    EXPECT_TRUE(f().imgFlecheBasAgenda[10]->isVisibleTo(&f()));
    EXPECT_EQ(f().lblAgendaTitre[14]->text(), QStringLiteral("Réunion"));
    EXPECT_EQ(f().lblAgendaTitre[14]->Tag, QStringLiteral("2"));
    EXPECT_FALSE(f().imgFlecheBasAgenda[14]->isVisibleTo(&f()));
    EXPECT_EQ(f().lblAgendaTitre[0]->text(), QStringLiteral("Minuit"));
    EXPECT_EQ(f().lblAgendaTitre[23]->text(), QStringLiteral("Tard"));
    // Hours next to filled rows stay empty; nothing spills into them.
    for (int h : {1, 8, 13, 22})
        EXPECT_TRUE(f().lblAgendaTitre[h]->text().isEmpty()) << h;
    // Rows are 15 pixels apart.
    EXPECT_EQ(f().lblAgendaTitre[23]->y() - f().lblAgendaTitre[0]->y(), 23 * 15);
}

// A weekly series shows on each of its days, a whole day and the rest of a
// night begun the day before head the first row, and the planning marks them.
TEST_F(VuesTest, SeriesWholeDaysAndNightsShowOnEveryDayTheyCover)
{
    Horaire hebdo;
    hebdo.regle = "FREQ=WEEKLY";
    // 07/04/2004 is a Wednesday, so FREQ=WEEKLY reaches 05/05/2004, four weeks later, at 09:00.
    poserHoraire(rdv("07/04/2004", "09:00", "Chorale"), hebdo);  // Wednesdays
    Horaire journee;
    journee.journee = true;
    journee.joursEnPlus = 1;
    // joursEnPlus = 1 stretches the whole day from Tuesday 04/05 to Wednesday 05/05. On the
    // Wednesday it heads row 0 with the prefix "Journée : ".
    poserHoraire(rdv("04/05/2004", "00:00", "Congrès"), journee);  // Tuesday and Wednesday
    Horaire nuit;
    nuit.joursEnPlus = 1;
    const int garde = rdv("04/05/2004", "22:00", "Garde");
    tabRendezvous[garde].Heure_fin = QStringLiteral("06:00");
    // The night begins at 22:00 on Tuesday and ends at 06:00 the next day. Its rest on Wednesday
    // falls in hour 0 next to the whole day, which gives the arrow on row 0 and two appointments
    // for that hour.
    poserHoraire(garde, nuit);  // Tuesday night to Wednesday morning
    signalerChangement();
    choisir(QDate(2004, 5, 5));
    subOuvrirMenu(2);
    EXPECT_EQ(f().lblAgendaTitre[9]->text(), QStringLiteral("Chorale"));
    EXPECT_EQ(f().lblAgendaTitre[0]->text(), QStringLiteral("Journée : Congrès"));
    EXPECT_TRUE(f().imgFlecheBasAgenda[0]->isVisibleTo(&f()));  // and the night's end
    EXPECT_EQ(fctRendezvousDeLHeure(QDate(2004, 5, 5), 0).size(), 2u);
    choisir(QDate(2004, 5, 4));
    subOuvrirMenu(2);
    EXPECT_EQ(f().lblAgendaTitre[22]->text(), QStringLiteral("Garde"));
    EXPECT_TRUE(f().lblAgendaTitre[9]->text().isEmpty());  // not a Wednesday
    subOuvrirMenu(3);
    EXPECT_EQ(cellule(3, 9)->toolTip(), QStringLiteral("1 Rendez-vous cette heure !"));  // Wednesday 9h
    // Wednesday's hour 0 counts both the whole day and the end of the night. Tuesday's hour 0
    // counts only the whole day, because the night starts at 22 h there.
    EXPECT_EQ(cellule(3, 0)->toolTip(), QStringLiteral("2 Rendez-vous cette heure !"));
    EXPECT_EQ(cellule(2, 0)->toolTip(), QStringLiteral("1 Rendez-vous cette heure !"));
}

// A screen reader reads a label's text as its name: labels keep no name of
// their own, and what is drawn (rows, cells, squares) is named by its content.
TEST_F(VuesTest, ScreenReadersReadWhatIsShown)
{
    // Returns an empty string when Qt gives no accessible interface, so a missing interface and an
    // empty name compare the same.
    auto nom = [](QWidget* w) {
        QAccessibleInterface* i = QAccessible::queryAccessibleInterface(w);
        return i ? i->text(QAccessible::Name) : QString();
    };
    rdv("05/05/2004", "10:00", "Dentiste", 0);
    rdv("05/05/2004", "10:30", "Banque", 2);
    rdv("05/05/2004", "14:15", "Réunion équipe", 1);
    choisir(QDate(2004, 5, 5));
    subOuvrirMenu(2);
    // The name is built from the hour, the title and the priority word. Réunion's priority 1 reads
    // "Moyenne".
    EXPECT_EQ(nom(f().lblAgendaTitre[14]), QStringLiteral("14 h : Réunion équipe, priorité Moyenne"));
    // The 10 h row names Dentiste but gives Banque's priority 2, read "Haute", and adds that there
    // are other appointments at that hour.
    EXPECT_EQ(nom(f().lblAgendaTitre[10]),
              QStringLiteral("10 h : Dentiste, priorité Haute, autres rendez-vous à cette heure"));
    // An empty row is named by its hour alone.
    EXPECT_EQ(nom(f().lblAgendaTitre[9]), QStringLiteral("9 h"));
    EXPECT_EQ(nom(f().imgAgendaPriorite[14]), QStringLiteral("priorité Moyenne"));
    // Slot 3 is "Réunion équipe". After renaming it and refreshing, the row's name follows, so
    // names are rebuilt from the content on each redraw.
    tabRendezvous[3].Titre = QStringLiteral("Réunion reportée");
    subRafraichirVue();
    EXPECT_EQ(nom(f().lblAgendaTitre[14]), QStringLiteral("14 h : Réunion reportée, priorité Moyenne"));

    EXPECT_EQ(nom(f().lblDateSelected), QStringLiteral("05/05/2004"));
    // The chosen Wednesday's square adds ", jour sélectionné"; Tuesday's square gives the weekday
    // alone.
    EXPECT_EQ(nom(f().imgChoixJour[2]), QStringLiteral("Mercredi, jour sélectionné"));
    EXPECT_EQ(nom(f().imgChoixJour[1]), QStringLiteral("Mardi"));
    EXPECT_EQ(f().lblDateSelected->accessibleDescription(), QStringLiteral("Jour sélectionné"));
    // Reads 3 because all three appointments are on the chosen Wednesday, within the rest of the
    // week.
    EXPECT_EQ(nom(f().lblInfoRendezvous[1]), QStringLiteral("Vous avez encore 3 rendez-vous cette semaine !"));
    EXPECT_EQ(f().lblInfoRendezvous[1]->accessibleDescription(), QStringLiteral("Rendez-vous de la semaine"));

    subOuvrirMenu(3);
    // Wednesday 10 h holds Dentiste and Banque, so its name is its tooltip text. Hour 11 holds
    // nothing and has no name.
    EXPECT_EQ(nom(cellule(3, 10)), QStringLiteral("2 Rendez-vous cette heure !"));
    EXPECT_EQ(nom(cellule(3, 11)), QString());

    // An input box is named on its inner editor (editeur()), while lists and read-only labels
    // carry their field in accessibleDescription.
    EXPECT_EQ(nom(f().txtFAjout_Titre->editeur()), QStringLiteral("Titre"));
    EXPECT_EQ(nom(f().txtFContact_Text[11]->editeur()), QStringLiteral("Email"));
    EXPECT_EQ(f().lstFAjout_PrioriteRV->accessibleDescription(), QStringLiteral("Priorité"));
    subVoirRV(3);
    EXPECT_EQ(nom(f().lblFVoir_Titre), QStringLiteral("Réunion reportée"));
    EXPECT_EQ(f().lblFVoir_Titre->accessibleDescription(), QStringLiteral("Titre"));
    EXPECT_EQ(f().lblFContact_Text[9]->accessibleDescription(), QStringLiteral("Email"));
    EXPECT_TRUE(f().lblFContact_Text[9]->accessibleName().isEmpty());
}

TEST_F(VuesTest, PlanningFillsTheWeekWithTagsAndRestoresTheDay)
{
    rdv("03/05/2004", "10:00", "Lundi", 1);
    rdv("07/05/2004", "10:30", "Vendredi 1", 0);
    rdv("07/05/2004", "10:45", "Vendredi 2", 2);
    choisir(QDate(2004, 5, 5));  // a Wednesday
    subOuvrirMenu(3);
    EXPECT_TRUE(montre(cellule(1, 10), f().imgResPrioritecouleur[1]));
    EXPECT_EQ(cellule(1, 10)->toolTip(), QStringLiteral("1 Rendez-vous cette heure !"));
    // Friday 10 h holds priorities 0 and 2 and shows the colour of priority 2, the later and
    // higher of the two. Its tooltip counts both.
    EXPECT_TRUE(montre(cellule(5, 10), f().imgResPrioritecouleur[2]));
    EXPECT_EQ(cellule(5, 10)->toolTip(), QStringLiteral("2 Rendez-vous cette heure !"));
    EXPECT_TRUE(cellule(3, 10)->toolTip().isEmpty());
    // A Tag reads "offset/hour", the offset being in days from the selected day: Monday is -2 from
    // Wednesday and Friday is +2.
    EXPECT_EQ(cellule(1, 0)->Tag, QStringLiteral("-2/0"));
    EXPECT_EQ(cellule(1, 23)->Tag, QStringLiteral("-2/23"));
    EXPECT_EQ(cellule(5, 7)->Tag, QStringLiteral("2/7"));
    // After the week is drawn, the selected day, iJourSemaine and the date label are back on
    // Wednesday 05/05/2004.
    EXPECT_EQ(jourSelectionne(), QDate(2004, 5, 5));
    EXPECT_EQ(iJourSemaine, 3);
    EXPECT_EQ(f().lblDateSelected->text(), QStringLiteral("05/05/2004"));
}

TEST_F(VuesTest, PlanningAcrossAYearEndAndOnSundays)
{
    rdv("31/12/2003", "09:00", "Réveillon");
    rdv("04/01/2004", "18:00", "Galette");
    choisir(QDate(2004, 1, 4));  // Sunday
    subOuvrirMenu(3);
    // Sunday 04/01/2004 is column 7 at offset 0 and its Monday, 29/12/2003, is at -6. Wednesday
    // 31/12/2003, in the previous year, therefore fills column 3.
    EXPECT_EQ(cellule(7, 0)->Tag, QStringLiteral("0/0"));
    EXPECT_EQ(cellule(1, 0)->Tag, QStringLiteral("-6/0"));
    EXPECT_FALSE(cellule(3, 9)->toolTip().isEmpty());
    EXPECT_FALSE(cellule(7, 18)->toolTip().isEmpty());
    EXPECT_EQ(jourSelectionne(), QDate(2004, 1, 4));
}

TEST_F(VuesTest, WeekCountRunsToSundayByDateAcrossMonthEnds)
{
    const struct { QDate jour; int attendu; } cas[] = {
        {QDate(2004, 3, 30), 4},  // Tue: 30/03, 31/03, 01/04, 04/04 — not 29/03, not 05/04
        {QDate(2004, 4, 4), 1},   // Sunday: only that day
        {QDate(2004, 3, 29), 5},
    };
    rdv("29/03/2004", "09:00", "a");
    rdv("30/03/2004", "09:00", "b");
    rdv("31/03/2004", "09:00", "c");
    rdv("1/4/2004", "09:00", "d");
    rdv("04/04/2004", "09:00", "e");
    rdv("05/04/2004", "09:00", "f");
    // The same day and month a year later must not be counted, so the count compares whole dates
    // and not just day and month.
    rdv("30/03/2005", "09:00", "un an après");
    for (const auto& c : cas) {
        choisir(c.jour);
        subCompterRendezvous();
        EXPECT_EQ(f().lblInfoRendezvous[1]->text(),
                  QStringLiteral("Vous avez encore %1 rendez-vous cette semaine !").arg(c.attendu))
            << c.jour.toString().toStdString();
    }
    // The first line counts the appointments of the last day chosen in the loop, 29/03/2004, which
    // holds one.
    EXPECT_EQ(f().lblInfoRendezvous[0]->text(), QStringLiteral("Vous avez 1 rendez-vous ce jour !"));
}

TEST_F(VuesTest, TodayLineKeepsTheCountTakenAtStart)
{
    // The count is set by hand before the appointment on 05/03/2004 is added. The "aujourd'hui"
    // line still reads 3, so that line does not recount.
    nbRVAujourdhui = 3;
    rdv("05/03/2004", "20:00", "ajouté");
    choisir(QDate(2004, 3, 5));
    subCompterRendezvous();
    EXPECT_EQ(f().lblInfoRendezvous[0]->text(), QStringLiteral("Vous avez 3 rendez-vous aujourd'hui !"));
}

TEST_F(VuesTest, StripAndArrowsMoveTheDayAcrossWeeksAndMonths)
{
    choisir(QDate(2004, 5, 5));
    // Square 0 is Monday and square 6 is Sunday of the chosen week; clicking Sunday again while on
    // it changes nothing.
    imgChoixJour_Click(0);
    EXPECT_EQ(jourSelectionne(), QDate(2004, 5, 3));
    imgChoixJour_Click(6);
    EXPECT_EQ(jourSelectionne(), QDate(2004, 5, 9));
    imgChoixJour_Click(6);
    EXPECT_EQ(jourSelectionne(), QDate(2004, 5, 9));
    // The arrows step one day at a time and cross week ends: Sunday 09/05 goes to Monday 10/05,
    // with iJourSemaine going from 7 to 1, and back again.
    subChoixFleche(1);
    EXPECT_EQ(jourSelectionne(), QDate(2004, 5, 10));
    EXPECT_EQ(iJourSemaine, 1);
    subChoixFleche(0);
    EXPECT_EQ(jourSelectionne(), QDate(2004, 5, 9));
    EXPECT_EQ(iJourSemaine, 7);
    // Back on Sunday, the Sunday square shows the chosen-day image.
    EXPECT_TRUE(montre(f().imgChoixJour[6], f().imgResChoixJour.image()));
    choisir(QDate(2004, 5, 1));
    // From Saturday 01/05 the arrow reaches 02/05, and the date label follows.
    subChoixFleche(1);
    EXPECT_EQ(jourSelectionne(), QDate(2004, 5, 2));
    EXPECT_EQ(f().lblDateSelected->text(), QStringLiteral("02/05/2004"));
}

TEST_F(VuesTest, CalendarPickRedrawsThePlanningOfItsWeek)
{
    rdv("10/05/2004", "08:00", "Lundi");
    subOuvrirMenu(3);
    // No day is chosen first. Picking Wednesday 12/05/2004 with the planning open moves the
    // selection and redraws that week: Monday 10/05 in column 1 and the Wednesday at offset 0 in
    // column 3.
    f().Calendrier->setSelectedDate(QDate(2004, 5, 12));
    Calendrier_DateClick();
    EXPECT_EQ(jourSelectionne(), QDate(2004, 5, 12));
    EXPECT_FALSE(cellule(1, 8)->toolTip().isEmpty());
    EXPECT_EQ(cellule(3, 0)->Tag, QStringLiteral("0/0"));
}

TEST_F(VuesTest, RowClicksSelectTheHourAndRightClickTheAppointment)
{
    remplirJusqua(7);
    rdv("05/03/2004", "09:15", "Sept");
    choisir(QDate(2004, 3, 5));
    subOuvrirMenu(2);
    // A right click on row 9 selects slot 7 (09:15), records hour 9, opens the appointment menu
    // with its view entry and moves the pointer arrow to that row.
    lblAgendaTitre_MouseDown(9, Qt::RightButton);
    EXPECT_EQ(navigation().selection().slot, 7);
    EXPECT_EQ(navigation().heure(), 9);
    EXPECT_EQ(menusAffiches, QStringList{"Menu RV"});
    EXPECT_TRUE(frmMenu->menVoirRV->isVisible());
    EXPECT_TRUE(montre(f().imgFlechePointAgenda[9], f().imgResFlechePointAgenda.image()));
    // A left click keeps the hour but clears the appointment selection.
    lblAgendaTitre_MouseDown(9, Qt::LeftButton);
    EXPECT_EQ(navigation().selection().slot, 0);
    EXPECT_EQ(navigation().heure(), 9);
    // On an empty row the right click selects nothing and the menu offers adding instead of
    // viewing.
    lblAgendaTitre_MouseDown(3, Qt::RightButton);
    EXPECT_EQ(navigation().selection().slot, 0);
    EXPECT_FALSE(frmMenu->menVoirRV->isVisible());
    EXPECT_TRUE(frmMenu->menAjouterRV->isVisible());
}

TEST_F(VuesTest, OverflowListShowsElevenOfTwelve)
{
    for (int i = 0; i < 12; ++i)
        rdv("05/03/2004", "14:00", QStringLiteral("RV %1").arg(i).toUtf8().constData());
    choisir(QDate(2004, 3, 5));
    subOuvrirMenu(2);
    // Twelve appointments at 14:00. Hovering the arrow opens a list of eleven labels, with index i
    // holding "RV i", that is eleven rows high plus 3 pixels and placed 15 pixels below the 14 h
    // row.
    imgFlecheBasAgenda_MouseMove(14);
    EXPECT_TRUE(f().pctListeAgenda->isVisibleTo(&f()));
    EXPECT_EQ(f().lblListeAgenda[10]->text(), QStringLiteral("RV 10"));
    EXPECT_EQ(f().pctListeAgenda->height(), 11 * f().lblAgendaTitre[0]->height() + 3);
    EXPECT_EQ(f().pctListeAgenda->y(), f().lblAgendaTitre[14]->y() + 15);
    lblListeAgenda_MouseDown(1, Qt::RightButton);
    EXPECT_EQ(navigation().selection().slot, 2);
    EXPECT_EQ(navigation().heure(), 14);  // the list's hour becomes the selected hour
    // subInitImages hides the list again.
    subInitImages();
    EXPECT_FALSE(f().pctListeAgenda->isVisibleTo(&f()));
}

TEST_F(VuesTest, PlanningRightClickReadsTheCellTag)
{
    choisir(QDate(2004, 5, 5));
    subOuvrirMenu(3);
    // With Wednesday chosen, cell (5, 10) carries "2/10". The right click reads offset 2 and hour
    // 10 from it and opens the planning menu.
    imgHeurePlanning_MouseDown(5, 10, Qt::RightButton);
    EXPECT_EQ(navigation().decalage(), 2);
    EXPECT_EQ(navigation().heure(), 10);
    EXPECT_EQ(menusAffiches, QStringList{"Menu Planning"});
}

TEST_F(VuesTest, ContactsListSortsWithoutCaseAndWithAccents)
{
    const char* noms[][2] = {{"Zola", "Emile"}, {"abel", "Jean"}, {"Élie", "Marc"}, {"Bernard", ""},
                             {"durand", "Anne"}, {"Martin", "Paul"}};
    for (const auto& n : noms) {
        const int k = ++dernierContact;
        tabContact[k].Nom = QString::fromUtf8(n[0]);
        tabContact[k].Prenom = QString::fromUtf8(n[1]);
    }
    tabContact[5].estSupprime = true;
    subOuvrirMenu(1);
    QStringList items;
    for (int i = 0; i < f().lstFContact->nombre(); ++i)
        items << f().lstFContact->element(i);
    EXPECT_EQ(items, (QStringList{"abel Jean", "Élie Marc", "Martin Paul", "Zola Emile"}));
    EXPECT_EQ(nbContacts, 4);
    EXPECT_EQ(f().lblNbContact->text(), QStringLiteral("Nombre de contact : 4"));
    EXPECT_EQ(f().lstFContact->listIndex(), 0);

    for (int k = 1; k <= dernierContact; ++k)
        tabContact[k].estSupprime = true;
    subRafraichirVue();
    // With every contact deleted, the list holds the single line "Aucun contact", yet the count
    // reads 0.
    EXPECT_EQ(f().lstFContact->element(0), QStringLiteral("Aucun contact"));
    EXPECT_EQ(f().lstFContact->nombre(), 1);
    EXPECT_EQ(f().lblNbContact->text(), QStringLiteral("Nombre de contact : 0"));
}

TEST_F(VuesTest, SummaryLinesOpenTheirPanels)
{
    lblInfoRendezvous_Click(1);
    EXPECT_EQ(navigation().panneau(), 3);
    EXPECT_TRUE(f().pctMenu[3]->isVisibleTo(&f()));
    lblInfoRendezvous_Click(0);
    EXPECT_EQ(navigation().panneau(), 2);
    EXPECT_FALSE(f().pctMenu[3]->isVisibleTo(&f()));
}

} // namespace

namespace {

// The month calendar writes in bold the days that hold a live appointment,
// also in the days of the months around it, and follows every change.
TEST_F(VuesTest, CalendarMarksTheDaysHoldingAppointmentsInBold)
{
    rdv("05/03/2004", "09:00", "Dentiste");
    rdv("29/02/2004", "10:00", "Veille");       // shown before the 1st
    const int supprime = rdv("10/03/2004", "11:00", "Annulé");
    tabRendezvous[supprime].estSupprime = true;
    // A date that does not parse must not keep the other days from being marked.
    rdv("pas une date", "11:00", "Illisible");
    setJourSelectionne(QDate(2004, 3, 5));
    f().show();
    // The widget is shown before the calendar is displayed. The checks read the per-date text
    // formats of the inner QCalendarWidget.
    f().subAfficherCalendrier(true);
    QCalendarWidget* grille = f().Calendrier->grille();
    ASSERT_TRUE(grille);
    const auto gras = [&](const QDate& d) { return grille->dateTextFormat(d).fontWeight() == QFont::Bold; };
    const struct {
        QDate jour;
        bool gras;
    } cas[] = {
        {QDate(2004, 3, 5), true}, {QDate(2004, 2, 29), true}, {QDate(2004, 3, 10), false},
        {QDate(2004, 3, 6), false},
    };
    for (const auto& c : cas)
        EXPECT_EQ(gras(c.jour), c.gras) << c.jour.toString().toStdString();

    // The core's operations: the day of the last one deleted loses its mark,
    // a new one's day takes it.
    ASSERT_TRUE(fctSupprimerRendezvous(1));
    // Slot 1, Dentiste, was the only live appointment on 05/03, so deleting it clears that day's
    // bold at once.
    EXPECT_FALSE(gras(QDate(2004, 3, 5)));
    Rendezvous nouveau;
    nouveau.Date = QStringLiteral("20/03/2004");
    nouveau.Heure_debut = QStringLiteral("08:00");
    nouveau.Titre = QStringLiteral("Réunion");
    ASSERT_TRUE(fctAjouterRendezvous(nouveau).reussi());
    EXPECT_TRUE(gras(QDate(2004, 3, 20)));

    // Another month shown: its days are read, a series' days among them.
    rdv("15/04/2004", "08:00", "Avril");
    Horaire mensuel;
    mensuel.regle = "FREQ=MONTHLY";
    Rendezvous serie = nouveau;
    serie.Date = QStringLiteral("22/01/2004");
    ASSERT_TRUE(fctAjouterRendezvous(serie, &mensuel).reussi());
    // Turning to April makes the calendar read that month: 15/04 comes from the table and 22/04 is
    // the monthly repeat of 22/01/2004, while 23/04 stays plain.
    grille->setCurrentPage(2004, 4);
    EXPECT_TRUE(gras(QDate(2004, 4, 15)));
    EXPECT_TRUE(gras(QDate(2004, 4, 22)));
    EXPECT_FALSE(gras(QDate(2004, 4, 23)));
}

} // namespace
