/*
 * Tests the Rappels reminder scheduler against a clock the tests set. It covers when each
 * appointment is announced, what is grouped, what is never announced, and how the lead-time menu
 * and Voir behave. installer starts the window, installs the scheduler and swaps its announce
 * callback for one that records each lot. rv adds appointments straight into tabRendezvous, and a
 * moves the clock and calls verifier. Each test then reads annonces for the slots announced since
 * the last read, and echeance for when the scheduler aims its next check.
 */
#include "ui/etat_fenetre.h"
#include "agenda/jour_selectionne.h"
#include "editing/operations_contact.h"
#include "reminders/rappels.h"
#include "settings/parametres.h"
#include "store/changements.h"
#include "store/state.h"
#include "store/horaires.h"
#include "support/fenetre.h"
#include "ui/frm_menu.h"
#include "ui/frm_principal.h"

#include <QCoreApplication>
#include <QMenu>
#include <QSettings>

namespace {

// The clock of these tests starts on 05/03/2004 at 14:00; the program's
// reminders run against it and record what they would announce.
class RappelsTest : public FenetreTest {
protected:
    void SetUp() override
    {
        FenetreTest::SetUp();
        horloge = QDateTime(QDate(2004, 3, 5), QTime(14, 0));
    }
    void installer()
    {
        demarrer();
        r = installerRappels();
        // Each call of annoncer is kept as one lot, so the tests can see how announcements are
        // grouped.
        r->annoncer = [this](const std::vector<Annonce>& a) { lots.push_back(a); };
    }
    int rv(const QString& date, const QString& heure, const QString& titre = QStringLiteral("Dentiste"))
    {
        Rendezvous& n = tabRendezvous[++dernierRendezvous];
        n.Date = date;
        n.Heure_debut = heure;
        n.Titre = titre;
        n.estNouveau = true;
        return dernierRendezvous;
    }
    // Only the time changes, on the current date. A change of day needs horloge set directly, as
    // done for 06/03.
    void a(int h, int m)
    {
        horloge = QDateTime(horloge.date(), QTime(h, m));
        r->verifier();
    }
    // The slots announced since the last call, lot by lot.
    std::vector<std::vector<int>> annonces()
    {
        std::vector<std::vector<int>> v;
        for (const auto& lot : lots) {
            v.emplace_back();
            for (const Annonce& x : lot)
                v.back().push_back(x.slot);
        }
        lots.clear();
        return v;
    }
    QDateTime le(int h, int m) const { return QDateTime(QDate(2004, 3, 5), QTime(h, m)); }

