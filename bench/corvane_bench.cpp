// Load and save at capacity, each beside the same work done with bare SQLite
// calls into plain structs (the reference the program is measured against).
#include "persistence/sauvegarde_differee.h"
#include "persistence/schema.h"
#include "persistence/transfert.h"
#include "platform/database.h"
#include "platform/services.h"
#include "store/journal.h"
#include "store/operations.h"
#include "store/state.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>
#include <vector>

namespace {

// Function-local static, so the temporary directory is created on first call and removed with all
// its files at program exit; every path below lives under it.
QTemporaryDir& dossier()
{
    static QTemporaryDir d;
    return d;
}

// The model file is built once per process and copied over the working file bdd.mdb before each
// run that writes or must start from it.
QString cheminModele() { return dossier().filePath("modele.mdb"); }
QString cheminTravail() { return dossier().filePath("bdd.mdb"); }

// Contacts and appointments with realistic text lengths.
void remplirModele(const QString& chemin, int nbContacts, int nbRendezvous)
{
    // Fills in one transaction: each recursive common table expression counts i from 1 to the
    // requested number and inserts one row per value, so a contact's name and email carry its own
    // i.
    creerBaseVide(chemin);
    platform::Base b(chemin, platform::Base::Mode::LectureEcriture);
    b.executer("BEGIN");
    b.executer(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i < %1)"
        " INSERT INTO contact (Nom, Prenom, Adresse1, Adresse2, CP, Ville, Pays, Telephone,"
        " Telecopie, Societe, Portable, Email, Note)"
        " SELECT 'Durand-' || i, 'Stéphanie', i || ' rue des Lilas', 'Bâtiment B', '69003',"
        " 'Lyon', 'France', '04 78 12 34 56', '04 78 12 34 57', 'Société Générale des Eaux',"
        " '06 12 34 56 78', 'stephanie.durand' || i || '@exemple.fr',"
        " 'Rencontrée au salon de l''agriculture ; préfère être appelée le matin.' FROM n")
                   .arg(nbContacts).toUtf8().constData());
    b.executer(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i < %1)"
        " INSERT INTO rendezvous (Date, Heure_debut, Heure_fin, Titre, Description, Priorite,"
        " Id_contact) SELECT printf('%02d/05/2004', 3 + i % 7), printf('%02d:30', i % 24),"
        " printf('%02d:59', i % 24), 'Réunion de suivi du projet n°' || i,"
        " 'Préparer le compte rendu, apporter les devis signés et la liste des questions.',"
        " i % 3, 1 + i % %2 FROM n")
                   .arg(nbRendezvous).arg(nbContacts).toUtf8().constData());
    b.executer("COMMIT");
}

// 2000 contacts and 1000 appointments.
void creerModele()
{
    static bool fait = false;
    if (!fait)
        remplirModele(cheminModele(), 2000, 1000);
    // The flag is set whether or not the fill ran, so later benchmarks in the same process reuse
    // the model built by the first one.
    fait = true;
}

void copierModele()
{
    // QFile::copy does not overwrite an existing file, so the previous working copy is removed
    // first; without this the copy would fail and the old, possibly already saved-to, file would
    // stay.
    QFile::remove(cheminTravail());
    QFile::copy(cheminModele(), cheminTravail());
}

void preparerProgramme()
{
    creerModele();
    copierModele();
    // Points the program's folder at the temporary directory, which holds the working copy bdd.mdb
    // just made.
    platform::services().dossierProgramme = [] { return dossier().path(); };
}

void load_capacity(benchmark::State& state)
{
    preparerProgramme();
    for (auto _ : state) {
        // Clearing the tables and setting today's date stay out of the measured time, so only
        // subTransfert(false), the load, is timed.
        state.PauseTiming();  // the program loads once, into fresh tables
        resetProgramState();
        strAujourdhui = QStringLiteral("05/05/2004");
        state.ResumeTiming();
        subTransfert(false);
        // Keeps the compiler from discarding the load, whose visible result is the last
        // appointment slot filled.
        benchmark::DoNotOptimize(dernierRendezvous);
    }
}
BENCHMARK(load_capacity)->Unit(benchmark::kMillisecond);

