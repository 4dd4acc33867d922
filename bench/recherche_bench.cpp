// Search over a large diary (20 000 contacts, 100 000 appointments), beside
// the same rows in an in-memory SQLite database searched with one LIKE
// '%…%' query over the same fields (the reference, measured in the same
// run), and the refresh of the window's result list at each keystroke.
// It fills the tables with its own diary: listed last in the benchmark
// program, it runs after the benchmarks that fill them otherwise.
#include "store/index_recherche.h"
#include "store/recherche.h"
#include "store/state.h"
#include "ui/panneau_recherche.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <ctime>
#include <string>

namespace {

constexpr int NB_CONTACTS = 20000;
constexpr int NB_RENDEZVOUS = 100000;
const QDate AUJOURDHUI(2004, 5, 5);

const std::array<const char*, 24> NOMS = {
    "Martin", "Bernard", "Thomas", "Petit", "Robert", "Richard", "Durand", "Dubois", "Moreau", "Laurent", "Simon",
    "Michel", "Lefèvre", "Leroy", "Roux", "David", "Bertrand", "Morel", "Fournier", "Girard", "Bonnet", "Dupont",
    "Lambert", "Fontaine"};
const std::array<const char*, 16> PRENOMS = {"Jean", "Marie", "Élise", "Stéphanie", "Hélène", "Jérôme", "François",
                                             "Zoé", "Léa", "Paul", "Chloé", "Noël", "Anaïs", "Luc", "Inès", "Rémi"};
const std::array<const char*, 12> VILLES = {"Paris", "Orléans", "Besançon", "Lyon", "Nîmes", "Brest",
                                            "Évry", "Angers", "Dijon", "Créteil", "Limoges", "Reims"};
const std::array<const char*, 16> TITRES = {
    "Réunion de suivi", "Dentiste", "Cours de piano", "Déjeuner", "Rendez-vous médecin", "Appel client",
    "Garage", "Conseil de classe", "Audition de l'élève", "Point projet", "Vétérinaire", "Coiffeur",
    "Anniversaire", "Comptable", "Banque", "Kinésithérapeute"};
const std::array<const char*, 8> DESCRIPTIONS = {
    "", "Apporter les documents signés", "Salle 2, deuxième étage", "", "Prévoir une heure de plus",
    "Voir avec l'élève ses progrès", "", "Rappeler la veille pour confirmer"};

// The same rows for the core and for SQLite.
struct LigneContact {
    std::string nom, prenom, adresse, cp, ville, telephone, email, note;
};
struct LigneRendezvous {
    std::string date, heure, titre, description;
    qint64 idContact;
};

const std::vector<LigneContact>& contacts()
{
    static const std::vector<LigneContact> lignes = [] {
        std::vector<LigneContact> l;
        for (int i = 0; i < NB_CONTACTS; ++i) {
            const std::string nom = NOMS[i % NOMS.size()];
            const std::string prenom = PRENOMS[(i / 7) % PRENOMS.size()];
            l.push_back({nom + (i < int(NOMS.size()) ? "" : "-" + std::to_string(i)), prenom,
                         std::to_string(1 + i % 120) + " rue des Lilas", std::to_string(10000 + i % 89999),
                         VILLES[i % VILLES.size()], "01 23 45 " + std::to_string(10 + i % 89) + " 00",
                         "contact" + std::to_string(i) + "@exemple.fr", i % 5 == 0 ? "Client depuis 2004" : ""});
        }
        return l;
    }();
    return lignes;
}

const std::vector<LigneRendezvous>& rendezvous()
{
    static const std::vector<LigneRendezvous> lignes = [] {
        std::vector<LigneRendezvous> l;
        for (int i = 0; i < NB_RENDEZVOUS; ++i) {
            const QDate jour = QDate(2001, 1, 1).addDays(i / 3);
            l.push_back({jour.toString(QStringLiteral("dd/MM/yyyy")).toStdString(),
                         QStringLiteral("%1:00").arg(8 + i % 3 * 3, 2, 10, QLatin1Char('0')).toStdString(),
                         std::string(TITRES[i % TITRES.size()]) + " n°" + std::to_string(i),
                         DESCRIPTIONS[i % DESCRIPTIONS.size()], i % 7 == 0 ? qint64(1 + i % NB_CONTACTS) : 0});
        }
        return l;
    }();
    return lignes;
}

QString q(const std::string& s) { return QString::fromStdString(s); }

void remplirNoyau()
{
    static bool fait = false;
    if (fait)
        return;
    fait = true;
    resetProgramState();
    int k = 0;
    for (const LigneContact& l : contacts()) {
        Contact& c = tabContact[++k];
        c = Contact{q(l.nom), q(l.prenom), q(l.adresse), {}, q(l.cp), q(l.ville), {}, q(l.telephone), {}, {}, {},
                    q(l.email), q(l.note)};
        c.Id_contact = k;
    }
    dernierContact = k;
    k = 0;
    for (const LigneRendezvous& l : rendezvous()) {
        Rendezvous& rv = tabRendezvous[++k];
        rv.Date = q(l.date);
        rv.Heure_debut = q(l.heure);
        rv.Titre = q(l.titre);
        rv.Description = q(l.description);
        rv.Id_contact = l.idContact;
        rv.Id_rendezvous = k;
    }
    dernierRendezvous = k;
    indexRecherche().reconstruire();
}

sqlite3* baseMemoire()
{
    static sqlite3* db = [] {
        sqlite3* b = nullptr;
        sqlite3_open(":memory:", &b);
        sqlite3_exec(b,
                     "CREATE TABLE contact (Id_contact INTEGER PRIMARY KEY, Nom TEXT, Prenom TEXT, Adresse1 TEXT,"
                     " Adresse2 TEXT, CP TEXT, Ville TEXT, Pays TEXT, Telephone TEXT, Telecopie TEXT, Societe TEXT,"
                     " Portable TEXT, Email TEXT, Note TEXT);"
                     "CREATE TABLE rendezvous (Id_rendezvous INTEGER PRIMARY KEY, Date TEXT, Heure_debut TEXT,"
                     " Titre TEXT, Description TEXT, Id_contact INTEGER);"
                     "BEGIN",
                     nullptr, nullptr, nullptr);
        sqlite3_stmt* c = nullptr;
        sqlite3_prepare_v2(b, "INSERT INTO contact VALUES (?, ?, ?, ?, '', ?, ?, '', ?, '', '', '', ?, ?)", -1, &c,
                           nullptr);
        int k = 0;
        for (const LigneContact& l : contacts()) {
            sqlite3_bind_int64(c, 1, ++k);
            const std::string* champs[] = {&l.nom, &l.prenom, &l.adresse, &l.cp, &l.ville, &l.telephone, &l.email,
                                           &l.note};
            for (int i = 0; i < 8; ++i)
                sqlite3_bind_text(c, i + 2, champs[i]->c_str(), -1, SQLITE_STATIC);
            sqlite3_step(c);
            sqlite3_reset(c);
        }
        sqlite3_finalize(c);
        sqlite3_stmt* r = nullptr;
        sqlite3_prepare_v2(b, "INSERT INTO rendezvous VALUES (?, ?, ?, ?, ?, ?)", -1, &r, nullptr);
        k = 0;
        for (const LigneRendezvous& l : rendezvous()) {
            sqlite3_bind_int64(r, 1, ++k);
            sqlite3_bind_text(r, 2, l.date.c_str(), -1, SQLITE_STATIC);
            sqlite3_bind_text(r, 3, l.heure.c_str(), -1, SQLITE_STATIC);
            sqlite3_bind_text(r, 4, l.titre.c_str(), -1, SQLITE_STATIC);
            sqlite3_bind_text(r, 5, l.description.c_str(), -1, SQLITE_STATIC);
            sqlite3_bind_int64(r, 6, l.idContact);
            sqlite3_step(r);
            sqlite3_reset(r);
        }
        sqlite3_finalize(r);
        sqlite3_exec(b, "COMMIT", nullptr, nullptr, nullptr);
        return b;
    }();
    return db;
}

// The words searched: one selective (a name, found in some contacts and, by
// the link, in their appointments), one found all over the diary.
const char* const REQUETES[] = {"dupont", "eleve", "v"};

void search_large(benchmark::State& state)
{
    remplirNoyau();
    const QString texte = QString::fromLatin1(REQUETES[state.range(0)]);
    std::size_t n = 0;
    for (auto _ : state) {
        const std::vector<Trouvaille> t = fctRechercher(texte, AUJOURDHUI);
        n = t.size();
        benchmark::DoNotOptimize(t.data());
    }
    state.counters["trouves"] = static_cast<double>(n);
}
BENCHMARK(search_large)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// One query over the same fields: every contact field, and the
// appointment's title, description and linked contact's name.
void search_large_raw_sqlite(benchmark::State& state)
{
    remplirNoyau();  // the same run holds both
    sqlite3* db = baseMemoire();
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(
        db,
        "SELECT 0, Id_contact FROM contact WHERE Nom LIKE ?1 OR Prenom LIKE ?1 OR Adresse1 LIKE ?1 OR Adresse2 LIKE ?1"
        " OR CP LIKE ?1 OR Ville LIKE ?1 OR Pays LIKE ?1 OR Telephone LIKE ?1 OR Telecopie LIKE ?1 OR Societe LIKE ?1"
        " OR Portable LIKE ?1 OR Email LIKE ?1 OR Note LIKE ?1"
        " UNION ALL SELECT 1, r.Id_rendezvous FROM rendezvous r LEFT JOIN contact c ON c.Id_contact = r.Id_contact"
        " WHERE r.Titre LIKE ?1 OR r.Description LIKE ?1 OR c.Nom LIKE ?1 OR c.Prenom LIKE ?1",
        -1, &s, nullptr);
    const std::string motif = std::string("%") + REQUETES[state.range(0)] + "%";
    std::size_t n = 0;
    for (auto _ : state) {
        sqlite3_bind_text(s, 1, motif.c_str(), -1, SQLITE_STATIC);
        n = 0;
        while (sqlite3_step(s) == SQLITE_ROW)
            ++n;
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    state.counters["trouves"] = static_cast<double>(n);
}
BENCHMARK(search_large_raw_sqlite)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// Folding the whole diary again, as the first search after a change does
// until changes name their records.
void search_index_rebuild_large(benchmark::State& state)
{
    remplirNoyau();
    for (auto _ : state)
        indexRecherche().reconstruire();
}
BENCHMARK(search_index_rebuild_large)->Unit(benchmark::kMillisecond)->Iterations(5);

// One record changed: its entry folded again.
void search_index_update_one(benchmark::State& state)
{
    remplirNoyau();
    indexRecherche().reconstruire();
    int k = 1;
    for (auto _ : state) {
        indexRecherche().poser(TableIndexee::Rendezvous, k);
        k = k % NB_RENDEZVOUS + 1;
    }
}
BENCHMARK(search_index_update_one)->Unit(benchmark::kMicrosecond);

// Typing "veterinaire" letter by letter in the window's field: each
// keystroke runs the search and redraws the result list (per keystroke).
void search_keystroke_refresh_large(benchmark::State& state)
{
    remplirNoyau();
    static QWidget fenetre;
    static PanneauRecherche* panneau = new PanneauRecherche(&fenetre);
    fenetre.resize(368, 494);
    panneau->setGeometry(1, 60, 366, 412);
    fenetre.show();
    panneau->montrer();
    const QString mot = QStringLiteral("veterinaire");
    // The slowest keystroke counts for "under a frame": the first letters
    // match the most. On a machine shared with other work the wall clock
    // waits for the processor; the thread's own processor time is given too.
    const auto cpu = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
    };
    double pire = 0, total = 0, pireCpu = 0, totalCpu = 0;
    int frappes = 0;
    QElapsedTimer chrono;
    for (auto _ : state) {
        for (int n = 1; n <= mot.size(); ++n) {
            chrono.start();
            const double debut = cpu();
            panneau->champ()->setText(mot.left(n));
            QApplication::processEvents();  // the list drawn
            const double ms = static_cast<double>(chrono.nsecsElapsed()) / 1e6;
            const double msCpu = cpu() - debut;
            pire = std::max(pire, ms);
            total += ms;
            pireCpu = std::max(pireCpu, msCpu);
            totalCpu += msCpu;
            ++frappes;
        }
    }
    state.counters["frappe_ms"] = total / frappes;
    state.counters["frappe_pire_ms"] = pire;
    state.counters["frappe_cpu_ms"] = totalCpu / frappes;
    state.counters["frappe_cpu_pire_ms"] = pireCpu;
}

BENCHMARK(search_keystroke_refresh_large)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
