// View refreshes at capacity (1000 appointments in one week, 2000 contacts),
// beside the floor: one plain pass over the appointments converting each
// date once.
#include "agenda/textes.h"
#include "agenda/vue.h"
#include "platform/fenetres.h"
#include "platform/minuterie.h"
#include "store/state.h"
#include "tray/frm_menu.h"
#include "ui/frm_principal.h"

#include <QDate>
#include <benchmark/benchmark.h>

namespace {

void preparer()
{
    static bool fait = false;
    if (fait)
        return;
    fait = true;
    platform::Minuterie::setHorlogeReelle(false);
    platform::fenetres().afficherMenu = [](QMenu*, const QPoint&) {};
    new FrmMenu;
    auto* f = new FrmPrincipal;
    subCreerLignes();
    f->show();
    resetProgramState();
    for (int i = 1; i <= CAPACITE_CONTACTS; ++i) {
        tabContact[i].Nom = QStringLiteral("Durand-%1").arg(i * 7919 % 2000);
        tabContact[i].Prenom = QStringLiteral("Stéphanie");
    }
    dernierContact = CAPACITE_CONTACTS;
    for (int i = 1; i <= CAPACITE_RENDEZVOUS; ++i) {
        Rendezvous& rv = tabRendezvous[i];
        rv.Date = fctDateTexte(QDate(2004, 5, 3 + i % 7));
        rv.Heure_debut = QStringLiteral("%1:30").arg(i % 24, 2, 10, QLatin1Char('0'));
        rv.Titre = QStringLiteral("Réunion de suivi n°%1").arg(i);
        rv.Priorite = static_cast<qint16>(i % 3);
    }
    dernierRendezvous = CAPACITE_RENDEZVOUS;
    strAujourdhui = QStringLiteral("05/05/2004");
    setJourSelectionne(QDate(2004, 5, 5));
    subJourSemaine();
}

void rafraichir(benchmark::State& state, int panneau)
{
    preparer();
    subOuvrirMenu(panneau);
    for (auto _ : state)
        subRafraichirVue();
}

void refresh_agenda(benchmark::State& state) { rafraichir(state, 2); }
void refresh_planning(benchmark::State& state) { rafraichir(state, 3); }
void refresh_contacts(benchmark::State& state) { rafraichir(state, 1); }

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

} // namespace