// One plain record per contact row: the key and the 13 text columns in the order of the SELECT
// below.
struct ContactBrut { int id; std::string champs[13]; };
struct RendezvousBrut { int id; std::string date, debut, fin, titre, description; int priorite, contact; };

std::string colonne(sqlite3_stmt* s, int i)
{
    // sqlite3_column_text is called before sqlite3_column_bytes so the byte count matches the text
    // form; an SQL NULL gives a null pointer and becomes an empty string.
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
    return p ? std::string(p, sqlite3_column_bytes(s, i)) : std::string();
}

// Every row into fresh plain structs, as the program's one load fills empty tables.
int lireBrut(const std::string& chemin)
{
    // Both vectors start with one unused element, so the first row read lands at index 1 and the
    // returned count is the number of rows plus 2.
    std::vector<ContactBrut> contacts(1);
    std::vector<RendezvousBrut> rdv(1);
    sqlite3* db = nullptr;
    sqlite3_open_v2(chemin.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    // One read transaction around both queries, so the file is locked once rather than once per
    // statement.
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "SELECT Id_contact, Nom, Prenom, Adresse1, Adresse2, CP, Ville, Pays,"
                           " Telephone, Telecopie, Societe, Portable, Email, Note FROM contact"
                           " ORDER BY rowid", -1, &s, nullptr);
    while (sqlite3_step(s) == SQLITE_ROW) {
        // emplace_back grows the vector row by row with no reserve, the cost of filling fresh
        // tables that the comparison keeps.
        ContactBrut& c = contacts.emplace_back();
        c.id = sqlite3_column_int(s, 0);
        for (int i = 0; i < 13; ++i)
            c.champs[i] = colonne(s, i + 1);
    }
    sqlite3_finalize(s);
    sqlite3_prepare_v2(db, "SELECT Id_rendezvous, Date, Heure_debut, Heure_fin, Titre,"
                           " Description, Priorite, Id_contact FROM rendezvous ORDER BY rowid",
                       -1, &s, nullptr);
    while (sqlite3_step(s) == SQLITE_ROW) {
        RendezvousBrut& r = rdv.emplace_back();
        r.id = sqlite3_column_int(s, 0);
        r.date = colonne(s, 1);
        r.debut = colonne(s, 2);
        r.fin = colonne(s, 3);
        r.titre = colonne(s, 4);
        r.description = colonne(s, 5);
        r.priorite = sqlite3_column_int(s, 6);
        r.contact = sqlite3_column_int(s, 7);
    }
    sqlite3_finalize(s);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    // The count is returned so that DoNotOptimize has a value depending on every row read.
    return static_cast<int>(contacts.size() + rdv.size());
}

void load_raw_sqlite(benchmark::State& state)
{
    preparerProgramme();
    // The working copy prepared just before is read in every iteration; reading does not change
    // it, so it is never copied again.
    const std::string chemin = cheminTravail().toStdString();
    for (auto _ : state)
        benchmark::DoNotOptimize(lireBrut(chemin));
}
BENCHMARK(load_raw_sqlite)->Unit(benchmark::kMillisecond);

// 20 000 contacts and 100 000 appointments.
QString cheminGrand()
{
    // Built on first call only, in its own subdirectory grand so it can be the program's folder
    // under the same file name bdd.mdb; later calls return the stored path without filling again.
    static const QString chemin = [] {
        const QString c = dossier().filePath("grand/bdd.mdb");
        QDir().mkpath(dossier().filePath("grand"));
        remplirModele(c, 20000, 100000);
        return c;
    }();
    return chemin;
}

