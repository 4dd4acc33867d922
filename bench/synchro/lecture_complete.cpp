// Reads a whole account as the first synchronisation will: discovery, the
// calendar's and the address book's listing, every item by multiget; then
// the read that finds nothing changed. Prints the time and the requests of
// each, for bench/synchro/premiere_lecture.sh.
//
//   corvane_lecture_complete URL UTILISATEUR   (the password on standard input)

#include "synchro/client_bloquant.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <iostream>
#include <string>

using namespace synchro;

namespace {

// What one collection's first read leaves behind: how many items came back, and the sync token and
// ctag the second read hands back so the server can answer that nothing changed.
struct Lecture {
    qsizetype elements = 0;
    QString jeton;
    QString ctag;
};

// Lists the collection, then fetches every listed URL in one recuperer call; on either failure it
// prints the error and returns false, leaving l untouched.
bool lireTout(ClientBloquant& client, const Collection& c, Lecture& l)
{
    const Resultat<EtatCollection> lu = client.lireCollection(c);
    if (!lu.reussi()) {
        std::fprintf(stderr, "%s\n", qPrintable(lu.erreur.message));
        return false;
    }
    QList<QUrl> urls;
    for (const VersionElement& v : lu.valeur.presents)
        urls << v.url;
    const Resultat<QList<ElementDistant>> recus = client.recuperer(c, urls);
    if (!recus.reussi()) {
        std::fprintf(stderr, "%s\n", qPrintable(recus.erreur.message));
        return false;
    }
    // Counts the items received, not the ones listed.
    l.elements = recus.valeur.size();
    l.jeton = lu.valeur.jetonSynchro;
    l.ctag = lu.valeur.ctag;
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s URL UTILISATEUR < mot-de-passe\n", argv[0]);
        return 2;
    }
    std::string mdp;
    std::getline(std::cin, mdp);
    Compte compte;
    compte.adresse = QUrl(QString::fromLocal8Bit(argv[1]));
    compte.utilisateur = QString::fromLocal8Bit(argv[2]);
    compte.motDePasse = QString::fromStdString(mdp);
    ClientBloquant client(compte);

    QElapsedTimer chrono;
    chrono.start();
    const Resultat<Decouverte> d = client.decouvrir();
    if (!d.reussi()) {
        std::fprintf(stderr, "%s\n", qPrintable(d.erreur.message));
        return 1;
    }
    // The first calendar whose evenements flag is set is read; with none, agenda stays null and
    // its read is skipped.
    const Collection* agenda = nullptr;
    for (const Collection& c : d.valeur.agendas)
        if (!agenda && c.evenements)
            agenda = &c;
    const Collection* carnet = d.valeur.carnets.isEmpty() ? nullptr : &d.valeur.carnets.first();
    Lecture evenements, contacts;
    // A failed calendar read stops before the address book is tried; a null collection leaves its
    // Lecture at zero elements.
    if ((agenda && !lireTout(client, *agenda, evenements)) || (carnet && !lireTout(client, *carnet, contacts)))
        return 1;
    const qint64 premiere = chrono.elapsed();
    // Taken before the second pass so its requests can be reported as the difference.
    const int requetesPremiere = client.client().requetesEnvoyees();

    chrono.restart();
    bool inchange = true;
    // With neither collection found, the loop reads nothing and inchange stays true.
    for (const auto& [c, l] : {std::pair{agenda, &evenements}, std::pair{carnet, &contacts}}) {
        if (!c)
            continue;
        const Resultat<EtatCollection> r = client.lireCollection(*c, l->jeton, l->ctag);
        // A failed read counts as changed, so the run exits with 1.
        inchange = inchange && r.reussi() && r.valeur.inchange;
    }
    const qint64 seconde = chrono.elapsed();
    std::printf("premiere_lecture evenements=%lld contacts=%lld ms=%lld requetes=%d\n",
                static_cast<long long>(evenements.elements), static_cast<long long>(contacts.elements),
                static_cast<long long>(premiere), requetesPremiere);
    std::printf("lecture_sans_changement inchange=%d ms=%lld requetes=%d\n", inchange ? 1 : 0,
                static_cast<long long>(seconde), client.client().requetesEnvoyees() - requetesPremiere);
    return inchange ? 0 : 1;
}
