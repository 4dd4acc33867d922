// View refreshes of a small and a large diary; the large refreshes are
// measured against the small ones in the same run. Beside them the floor: one
// plain pass over the small diary's appointments converting each date once.
#include "store/textes.h"
#include "agenda/vue.h"
#include "widgets/fenetres.h"
#include "platform/minuterie.h"
#include "store/state.h"
#include "ui/etat_fenetre.h"
#include "ui/frm_menu.h"
#include "ui/frm_principal.h"
#include "agenda/navigation.h"
#include "store/changements.h"
#include "store/horaires.h"
#include "store/occurrences.h"

#include <QDate>
#include <benchmark/benchmark.h>

namespace {

// The small diary: 2000 contacts and 1000 appointments in the week shown.
// The large one: 20 000 contacts, and the same week among 100 000
// appointments, three a day over the following ninety years.
int taille = -1;  // the diary in the tables: 0 small, 1 large, -1 another

void preparer(bool grand = false)
{
    static bool fenetre = false;
    if (!fenetre) {
        fenetre = true;
        platform::Minuterie::setHorlogeReelle(false);
        platform::fenetres().afficherMenu = [](QMenu*, const QPoint&) {};
        new FrmMenu;
        auto* f = new FrmPrincipal;
        subCreerLignes();
        f->show();
    }
    if (taille == int(grand))
        return;
    taille = int(grand);
    resetProgramState();
    const int nbContacts = grand ? 20000 : 2000;
    for (int i = 1; i <= nbContacts; ++i) {
        tabContact[i].Nom = QStringLiteral("Durand-%1").arg(i * 7919 % nbContacts);
        tabContact[i].Prenom = QStringLiteral("Stéphanie");
    }
    dernierContact = nbContacts;
    for (int i = 1; i <= 1000; ++i) {
        Rendezvous& rv = tabRendezvous[i];
        rv.Date = fctDateTexte(QDate(2004, 5, 3 + i % 7));
        rv.Heure_debut = QStringLiteral("%1:30").arg(i % 24, 2, 10, QLatin1Char('0'));
        rv.Titre = QStringLiteral("Réunion de suivi n°%1").arg(i);
        rv.Priorite = static_cast<qint16>(i % 3);
    }
    const int nbRendezvous = grand ? 100000 : 1000;
    for (int i = 1001; i <= nbRendezvous; ++i) {
        Rendezvous& rv = tabRendezvous[i];
        rv.Date = fctDateTexte(QDate(2005, 1, 1).addDays((i - 1001) / 3));
        rv.Heure_debut = QStringLiteral("%1:00").arg(8 + i % 3 * 3, 2, 10, QLatin1Char('0'));
        rv.Titre = QStringLiteral("Rendez-vous n°%1").arg(i);
        rv.Priorite = static_cast<qint16>(i % 3);
    }
    dernierRendezvous = nbRendezvous;
    strAujourdhui = QStringLiteral("05/05/2004");
    setJourSelectionne(QDate(2004, 5, 5));
    subJourSemaine();
}

// 1000 series of every kind begun ten years before the week shown, and the
// small diary's 1000 plain appointments in that week.
const char* const regles[] = {
        "FREQ=DAILY",
        "FREQ=WEEKLY",
        "FREQ=WEEKLY;BYDAY=MO,WE,FR",
        "FREQ=MONTHLY",
        "FREQ=MONTHLY;BYDAY=2TU",
        "FREQ=YEARLY",
        "FREQ=DAILY;INTERVAL=3",
        "FREQ=WEEKLY;UNTIL=20300101T000000",
        "FREQ=DAILY;COUNT=5000",
        "FREQ=MONTHLY;BYMONTHDAY=-1",
};

void preparerSeries()
{
    taille = -1;
    preparer();
    for (int i = 1; i <= 1000; ++i) {
        const int slot = 1000 + i;
        Rendezvous& rv = tabRendezvous[slot];
        rv.Date = fctDateTexte(QDate(1994, 5, 2).addDays(i % 28));
        rv.Heure_debut = QStringLiteral("%1:15").arg(i % 24, 2, 10, QLatin1Char('0'));
        rv.Titre = QStringLiteral("Série n°%1").arg(i);
        rv.Priorite = static_cast<qint16>(i % 3);
        Horaire h;
        h.regle = regles[i % std::size(regles)];
        h.journee = i % 50 == 0;
        h.joursEnPlus = i % 100 == 0 ? 2 : 0;
        h.exceptions = {QDateTime(QDate(2004, 5, 5), QTime(i % 24, 15))};
        poserHoraire(slot, h);
    }
    dernierRendezvous = 2000;
    taille = -1;
    setJourSelectionne(QDate(2004, 5, 5));
    subJourSemaine();
    signalerChangement();
}

enum class Avant { Rien, ChangementDUneSerie, Chargement };

void rafraichirSeries(benchmark::State& state, int panneau, Avant avant)
{
    preparerSeries();
    subOuvrirMenu(panneau);
    const int slot = 1500;
    Horaire h = *horaireDe(slot);
    for (auto _ : state) {
        if (avant == Avant::ChangementDUneSerie) {
            // One series gets or loses an exception: only it is read again.
            h.exceptions.push_back(QDateTime(QDate(2004, 5, 6), QTime(slot % 24, 15)));
            if (h.exceptions.size() > 2)
                h.exceptions.resize(1);
            poserHoraire(slot, h);
            signalerChangement(Changement::modification(TableChangee::Rendezvous, slot));
        } else if (avant == Avant::Chargement) {
            signalerChangement();  // the tables were read again: every series is
        }
        subRafraichirVue();
    }
}

// One series of each kind begun ten years before, over the seven weeks a
// view change expands: what a change costs per series.
void expand_series(benchmark::State& state)
{
    Rendezvous rv;
    rv.Date = QStringLiteral("02/05/1994");
    rv.Heure_debut = QStringLiteral("09:15");
    Horaire h;
    h.regle = regles[state.range(0)];
    std::vector<Occurrence> o;
    for (auto _ : state) {
        o.clear();
        occurrencesEntre(1, rv, &h, QDate(2004, 4, 21), QDate(2004, 6, 9), o);
        benchmark::DoNotOptimize(o.data());
    }
    state.SetLabel(regles[state.range(0)]);
}

void refresh_agenda_series(benchmark::State& state) { rafraichirSeries(state, 2, Avant::Rien); }
void refresh_planning_series(benchmark::State& state) { rafraichirSeries(state, 3, Avant::Rien); }
void refresh_agenda_series_after_change(benchmark::State& state)
{
    rafraichirSeries(state, 2, Avant::ChangementDUneSerie);
}
void refresh_agenda_series_after_load(benchmark::State& state) { rafraichirSeries(state, 2, Avant::Chargement); }

void rafraichir(benchmark::State& state, int panneau, bool grand = false)
{
    preparer(grand);
    subOuvrirMenu(panneau);
    for (auto _ : state)
        subRafraichirVue();
}

void refresh_agenda(benchmark::State& state) { rafraichir(state, 2); }
void refresh_planning(benchmark::State& state) { rafraichir(state, 3); }
void refresh_contacts(benchmark::State& state) { rafraichir(state, 1); }
void refresh_agenda_large(benchmark::State& state) { rafraichir(state, 2, true); }
void refresh_planning_large(benchmark::State& state) { rafraichir(state, 3, true); }
void refresh_contacts_large(benchmark::State& state) { rafraichir(state, 1, true); }

void scan_reference(benchmark::State& state)
{
    preparer();
    const QDate jour(2004, 5, 5);
    for (auto _ : state) {
        int n = 0;
        for (int k = 1; k <= dernierRendezvous; ++k)
            n += fctTexteDate(tabRendezvous[k].Date) == jour ? 1 : 0;
        benchmark::DoNotOptimize(n);
    }
}

BENCHMARK(refresh_agenda)->Unit(benchmark::kMicrosecond);
BENCHMARK(refresh_planning)->Unit(benchmark::kMicrosecond);
BENCHMARK(refresh_contacts)->Unit(benchmark::kMicrosecond);
BENCHMARK(scan_reference)->Unit(benchmark::kMicrosecond);
BENCHMARK(refresh_agenda_large)->Unit(benchmark::kMicrosecond);
BENCHMARK(refresh_planning_large)->Unit(benchmark::kMicrosecond);
BENCHMARK(refresh_contacts_large)->Unit(benchmark::kMillisecond);
BENCHMARK(expand_series)->DenseRange(0, static_cast<int>(std::size(regles)) - 1)->Unit(benchmark::kMicrosecond);
BENCHMARK(refresh_agenda_series)->Unit(benchmark::kMicrosecond);
BENCHMARK(refresh_planning_series)->Unit(benchmark::kMicrosecond);
BENCHMARK(refresh_agenda_series_after_change)->Unit(benchmark::kMicrosecond);
BENCHMARK(refresh_agenda_series_after_load)->Unit(benchmark::kMicrosecond);

} // namespace
