#include "app/planificateur_synchro.h"

#include <gtest/gtest.h>

// When the window's runs come, with the time in the test's hands: the
// timers are fired by the test (no real countdown runs in the test
// programs) and the engine is a stand-in that counts.

namespace {

struct MoteurCompte {
    bool compte = true;
    bool enCours = false;
    int lances = 0;
    QList<int> attentes;

    MoteurPlanifie moteur()
    {
        return {[this] { return compte; },
                [this] {
                    if (enCours)
                        return false;
                    enCours = true;
                    ++lances;
                    return true;
                },
                [this] { return enCours; },
                [this](int limite) {
                    attentes << limite;
                    enCours = false;  // the run ends within the limit
                }};
    }
};

Changement changementDe(Origine origine)
{
    Changement c = Changement::ajout(TableChangee::Contact, 3);
    c.origine = origine;
    return c;
}

class PlanificateurTest : public ::testing::Test {
protected:
    MoteurCompte m;
    PlanificateurSynchro p{m.moteur()};

    // The run going on ends.
    void finir(bool reussi)
    {
        m.enCours = false;
        p.surTermine(reussi);
    }
};

TEST_F(PlanificateurTest, WithoutAnAccountNothingRunsAndNoTimerIsOn)
{
    m.compte = false;
    p.demarrer();
    p.surChangement(changementDe(Origine::Utilisateur));
    p.avantFin();
    EXPECT_EQ(m.lances, 0);
    EXPECT_TRUE(m.attentes.isEmpty());
    EXPECT_FALSE(p.periodique().enabled());
    EXPECT_FALSE(p.apresChangement().enabled());
}

TEST_F(PlanificateurTest, ARunAtStartThenEveryFifteenMinutes)
{
    p.demarrer();
    EXPECT_EQ(m.lances, 1);
    EXPECT_TRUE(p.periodique().enabled());
    EXPECT_EQ(p.periodique().interval(), 15 * 60 * 1000);
    // A tick while the run goes on starts nothing more.
    p.periodique().fire();
    EXPECT_EQ(m.lances, 1);
    finir(true);
    p.periodique().fire();
    EXPECT_EQ(m.lances, 2);
}

// Only the changes made here are sent; what the synchronisation applied,
// the load and the save's keys are not a reason for a run.
TEST_F(PlanificateurTest, TenSecondsAfterAChangeOfTheUserOrAnImportOnly)
{
    const std::pair<Origine, bool> cas[] = {{Origine::Utilisateur, true},     {Origine::Import, true},
                                            {Origine::Synchronisation, false}, {Origine::Chargement, false},
                                            {Origine::SauvegardeAuto, false}};
    p.demarrer();
    finir(true);
    for (const auto& [origine, attendu] : cas) {
        SCOPED_TRACE(static_cast<int>(origine));
        const int avant = m.lances;
        p.surChangement(changementDe(origine));
        ASSERT_EQ(p.apresChangement().enabled(), attendu);
        EXPECT_EQ(p.apresChangement().interval(), 10 * 1000);
        if (attendu) {
            p.apresChangement().fire();
            EXPECT_EQ(m.lances, avant + 1);
            EXPECT_FALSE(p.apresChangement().enabled());
            finir(true);
        }
        EXPECT_FALSE(p.changementsEnAttente());
    }
    Changement vide;
    p.surChangement(vide);
    EXPECT_FALSE(p.apresChangement().enabled());
}

TEST_F(PlanificateurTest, AChangeMadeDuringARunGoesAtItsEnd)
{
    p.demarrer();
    p.surChangement(changementDe(Origine::Utilisateur));
    EXPECT_FALSE(p.apresChangement().enabled());
    EXPECT_TRUE(p.changementsEnAttente());
    finir(true);
    EXPECT_TRUE(p.apresChangement().enabled());
    p.apresChangement().fire();
    EXPECT_EQ(m.lances, 2);
}

// A server that fails is tried again at the next period, not ten seconds
// later in a loop; the changes it did not take still wait, for the quit too.
TEST_F(PlanificateurTest, AFailedRunKeepsItsChangesWaitingWithoutRetryingAtOnce)
{
    p.demarrer();
    finir(true);
    p.surChangement(changementDe(Origine::Utilisateur));
    p.apresChangement().fire();
    EXPECT_FALSE(p.changementsEnAttente());
    finir(false);
    EXPECT_TRUE(p.changementsEnAttente());
    EXPECT_FALSE(p.apresChangement().enabled());
    p.avantFin();
    EXPECT_EQ(m.lances, 3);
    ASSERT_EQ(m.attentes.size(), 1);
    EXPECT_LE(m.attentes[0], 10 * 1000);
    EXPECT_GT(m.attentes[0], 9 * 1000);
}

TEST_F(PlanificateurTest, AtQuitTheRunGoingOnIsAwaitedTenSecondsAndNothingMoreWithoutChanges)
{
    p.demarrer();
    p.avantFin();
    EXPECT_EQ(m.attentes, QList<int>{10 * 1000});
    EXPECT_EQ(m.lances, 1);
    EXPECT_FALSE(p.periodique().enabled());
    // After the quit's run, changes wait for the next start.
    p.surChangement(changementDe(Origine::Utilisateur));
    p.surTermine(true);
    EXPECT_FALSE(p.apresChangement().enabled());
    EXPECT_EQ(m.lances, 1);
}

} // namespace
