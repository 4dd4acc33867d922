// Imports of hostile-sized files, each into an empty diary: one 20 MB line,
// one event with 20 000 exception dates, 100 000 contacts. Each must finish
// in a few seconds or be refused with a reason.
#include "exchange/echange.h"
#include "store/state.h"

#include <QByteArray>
#include <QDate>
#include <benchmark/benchmark.h>

namespace {

QByteArray uneLigneDe20Mo()
{
    QByteArray f = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:a\r\nDTSTART:20260105T100000Z\r\n"
                   "SUMMARY:Long\r\nDESCRIPTION:";
    // 20 × 1024 × 1024 = 20 971 520 bytes of 'x' with no line break, so the whole description is a
    // single line.
    f += QByteArray(20 * 1024 * 1024, 'x');
    f += "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
    return f;
}

QByteArray vingtMilleExceptions()
{
    QByteArray f = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:b\r\nDTSTART:20000101T100000Z\r\n"
                   "SUMMARY:Quotidien\r\nRRULE:FREQ=DAILY\r\n";
    // One daily series starting 1 January 2000, with an EXDATE for every day from 2 January 2000
    // on for 20 000 days, each at the series' 10:00 UTC start time.
    for (int i = 0; i < 20000; ++i)
        f += "EXDATE:" + QDate(2000, 1, 2).addDays(i).toString("yyyyMMdd").toLatin1() + "T100000Z\r\n";
    f += "END:VEVENT\r\nEND:VCALENDAR\r\n";
    return f;
}

QByteArray centMilleFiches()
{
    QByteArray f;
    // 100 000 separate vCards, each with a name numbered i and the same phone number.
    for (int i = 0; i < 100000; ++i)
        f += "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Nom" + QByteArray::number(i) + ";Prenom;;;\r\nFN:Prenom Nom"
             + QByteArray::number(i) + "\r\nTEL:0102030405\r\nEND:VCARD\r\n";
    return f;
}

void importer(benchmark::State& state, const QByteArray& fichier, const char* nom)
{
    // Kept outside the loop so the counters report the last iteration's result.
    ResultatImport r;
    for (auto _ : state) {
        state.PauseTiming();
        // Each import starts from an emptied diary, outside the timing.
        resetProgramState();
        state.ResumeTiming();
        r = fctImporterContenu(fichier, QString::fromLatin1(nom));
    }
    state.counters["ajoutes"] = r.ajoutes;
    // 1 when the import was refused, 0 when it succeeded, so a refusal shows in the report beside
    // its time.
    state.counters["refuse"] = r.reussi ? 0 : 1;
    resetProgramState();
}

void import_ligne_20_mo(benchmark::State& state) { importer(state, uneLigneDe20Mo(), "ligne.ics"); }
void import_20000_exceptions(benchmark::State& state) { importer(state, vingtMilleExceptions(), "exdate.ics"); }
void import_100000_contacts(benchmark::State& state) { importer(state, centMilleFiches(), "fiches.vcf"); }

// A single iteration each: one pass over these sizes is the measure, whether it ends in a result
// or a refusal.
BENCHMARK(import_ligne_20_mo)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(import_20000_exceptions)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(import_100000_contacts)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
