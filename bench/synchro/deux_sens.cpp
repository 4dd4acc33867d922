// A whole two-way synchronisation into a diary file, as the program runs it:
// the first one (every item received, converted and saved) and the next
// with nothing changed (FOIS times, 1 unless given). Prints the time, the
// requests and this program's processor time of each, for bench/synchro/premiere_lecture.sh and
// bench/synchro/sans_changement.sh.
//
//   corvane_synchro_deux_sens DIAIRE.mdb URL UTILISATEUR AGENDA_URL CARNET_URL [FOIS]   (the password on standard input)

#include "persistence/emplacement.h"
#include "persistence/schema.h"
#include "persistence/transfert.h"
#include "store/state.h"
#include "synchro/synchroniseur.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <string>

using namespace synchro;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 6) {
        std::fprintf(stderr, "usage: %s DIAIRE URL UTILISATEUR AGENDA CARNET [FOIS] < mot-de-passe\n", argv[0]);
        return 2;
    }
    std::string mdp;
    std::getline(std::cin, mdp);
    const QString chemin = QString::fromLocal8Bit(argv[1]);
    if (!QFile::exists(chemin))
        creerBaseVide(chemin);
    subChoisirBase(chemin);
    resetProgramState();
    subTransfert(false);
    Compte compte;
    compte.adresse = QUrl(QString::fromLocal8Bit(argv[2]));
    compte.utilisateur = QString::fromLocal8Bit(argv[3]);
    compte.motDePasse = QString::fromStdString(mdp);
    compte.delaiSecondes = 600;
    CompteEnregistre collections;
    collections.adresse = compte.adresse;
    collections.agenda = QUrl(QString::fromLocal8Bit(argv[4]));
    collections.carnet = QUrl(QString::fromLocal8Bit(argv[5]));
    Synchroniseur s;
    s.utiliserCompte(compte, collections);
    const int fois = argc > 6 ? std::max(1, std::atoi(argv[6])) : 1;
    for (int i = 0; i <= fois; ++i) {
        const char* nom = i == 0 ? "premiere" : "sans changement";
        BilanSynchro bilan;
        QEventLoop boucle;
        QObject::connect(&s, &Synchroniseur::termine, &boucle, [&](const BilanSynchro& b) {
            bilan = b;
            boucle.quit();
        });
        QElapsedTimer t;
        t.start();
        const std::clock_t processeur = std::clock();
        s.lancer(ModeConflits::Copies);
        boucle.exec();
        // The processor time is this program's alone, whatever else the machine runs meanwhile.
        const long long processeurMs = static_cast<long long>(std::clock() - processeur) * 1000 / CLOCKS_PER_SEC;
        std::printf("corvane synchronisation %s ms=%lld requetes=%d processeur_ms=%lld : %s\n", nom,
                    static_cast<long long>(t.elapsed()), bilan.requetes, processeurMs, qPrintable(bilan.message));
        if (!bilan.reussi)
            return 1;
    }
    return 0;
}
