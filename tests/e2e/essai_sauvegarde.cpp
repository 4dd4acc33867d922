// corvane_essai_sauvegarde FOLDER: the program's own load and save on
// FOLDER/bdd.mdb, with a large journal in between: every contact changed,
// 300 appointments deleted and 300 added. Prints "pret" just before the save
// and "fini" after it, so a test can kill it at chosen instants of the save.
// corvane_essai_sauvegarde FOLDER auto: automatic saves one after another,
// each of one more contact changed and one more appointment added (contact
// k's note and appointment "auto k" in the k-th save); "pret" before the
// first, "fini" after the last.
// corvane_essai_sauvegarde FOLDER differee: the same changes, saved as the
// timer saves (the commit on its own thread) while the next changes go on;
// "fini" once the last commit is known to have ended.
#include "persistence/sauvegarde.h"
#include "persistence/sauvegarde_differee.h"
#include "persistence/transfert.h"
#include "store/operations.h"
#include "platform/services.h"
#include "store/journal.h"
#include "store/state.h"

#include <QCoreApplication>
#include <QThread>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2 && !(argc == 3 && (std::strcmp(argv[2], "auto") == 0 || std::strcmp(argv[2], "differee") == 0))) {
        std::fprintf(stderr, "usage: corvane_essai_sauvegarde FOLDER [auto|differee]\n");
        return 2;
    }
    const QString dossier = QString::fromLocal8Bit(argv[1]);
    platform::services().dossierProgramme = [dossier] { return dossier; };
    platform::services().messageBox = [](const platform::DemandeMessage& d) {
        std::fprintf(stderr, "message: %s\n", d.texte.toUtf8().constData());
        return platform::Reponse::OK;
    };
    strAujourdhui = QStringLiteral("01/01/2004");
    subTransfert(false);
    if (argc == 3) {
        const bool differee = std::strcmp(argv[2], "differee") == 0;
        const auto refus = [](const ResultatTransfert& r) {
            if (r.reussi)
                return;
            std::printf("refus\n");
            std::exit(1);
        };
        std::printf("pret\n");
        std::fflush(stdout);
        for (int k = 1; k <= 300 && k <= dernierContact; ++k) {
            Contact c = tabContact[k];
            c.Note = QStringLiteral("auto %1").arg(k);
            fctModifierContact(k, c);
            Rendezvous rv;
            rv.Date = QStringLiteral("03/01/2004");
            rv.Heure_debut = QStringLiteral("08:00");
            rv.Titre = QStringLiteral("auto %1").arg(k);
            fctAjouterRendezvous(rv);
            if (differee) {
                if (!fctSauvegardeEnCours())
                    refus(subLancerSauvegarde(refus));
                QCoreApplication::processEvents();  // takes the commits that ended
                QThread::msleep(3);                  // the next key a few milliseconds later
            } else if (!subSauvegardeAuto()) {
                std::printf("refus\n");
                return 1;
            }
        }
        while (differee && (fctSauvegardeEnCours() || !journauxVides())) {
            if (!fctSauvegardeEnCours())
                refus(subLancerSauvegarde(refus));
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        }
        std::printf("fini\n");
        std::fflush(stdout);
        return 0;
    }
    for (int k = 1; k <= dernierContact; ++k) {
        tabContact[k].Note = QStringLiteral("modifié ") + tabContact[k].Note;
        noterModificationContact(k);
    }
    const int charges = dernierRendezvous;
    for (int k = 1; k <= 300 && k <= charges; ++k)
        noterSuppressionRendezvous(k);
    for (int i = 0; i < 300; ++i) {
        const int slot = noterAjoutRendezvous();
        if (slot == 0)
            break;
        tabRendezvous[slot] = Rendezvous{"02/01/2004", "10:00", "11:00", QStringLiteral("ajout %1").arg(i),
                                         QStringLiteral("Ajouté par l'essai"), 1, 0, 0, true};
    }
    std::printf("pret\n");
    std::fflush(stdout);
    const ResultatTransfert r = subTransfert(true);
    std::printf(r.reussi ? "fini\n" : "refus\n");
    return r.reussi ? 0 : 1;
}
