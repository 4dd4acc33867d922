// Export and import of a large diary: 100 000 appointments, three a day.
#include "store/textes.h"
#include "exchange/echange.h"
#include "store/state.h"

#include <QDate>
#include <benchmark/benchmark.h>

namespace {

void remplir()
{
    // Empties the tables, then fills 100 000 appointments three per day from 1 January 2005: i = 1
    // to 3 fall on day 0 and i = 4 on day 1.
    resetProgramState();
    for (int i = 1; i <= 100000; ++i) {
        Rendezvous& rv = tabRendezvous[i];
        rv.Date = fctDateTexte(QDate(2005, 1, 1).addDays((i - 1) / 3));
        // Start hours are 8 + (i mod 3) × 3, giving 08:00, 11:00 and 14:00.
        rv.Heure_debut = QStringLiteral("%1:00").arg(8 + i % 3 * 3, 2, 10, QLatin1Char('0'));
        rv.Heure_fin = QStringLiteral("%1:30").arg(8 + i % 3 * 3, 2, 10, QLatin1Char('0'));
        rv.Titre = QStringLiteral("Rendez-vous n°%1").arg(i);
        rv.Description = QStringLiteral("Préparer le compte rendu et apporter les devis signés.");
        rv.Priorite = static_cast<qint16>(i % 3);
        // Keys cycle from 1 to 30000, so several appointments share each key.
        rv.Id_rendezvous = static_cast<decltype(rv.Id_rendezvous)>(i % 30000 + 1);
    }
    dernierRendezvous = 100000;
}

void export_agenda_large(benchmark::State& state)
{
    remplir();
    qsizetype octets = 0;
    for (auto _ : state)
        octets = fctExporterAgenda().contenu.size();
    // The size of the last export, in mebibytes.
    state.counters["Mo"] = double(octets) / (1024 * 1024);
    resetProgramState();
}
BENCHMARK(export_agenda_large)->Unit(benchmark::kMillisecond)->Iterations(2);

void import_agenda_large(benchmark::State& state)
{
    remplir();
    // The file is produced once, outside the timing, by the export of the filled diary.
    const QByteArray fichier = fctExporterAgenda().contenu;
    int ajoutes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Each import goes into an emptied diary, outside the timing, so every iteration adds all
        // 100 000 appointments again.
        resetProgramState();
        state.ResumeTiming();
        ajoutes = fctImporterContenu(fichier, QStringLiteral("grand.ics")).ajoutes;
    }
    state.counters["rendezvous"] = ajoutes;
    resetProgramState();
}
BENCHMARK(import_agenda_large)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
