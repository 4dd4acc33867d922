/*
 * Tests the small badge window (frmMessage) that shows at start how many appointments fall today,
 * and its sound and blinking. The fixture recreates the database before each test. aujourdhui
 * inserts rows dated 05/03/2004 at 18:00, and alerte writes the settings file directly. The timers
 * are fired by hand with fire(), so each test steps through Timer_NewRV, Timer_Repetition and
 * TimerQuitter in order, checking the state after each tick.
 */
#include "ui/frm_message.h"
#include "settings/parametres.h"
#include "ui/etat_fenetre.h"
#include "support/fenetre.h"
#include "ui/frm_principal.h"

#include <QFile>
#include <QSettings>

namespace {

class AlerteTest : public FenetreTest {
protected:
    void SetUp() override
    {
        FenetreTest::SetUp();
        // Removing the database file first keeps earlier rows out of this test's counts.
        QFile::remove(cheminBase());
        creerBase();
    }
    void aujourdhui(int nombre)
    {
        // Each call adds that many rows on the day the badge counts as today, as the expected
        // counts show.
        for (int i = 0; i < nombre; ++i)
            sql("INSERT INTO rendezvous (Date, Heure_debut, Titre) VALUES ('05/03/2004', '18:00', 'Soir')");
    }
    void alerte(bool active)
    {
        QSettings s(dossier.filePath("config/Corvane/Corvane.conf"), QSettings::IniFormat);
        // FF=1 marks the settings as not a first run, so ARV is read as stored rather than
        // replaced by defaults.
        s.setValue("Settings_Corvane/FF", "1");
        s.setValue("Settings_Corvane/ARV", active ? "1" : "0");
    }
    // The badge blinks by changing the count label's text colour; this reads that colour.
    QColor couleur() const { return frmMessage()->lblNbMessage->palette().color(QPalette::WindowText); }
};

TEST_F(AlerteTest, BadgeShowsTodaysCountThenSoundAndTwentyEightBlinks)
{
    aujourdhui(2);
    // One sound device, so the sound timer gets armed.
    peripheriquesSon = 1;
    demarrer();
    ASSERT_NE(frmMessage(), nullptr);
    EXPECT_TRUE(frmMessage()->isVisible());
    EXPECT_EQ(frmMessage()->lblNbMessage->text(), QStringLiteral("2"));
    EXPECT_TRUE(f().Timer_NewRV->enabled());
    // One tick plays both sounds in order, turns this timer off and hands over to the blink timer.
    f().Timer_NewRV->fire();
    EXPECT_EQ(sonsJoues, (QStringList{"debut.wav", "newrv.wav"}));
    EXPECT_FALSE(f().Timer_NewRV->enabled());
    EXPECT_TRUE(frmMessage()->Timer_Repetition->enabled());
    frmMessage()->Timer_Repetition->fire();
    EXPECT_EQ(couleur(), QColor(Qt::white));
    // Tick 1 turned the label white; after 28 ticks in all it is red again.
    for (int i = 2; i <= 28; ++i)
        frmMessage()->Timer_Repetition->fire();
    EXPECT_EQ(couleur(), QColor(Qt::red));
    EXPECT_TRUE(frmMessage()->Timer_Repetition->enabled());
    frmMessage()->Timer_Repetition->fire();  // the 29th tick stops it
    EXPECT_FALSE(frmMessage()->Timer_Repetition->enabled());
    // The stopping tick leaves the colour as it was.
    EXPECT_EQ(couleur(), QColor(Qt::red));
}

TEST_F(AlerteTest, NoSoundDeviceOrNothingLeftMeansNoTimer)
{
    // Appointments but no sound device, then a sound device but nothing today. Neither arms
    // Timer_NewRV, yet the badge shows the count, 0 included.
    const struct { int rdv, son; bool timer; } cas[] = {{2, 0, false}, {0, 1, false}};
    for (const auto& c : cas) {
        // TearDown then SetUp gives each case a fresh database and window.
        TearDown();
        SetUp();
        aujourdhui(c.rdv);
        peripheriquesSon = c.son;
        demarrer();
        EXPECT_TRUE(frmMessage()->isVisible());
        EXPECT_EQ(frmMessage()->lblNbMessage->text(), QString::number(c.rdv));
        EXPECT_EQ(f().Timer_NewRV->enabled(), c.timer);
    }
}

TEST_F(AlerteTest, AlertOffShowsNoBadge)
{
    alerte(false);
    aujourdhui(3);
    peripheriquesSon = 1;
    demarrer();
    // ARV=0 turns the alert off, so neither the badge nor the sound timer follows.
    EXPECT_FALSE(alerteActive);
    EXPECT_FALSE(frmMessage() && frmMessage()->isVisible());
    EXPECT_FALSE(f().Timer_NewRV->enabled());
}

TEST_F(AlerteTest, ClickBringsTheWindowBackCornerOnlyCloses)
{
    demarrer();
    // Minimising hides the main window and leaves the badge. lblQuitter_Click only starts
    // TimerQuitter, and its tick unloads the badge.
    f().imgMinimizer_Click();
    frmMessage()->lblQuitter_Click();
    EXPECT_TRUE(f().isHidden());
    EXPECT_TRUE(frmMessage()->TimerQuitter->enabled());
    frmMessage()->TimerQuitter->fire();
    EXPECT_EQ(frmMessage(), nullptr);

    TearDown();
    SetUp();
    demarrer();
    f().imgMinimizer_Click();
    // A click on the badge body shows the main window again; the badge still closes on the timer's
    // tick.
    frmMessage()->Form_Click();
    EXPECT_TRUE(f().isVisible());
    frmMessage()->TimerQuitter->fire();
    EXPECT_EQ(frmMessage(), nullptr);
}

} // namespace