void load_large(benchmark::State& state)
{
    const QString chemin = cheminGrand();
    // Unlike the capacity benchmarks, this one has no model copy: it loads the large file
    // directly, which no load changes.
    platform::services().dossierProgramme = [] { return dossier().filePath("grand"); };
    for (auto _ : state) {
        state.PauseTiming();
        resetProgramState();
        strAujourdhui = QStringLiteral("05/05/2004");
        state.ResumeTiming();
        subTransfert(false);
        benchmark::DoNotOptimize(dernierRendezvous);
    }
    // Counters read after the loop report what the last load filled, proving the whole large file
    // was read.
    state.counters["rendezvous"] = dernierRendezvous;
    state.counters["contacts"] = dernierContact;
    // Clears the 100 000-appointment state so the benchmarks that follow do not start from it.
    resetProgramState();
}
BENCHMARK(load_large)->Unit(benchmark::kMillisecond);

void load_large_raw_sqlite(benchmark::State& state)
{
    const std::string chemin = cheminGrand().toStdString();
    for (auto _ : state)
        benchmark::DoNotOptimize(lireBrut(chemin));
}
BENCHMARK(load_large_raw_sqlite)->Unit(benchmark::kMillisecond);

// 200 added, 200 modified and 200 deleted entries in each journal.
void remplirJournaux()
{
    // Starts from a full load of the working copy, so the journals below refer to records that
    // exist in the file.
    resetProgramState();
    strAujourdhui = QStringLiteral("05/05/2004");
    subTransfert(false);
    for (int i = 0; i < 200; ++i) {
        // Each modified record's text really changes, so the save has a different row to write
        // rather than identical values.
        tabContact[1 + i].Note += QStringLiteral(" (modifié)");
        noterModificationContact(1 + i);
        // Modified slots are 1–200 and deleted slots are 1001–1200 for contacts and 501–700 for
        // appointments, so no slot is both changed and deleted.
        noterSuppressionContact(1001 + i);
        tabRendezvous[1 + i].Titre += QStringLiteral(" !");
        noterModificationRendezvous(1 + i);
        noterSuppressionRendezvous(501 + i);
    }
    for (int i = 0; i < 200; ++i) {
        // The tables are full: new records take the slots of deleted ones'
        // copies beyond capacity, so we add into a fresh state instead.
        // Like any record added in a run, they have no key yet.
        journalContact.ajoute.entrees.push_back(static_cast<qint16>(1201 + i));
        tabContact[1201 + i].estNouveau = true;
        // A key of 0 together with estNouveau marks the record as one the save must insert.
        tabContact[1201 + i].Id_contact = 0;
        journalRendezvous.ajoute.entrees.push_back(static_cast<qint16>(701 + i));
        tabRendezvous[701 + i].estNouveau = true;
        tabRendezvous[701 + i].Id_rendezvous = 0;
    }
}

void save_full_journals(benchmark::State& state)
{
    preparerProgramme();
    for (auto _ : state) {
        state.PauseTiming();
        // Each iteration restores the model file and rebuilds the same journals outside the
        // timing, so every measured save writes the same 600 changes per table into the same
        // starting file.
        copierModele();
        remplirJournaux();
        state.ResumeTiming();
        const auto r = subTransfert(true);
        // A failed save stops this benchmark with the program's reason instead of reporting a time
        // for work not done.
        if (!r.reussi)
            state.SkipWithError(r.raison.toStdString().c_str());
    }
}
// Real time is used because the save waits on the disk, which processor time would not count.
BENCHMARK(save_full_journals)->Unit(benchmark::kMillisecond)->UseRealTime();

