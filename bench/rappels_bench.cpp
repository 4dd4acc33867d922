// The reminders' deadlines over 1 000 series of every kind begun ten years
// ago and 1 000 single appointments over the three days the reminders read:
// finding the next deadline (each time the timer is aimed), reading one
// changed appointment again, and reading them all (a new day, the load; what
// every check used to cost).
#include "store/horaires.h"
#include "store/plan_rappels.h"
#include "store/state.h"
#include "store/textes.h"

#include <benchmark/benchmark.h>

#include <iterator>

namespace {

const QDateTime MAINTENANT(QDate(2004, 5, 5), QTime(11, 20));

const char* const REGLES[] = {
    "FREQ=DAILY", "FREQ=WEEKLY", "FREQ=WEEKLY;BYDAY=MO,WE,FR", "FREQ=MONTHLY", "FREQ=MONTHLY;BYDAY=1WE",
    "FREQ=YEARLY", "FREQ=DAILY;INTERVAL=3", "FREQ=HOURLY;INTERVAL=5", "FREQ=DAILY;COUNT=5000",
    "FREQ=MONTHLY;BYMONTHDAY=-1",
};

PlanRappels& plan()
{
    static PlanRappels p;
    static const bool pret = [] {
        resetProgramState();
        for (int i = 1; i <= 1000; ++i) {
            Rendezvous& rv = tabRendezvous[i];
            rv.Date = fctDateTexte(MAINTENANT.date().addDays(i % 3 - 1));
            rv.Heure_debut = QStringLiteral("%1:%2").arg(i % 24, 2, 10, QLatin1Char('0')).arg(i % 60, 2, 10, QLatin1Char('0'));
            rv.Titre = QStringLiteral("Rendez-vous n°%1").arg(i);
        }
        for (int i = 1; i <= 1000; ++i) {
            const int slot = 1000 + i;
            Rendezvous& rv = tabRendezvous[slot];
            rv.Date = fctDateTexte(QDate(1994, 5, 2).addDays(i % 28));
            rv.Heure_debut = QStringLiteral("%1:15").arg(i % 24, 2, 10, QLatin1Char('0'));
            rv.Titre = QStringLiteral("Série n°%1").arg(i);
            rv.identite.Uid = QStringLiteral("serie-%1@corvane").arg(i);
            Horaire h;
            h.regle = REGLES[i % std::size(REGLES)];
            h.journee = i % 50 == 0;
            poserHoraire(slot, h);
        }
        dernierRendezvous = 2000;
        p.revoirTout(MAINTENANT);
        return true;
    }();
    (void)pret;
    return p;
}

void reminder_next_deadline_series(benchmark::State& state)
{
    PlanRappels& p = plan();
    const QDateTime minuit(MAINTENANT.date().addDays(1), QTime(0, 0));
    for (auto _ : state)
        benchmark::DoNotOptimize(p.prochaine(MAINTENANT, 10, minuit));
}

void reminder_read_one_change(benchmark::State& state)
{
    PlanRappels& p = plan();
    const std::vector<int> change{1500};
    for (auto _ : state)
        p.revoir(change, MAINTENANT);
}

void reminder_read_all(benchmark::State& state)
{
    PlanRappels& p = plan();
    for (auto _ : state)
        p.revoirTout(MAINTENANT);
}

} // namespace

BENCHMARK(reminder_next_deadline_series)->Unit(benchmark::kMicrosecond);
BENCHMARK(reminder_read_one_change)->Unit(benchmark::kMicrosecond);
BENCHMARK(reminder_read_all)->Unit(benchmark::kMicrosecond);