    Rappels* r = nullptr;
    std::vector<std::vector<Annonce>> lots;
};

using Lots = std::vector<std::vector<int>>;

TEST_F(RappelsTest, AnnouncedOnceAtTheLeadTimeWithTheSoundAndTheTimerAimedThere)
{
    peripheriquesSon = 1;
    installer();
    sonsJoues.clear();
    const int s = rv("05/03/2004", "14:15");
    // With the default ten-minute lead, a 14:15 start is due at 14:05.
    r->verifier();
    EXPECT_EQ(r->delai(), RAPPEL_DEFAUT);
    EXPECT_EQ(r->echeance(), le(14, 5));
    a(14, 4);
    EXPECT_EQ(annonces(), Lots{});
    a(14, 5);
    ASSERT_EQ(lots.size(), 1u);
    // Announced before it begins, so commence is false.
    EXPECT_FALSE(lots[0][0].commence);
    EXPECT_EQ(annonces(), (Lots{{s}}));
    EXPECT_EQ(sonsJoues, QStringList{"newrv.wav"});
    EXPECT_EQ(r->echeance(), QDateTime(QDate(2004, 3, 6), QTime(0, 0)));  // nothing left: midnight
    // Reaching the start and going past it announces nothing more and plays no sound again.
    a(14, 15);
    a(14, 20);
    EXPECT_EQ(annonces(), Lots{});
    EXPECT_EQ(sonsJoues, QStringList{"newrv.wav"});
}

// Each occurrence of a series is announced in its turn, and a whole day at
// 08:00 less the lead time; "Voir" goes to the occurrence's day.
TEST_F(RappelsTest, EachOccurrenceOfASeriesAndEachWholeDayInItsTurn)
{
    installer();
    Horaire quotidien;
    quotidien.regle = "FREQ=DAILY";
    const int s = rv("01/03/2004", "14:15", QStringLiteral("Chorale"));  // begun days ago
    // A daily rule: today's occurrence at 14:15 is due at 14:05, although the series began on
    // 01/03.
    poserHoraire(s, quotidien);
    Horaire journee;
    journee.journee = true;
    const int j = rv("06/03/2004", "00:00", QStringLiteral("Salon"));
    poserHoraire(j, journee);
    r->verifier();
    EXPECT_EQ(r->echeance(), le(14, 5));
    a(14, 5);
    EXPECT_EQ(annonces(), (Lots{{s}}));
    // By 14:20 today's occurrence is done, and tomorrow's whole day is not yet due.
    a(14, 20);
    EXPECT_EQ(annonces(), Lots{});
    // The next day: the whole day at 07:50, the series again at 14:05.
    horloge = QDateTime(QDate(2004, 3, 6), QTime(7, 50));
    r->verifier();
    EXPECT_EQ(annonces(), (Lots{{j}}));
    a(14, 5);
    EXPECT_EQ(annonces(), (Lots{{s}}));
    // fctDebutRappel now gives the start of the 06/03 occurrence.
    EXPECT_EQ(fctDebutRappel(s), QDateTime(QDate(2004, 3, 6), QTime(14, 15)));
}

// What was announced is kept by occurrence (UID and start) in the settings:
// the program started again within the lead time does not announce it again,
// while the series' next occurrence still comes in its turn.
TEST_F(RappelsTest, AnnouncedOccurrencesAreNotRepeatedAfterARestart)
{
    peripheriquesSon = 1;
    installer();
    const int s = rv("05/03/2004", "14:15", QStringLiteral("Chorale"));
    // A UID for the series and a database id for the single one give each occurrence a key that
    // lasts past the restart.
    tabRendezvous[s].identite.Uid = QStringLiteral("chorale@exemple");
    Horaire horaire;
    // Every two hours from 14:15, so the next occurrence is 16:15, due at 16:05.
    horaire.regle = "FREQ=HOURLY;INTERVAL=2";
    poserHoraire(s, horaire);
    const int simple = rv("05/03/2004", "14:10");
    tabRendezvous[simple].Id_rendezvous = 42;
    a(14, 5);
    // Both are due by 14:05 (14:15 and 14:10, less ten minutes), so they come in one lot.
    EXPECT_EQ(annonces(), (Lots{{s, simple}}));
    // Uninstalling and then installing again restarts the scheduler; what was announced is read
    // back from the settings.
    desinstallerRappels();
    horloge = le(14, 8);
    sonsJoues.clear();
    r = installerRappels();  // it looks at once: its sound would say so
    r->annoncer = [this](const std::vector<Annonce>& x) { lots.push_back(x); };
    r->verifier();
    EXPECT_EQ(annonces(), Lots{});
    EXPECT_EQ(sonsJoues, QStringList{});
    EXPECT_EQ(r->echeance(), le(16, 5));  // the next occurrence
    a(16, 5);
    EXPECT_EQ(annonces(), (Lots{{s}}));
}

TEST_F(RappelsTest, NeverAnnounced)
{
    installer();
    rv("05/03/2004", "13:30");  // already past when the program started
    r->verifier();
    const int supprime = rv("05/03/2004", "14:15");
    // A deleted record is skipped.
    tabRendezvous[supprime].estSupprime = true;
    // A start time that is empty or not a valid hh:mm never schedules anything.
    for (const char* heure : {"", "25:00", "14h15", "14:75", "abc", "14:15:00:00"})
        rv("05/03/2004", QString::fromLatin1(heure));
    // A date that does not exist.
    rv("31/02/2004", "14:15");
    rv("05/03/2004", "13:55");  // entered after its start
    r->verifier();
    // With nothing valid ahead, the next check is at midnight.
    EXPECT_EQ(r->echeance(), QDateTime(QDate(2004, 3, 6), QTime(0, 0)));
    // Checks every five minutes from 14:00 to 14:55 find nothing to announce.
    for (int m = 0; m < 60; m += 5)
        a(14, m);
    EXPECT_EQ(annonces(), Lots{});
}

TEST_F(RappelsTest, LateTimerOrResumeAnnouncesWithinAnHourOnly)
{
    installer();
    const int recent = rv("05/03/2004", "14:15");
    rv("05/03/2004", "14:12");
    r->verifier();
    a(15, 14);  // asleep from 14:00: 14:15 began 59 minutes ago, 14:12 62 minutes ago
    ASSERT_EQ(lots.size(), 1u);
    ASSERT_EQ(lots[0].size(), 1u);
    // Found after its start, so it is announced as begun. The one started more than an hour ago is
    // dropped.
    EXPECT_TRUE(lots[0][0].commence);
    EXPECT_EQ(fctResumeRappel(lots[0][0]), QStringLiteral("Le rendez-vous a commencé à 14:15 : Dentiste"));
    EXPECT_EQ(annonces(), (Lots{{recent}}));
}

TEST_F(RappelsTest, EditsAnnounceAgainOnlyWhenMovedLater)
{
    installer();
    const int s = rv("05/03/2004", "14:15");
    a(14, 5);
    EXPECT_EQ(annonces(), (Lots{{s}}));
    // Changing the title and moving the start earlier after the announcement do not announce
    // again.
    tabRendezvous[s].Titre = QStringLiteral("Dentiste (changé)");
    tabRendezvous[s].Heure_debut = QStringLiteral("14:10");
    a(14, 6);
    EXPECT_EQ(annonces(), Lots{});
    // Moved later to 14:40, it becomes due again at 14:30.
    tabRendezvous[s].Heure_debut = QStringLiteral("14:40");
    a(14, 7);
    EXPECT_EQ(r->echeance(), le(14, 30));
    a(14, 30);
    EXPECT_EQ(annonces(), (Lots{{s}}));
}

TEST_F(RappelsTest, TheChangeSignalChecksAgain)
{
    installer();
    const int s = rv("05/03/2004", "14:08");  // due at 13:58: announced as soon as it is added
    // The change signal queues a check, and processEvents lets it run.
    signalerChangement();
    QCoreApplication::processEvents();
    EXPECT_EQ(annonces(), (Lots{{s}}));
}

TEST_F(RappelsTest, ManyAtOnceComeInOneLot)
{
    installer();
    // 300 appointments at 14:30, all due at 14:20.
    for (int i = 0; i < 300; ++i)
        rv("05/03/2004", "14:30", QStringLiteral("R%1").arg(i));
    a(14, 20);
    ASSERT_EQ(lots.size(), 1u);
    EXPECT_EQ(lots[0].size(), 300u);
    EXPECT_EQ(fctResumeGroupe(lots[0]), QStringLiteral("300 rendez-vous à 14:30"));
    const QStringList corps = fctCorpsGroupe(lots[0]).split('\n');
    // The body lists ten, then one line for the rest: 300 − 10 = 290.
    ASSERT_EQ(corps.size(), 11);
    EXPECT_EQ(corps[0], QStringLiteral("14:30 R0"));
    EXPECT_EQ(corps[10], QStringLiteral("... et 290 autres"));
}

TEST_F(RappelsTest, Texts)
{
    installer();
    Contact& c = tabContact[++dernierContact];
    c.Nom = QStringLiteral("Martin");
    c.Prenom = QStringLiteral("Léa");
    c.Id_contact = 7;
    const int s = rv("05/03/2004", "09:05", QStringLiteral("Dentiste"));
    tabRendezvous[s].Id_contact = 7;
    tabRendezvous[s].Description = QStringLiteral("Apporter la radio\nseconde ligne");
    const int sans = rv("06/03/2004", "00:05", QString());
    const int perdu = rv("05/03/2004", "14:15");
    tabRendezvous[perdu].Id_contact = 99;  // the contact was deleted
    Contact& nouveau = tabContact[++dernierContact];  // added this run: no key yet
    nouveau.Nom = QStringLiteral("Roux");
    nouveau.Prenom = QStringLiteral("Paul");
    const int avecNouveau = rv("05/03/2004", "16:00", QStringLiteral("Visite"));
    tabRendezvous[avecNouveau].slotContactAjoute = dernierContact;
    // The cases are a contact and a two-line description (only the first line kept), an untitled
    // appointment on another day, and a begun one whose contact is gone. The last one's contact
    // was added this run and is found through slotContactAjoute.
    const struct { Annonce a; QString resume, corps; } cas[] = {
        {{s, le(9, 5), false}, "Rendez-vous à 09:05 : Dentiste", "avec " + fctTexteNom(1).simplified() + "\nApporter la radio"},
        {{sans, QDateTime(QDate(2004, 3, 6), QTime(0, 5)), false}, "Rendez-vous le 06/03 à 00:05", ""},
        {{perdu, le(14, 15), true}, "Le rendez-vous a commencé à 14:15 : Dentiste", ""},
        {{avecNouveau, le(16, 0), false}, "Rendez-vous à 16:00 : Visite", "avec Roux Paul"},
    };
    for (const auto& x : cas) {
        EXPECT_EQ(fctResumeRappel(x.a), x.resume);
        EXPECT_EQ(fctCorpsRappel(x.a), x.corps);
    }
}

TEST_F(RappelsTest, MidnightAndTheNextDay)
{
    installer();
    horloge = QDateTime(QDate(2004, 3, 5), QTime(23, 0));
    const int s = rv("06/03/2004", "00:05");
    r->verifier();
    // 00:05 on 06/03 less ten minutes is 23:55 the evening before.
    EXPECT_EQ(r->echeance(), QDateTime(QDate(2004, 3, 5), QTime(23, 55)));
    a(23, 55);
    EXPECT_EQ(annonces(), (Lots{{s}}));
}

TEST_F(RappelsTest, TheMenuChoiceIsKeptAndApplied)
{
    installer();
    QMenu* m = r->menu();
    QStringList textes;
    QString coche;
    for (QAction* x : m->actions()) {
        textes << x->text();
        if (x->isChecked())
            coche = x->text();
    }
    // The choices run from none to one hour, and ten minutes is the one checked by default.
    EXPECT_EQ(textes, (QStringList{"Aucun", "À l'heure du rendez-vous", "5 minutes avant", "10 minutes avant",
                                   "15 minutes avant", "30 minutes avant", "1 heure avant"}));
    EXPECT_EQ(coche, QStringLiteral("10 minutes avant"));
    // In the tray menu, just before the start at login.
    const QList<QAction*> tray = frmMenu->rubSystray->actions();
    const int i = tray.indexOf(frmMenu->menDemarrerwin);
    // i > 0, so the entry before it exists.
    ASSERT_GT(i, 0);
    EXPECT_EQ(tray[i - 1]->menu(), m);

    const int s = rv("05/03/2004", "14:45");
    r->verifier();
    m->actions()[6]->trigger();  // 1 heure avant: due already
    EXPECT_EQ(r->delai(), 60);
    EXPECT_EQ(annonces(), (Lots{{s}}));
    // The choice is stored in minutes under RAPPEL.
    EXPECT_EQ(fctLireParametre(QStringLiteral("RAPPEL"), 0), 60);

    m->actions()[0]->trigger();  // Aucun: no timer, nothing announced, even what passes meanwhile
    rv("05/03/2004", "14:20");
    a(14, 30);
    // With Aucun, echeance is invalid: no timer is set.
    EXPECT_FALSE(r->echeance().isValid());
    // Switching to 15 minutes afterwards does not announce the 14:20 appointment that went by
    // while reminders were off.
    m->actions()[4]->trigger();
    EXPECT_EQ(annonces(), Lots{});

    // A value that is no choice gives the default.
    subEcrireParametre(QStringLiteral("RAPPEL"), QStringLiteral("7"));
    // A new Rappels reads the stored value; 7 is not one of the choices, so the default applies.
    EXPECT_EQ(Rappels().delai(), RAPPEL_DEFAUT);
}

TEST_F(RappelsTest, VoirShowsTheWindowWithTheAppointment)
{
    installer();
    const int s = rv("07/03/2004", "10:00", QStringLiteral("Garage"));
    f().imgMinimizer_Click();
    ASSERT_TRUE(f().isHidden());
    subVoirRappel(s);
    EXPECT_TRUE(f().isVisible());
    EXPECT_TRUE(f().pctMenuVoirRV->isVisible());
    EXPECT_EQ(f().lblFVoir_Titre->text(), QStringLiteral("Garage"));
    EXPECT_EQ(f().lblFVoir_Date->text(), QStringLiteral("07/03/2004"));
    // On its own day in the agenda, its hour selected.
    EXPECT_EQ(iMenuActif, 2);
    EXPECT_EQ(jourSelectionne(), QDate(2004, 3, 7));
    // Only the hour is selected: 10 for a 10:00 start.
    EXPECT_EQ(heureSelectionnee, 10);
}

} // namespace