void save_raw_sqlite(benchmark::State& state)
{
    preparerProgramme();
    const std::string chemin = cheminTravail().toStdString();
    const std::string texte = "Réunion de suivi du projet, nouvelle version";
    for (auto _ : state) {
        state.PauseTiming();
        copierModele();
        state.ResumeTiming();
        sqlite3* db = nullptr;
        sqlite3_open_v2(chemin.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
        // BEGIN IMMEDIATE takes the write lock at once, so all statements below share one write
        // transaction and one commit.
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        // Runs one prepared statement 200 times: it binds the same text to parameters 1 to
        // nbTextes, then i modulo 3 to each of the next nbEntiers, then, when cleDe is nonzero,
        // the key cleDe + i to the parameter after them.
        auto lancer = [&](const char* sql, int nbTextes, int nbEntiers, int cleDe) {
            sqlite3_stmt* s = nullptr;
            sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
            for (int i = 0; i < 200; ++i) {
                for (int c = 1; c <= nbTextes; ++c)
                    sqlite3_bind_text(s, c, texte.data(), static_cast<int>(texte.size()), SQLITE_TRANSIENT);
                for (int c = nbTextes + 1; c <= nbTextes + nbEntiers; ++c)
                    sqlite3_bind_int(s, c, i % 3);
                if (cleDe)
                    sqlite3_bind_int(s, nbTextes + nbEntiers + (nbTextes + nbEntiers ? 1 : 1), cleDe + i);
                sqlite3_step(s);
                sqlite3_reset(s);
            }
            sqlite3_finalize(s);
        };
        lancer("INSERT INTO contact (Nom, Prenom, Adresse1, Adresse2, CP, Ville, Pays, Telephone,"
               " Telecopie, Societe, Portable, Email, Note) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)", 13, 0, 0);
        // Keys 1001 to 1200, the same contacts the program's journal deletes.
        lancer("DELETE FROM contact WHERE Id_contact = ?1", 0, 0, 1001);
        // Thirteen texts then the key at ?14, for contacts 1 to 200, the ones the program
        // modifies.
        lancer("UPDATE contact SET Nom=?1, Prenom=?2, Adresse1=?3, Adresse2=?4, CP=?5, Ville=?6,"
               " Pays=?7, Telephone=?8, Telecopie=?9, Societe=?10, Portable=?11, Email=?12,"
               " Note=?13 WHERE Id_contact = ?14", 13, 0, 1);
        // Five texts and two integers, Priorite and Id_contact, each set to i modulo 3.
        lancer("INSERT INTO rendezvous (Date, Heure_debut, Heure_fin, Titre, Description, Priorite,"
               " Id_contact) VALUES (?,?,?,?,?,?,?)", 5, 2, 0);
        lancer("DELETE FROM rendezvous WHERE Id_rendezvous = ?1", 0, 0, 501);
        lancer("UPDATE rendezvous SET Date=?1, Heure_debut=?2, Heure_fin=?3, Titre=?4,"
               " Description=?5, Priorite=?6, Id_contact=?7 WHERE Id_rendezvous = ?8", 5, 2, 1);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
}
BENCHMARK(save_raw_sqlite)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same writes, plus what the program writes beside them for the same
// journals, still with bare SQLite: each added or changed record's identity
// row (the model file has none yet, so a changed record's row is inserted),
// and for each deleted one its identity row removed and its tombstone. The
// program's save is measured against both references.
void save_raw_sqlite_identities(benchmark::State& state)
{
    preparerProgramme();
    const std::string chemin = cheminTravail().toStdString();
    const std::string texte = "Réunion de suivi du projet, nouvelle version";
    for (auto _ : state) {
        state.PauseTiming();
        copierModele();
        state.ResumeTiming();
        sqlite3* db = nullptr;
        sqlite3_open_v2(chemin.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        auto lancer = [&](const std::string& sql, int nbTextes, int cleDe, const char* uid) {
            sqlite3_stmt* s = nullptr;
            sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr);
            for (int i = 0; i < 200; ++i) {
                for (int c = 1; c <= nbTextes; ++c)
                    sqlite3_bind_text(s, c, texte.data(), static_cast<int>(texte.size()), SQLITE_TRANSIENT);
                if (uid) {
                    // Each row gets its own uid, the prefix followed by i, and a Modifie value of
                    // 1700000000000 + i.
                    const std::string u = std::string("urn:uuid:") + uid + std::to_string(i);
                    sqlite3_bind_text(s, nbTextes + 1, u.data(), static_cast<int>(u.size()), SQLITE_TRANSIENT);
                    sqlite3_bind_int64(s, nbTextes + 2, 1700000000000 + i);
                }
                if (cleDe)
                    sqlite3_bind_int(s, nbTextes + (uid ? 3 : 1), cleDe + i);
                sqlite3_step(s);
                sqlite3_reset(s);
            }
            sqlite3_finalize(s);
        };
        // The same sequence runs once for contacts and once for appointments, with the column
        // lists, key name and key ranges picked by table.
        for (const std::string table : {"contact", "rendezvous"}) {
            const bool c = table == "contact";
            const int nb = c ? 13 : 5;
            const std::string colonnes = c ? "Nom, Prenom, Adresse1, Adresse2, CP, Ville, Pays, Telephone,"
                                             " Telecopie, Societe, Portable, Email, Note"
                                           : "Date, Heure_debut, Heure_fin, Titre, Description";
            const std::string valeurs = c ? "?1,?2,?3,?4,?5,?6,?7,?8,?9,?10,?11,?12,?13" : "?1,?2,?3,?4,?5";
            const std::string cle = c ? "Id_contact" : "Id_rendezvous";
            // The model holds 2000 contacts and 1000 appointments, so the 200 inserts receive keys
            // 2001–2200 and 1001–1200; deletions take keys 1001–1200 and 501–700.
            const int supprimes = c ? 1001 : 501, ajoutes = c ? 2001 : 1001;  // the keys the inserts get
            lancer("INSERT INTO " + table + " (" + colonnes + ") VALUES (" + valeurs + ")", nb, 0, nullptr);
            lancer("INSERT INTO " + table + "_identite (Proprietes, Horaire, Uid, Modifie, Id) VALUES (?1, ?2, ?3, ?4, ?5)",
                   2, ajoutes, "ajout-");
            lancer("DELETE FROM " + table + " WHERE " + cle + " = ?1", 0, supprimes, nullptr);
            lancer("DELETE FROM " + table + "_identite WHERE Id = ?1", 0, supprimes, nullptr);
            // One tombstone per deleted record: the record text as Fiche, its uid and a Supprime
            // value; no key is bound.
            lancer("INSERT INTO suppression (Fiche, Uid, Supprime) VALUES (?1, ?2, ?3)", 1, 0, "tombe-");
            // The appointment update sets only the five text columns, with the key at ?6.
            lancer(c ? "UPDATE contact SET Nom=?1, Prenom=?2, Adresse1=?3, Adresse2=?4, CP=?5, Ville=?6,"
                       " Pays=?7, Telephone=?8, Telecopie=?9, Societe=?10, Portable=?11, Email=?12,"
                       " Note=?13 WHERE Id_contact = ?14"
                     : "UPDATE rendezvous SET Date=?1, Heure_debut=?2, Heure_fin=?3, Titre=?4,"
                       " Description=?5 WHERE Id_rendezvous = ?6",
                   nb, 1, nullptr);
            // The model has no identity rows yet, so INSERT OR REPLACE inserts one for each of the
            // 200 changed records.
            lancer("INSERT OR REPLACE INTO " + table
                       + "_identite (Proprietes, Horaire, Uid, Modifie, Id) VALUES (?1, ?2, ?3, ?4, ?5)",
                   2, 1, "modif-");
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
}
BENCHMARK(save_raw_sqlite_identities)->Unit(benchmark::kMillisecond)->UseRealTime();

// One changed appointment in the large diary: the automatic save's usual
// work, with the diary loaded once (saves may follow one another in a run).
// save_one_change_large is the window thread's part of the timer's save (the
// rows written, the commit handed to its own thread); the wait for that
// commit is left out of the time. save_one_change_large_durable is the whole
// save until the file holds it, as the quit's save and the one-row reference.
template <bool Durable>
void save_one_change_large_impl(benchmark::State& state)
{
    // Builds the large file if no earlier benchmark has, before the program's folder is pointed at
    // it.
    cheminGrand();
    platform::services().dossierProgramme = [] { return dossier().filePath("grand"); };
    resetProgramState();
    strAujourdhui = QStringLiteral("05/05/2004");
    // The large diary is loaded once outside the loop, so each iteration times only a save that
    // follows earlier ones.
    subTransfert(false);
    // With all 100 000 appointments loaded this is slot 50 000.
    const int slot = dernierRendezvous / 2;
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Rendezvous rv = tabRendezvous[slot];
        // The counter makes each iteration's title different, so every save has a changed row to
        // write.
        rv.Titre = QStringLiteral("Réunion de suivi, version %1").arg(++n);
        // Changing the record through fctModifierRendezvous, not in the table directly, is what
        // puts it in the journal the save reads.
        fctModifierRendezvous(slot, rv);
        state.ResumeTiming();
        // Durable runs the whole save with subTransfert(true); otherwise only the launch is timed.
        ResultatTransfert r = Durable ? subTransfert(true) : subLancerSauvegarde({});
        if (!Durable) {
            state.PauseTiming();
            // The wait for the commit runs paused, so it is left out of the time yet finishes
            // before the next change is made.
            r = subAttendreSauvegarde();
            state.ResumeTiming();
        }
        if (!r.reussi)
            state.SkipWithError(r.raison.toStdString().c_str());
    }
    // Leaves an empty state behind for the benchmarks that follow.
    resetProgramState();
}
void save_one_change_large(benchmark::State& state)
{
    save_one_change_large_impl<false>(state);
}
BENCHMARK(save_one_change_large)->Unit(benchmark::kMillisecond)->UseRealTime();
void save_one_change_large_durable(benchmark::State& state)
{
    save_one_change_large_impl<true>(state);
}
BENCHMARK(save_one_change_large_durable)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same one-row change with bare SQLite on the same file. The title
// differs at each step, as in the program's benchmark: a row written with
// the values it already holds leaves its page untouched, and the commit then
// writes nothing to the disk.
void save_one_row_raw_sqlite(benchmark::State& state)
{
    const std::string chemin = cheminGrand().toStdString();
    const std::string texte = "Réunion de suivi du projet, nouvelle version";
    int n = 0;
    for (auto _ : state) {
        // The counter gives each row write a new title, so the commit has a changed page to write.
        const std::string titre = "Réunion de suivi, version " + std::to_string(++n);
        sqlite3* db = nullptr;
        // The connection is opened and closed in each iteration, so that cost is part of every
        // measured step.
        sqlite3_open_v2(chemin.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, "UPDATE rendezvous SET Date=?1, Heure_debut=?2, Heure_fin=?3, Titre=?4,"
                               " Description=?5, Priorite=?6, Id_contact=?7 WHERE Id_rendezvous = ?8",
                           -1, &s, nullptr);
        // Binds the same text to the five text columns, then overrides ?4, the title.
        for (int c = 1; c <= 5; ++c)
            sqlite3_bind_text(s, c, texte.data(), static_cast<int>(texte.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(s, 4, titre.data(), static_cast<int>(titre.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(s, 6, 1);
        sqlite3_bind_int(s, 7, 1);
        // Key 50 000 picks a row in the middle of the 100 000 appointments.
        sqlite3_bind_int(s, 8, 50000);
        sqlite3_step(s);
        sqlite3_finalize(s);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
}
BENCHMARK(save_one_row_raw_sqlite)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // Set before QApplication is built, so widgets can be created without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The QApplication must exist before any benchmark runs, since some of them create and show
    // widgets.
    QApplication app(argc, argv);
    // Reads the benchmark library's own command-line options, such as which benchmarks to run.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
