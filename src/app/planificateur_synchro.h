#pragma once

#include "platform/minuterie.h"
#include "store/changements.h"

#include <QObject>

#include <functional>

// When the window synchronises: once at start, every 15 minutes, about 10
// seconds after a change made here (never after one the synchronisation
// itself applied), and once at quit when changes wait, bounded to 10
// seconds. Only with an account. Between runs nothing runs but two timers.
// The run itself is reached through these functions, so the timing can be
// tried without a server.
struct MoteurPlanifie {
    std::function<bool()> compteDefini;
    std::function<bool()> lancer;  // false when nothing was started
    std::function<bool()> enCours;
    std::function<void(int limiteMs)> attendre;
};

class PlanificateurSynchro : public QObject {
    Q_OBJECT
public:
    static constexpr int PERIODE_MS = 15 * 60 * 1000;
    static constexpr int APRES_CHANGEMENT_MS = 10 * 1000;
    static constexpr int LIMITE_FIN_MS = 10 * 1000;

    PlanificateurSynchro(MoteurPlanifie moteur, QObject* parent = nullptr);

    // At start, and when an account is saved: a run now, then the timers.
    void demarrer();
    // A change set of the diary: one of the user's or an import's asks for
    // a run 10 seconds later.
    void surChangement(const Changement& changement);
    // A run asked for soon although no change set says so (a conflict's
    // answer, which goes to the server at the next run).
    void demanderBientot();
    // A run now (the user asked, or a timer); false when none started.
    bool lancerMaintenant();
    // A run ended (reussi: it completed).
    void surTermine(bool reussi);
    // At quit: the run going on, or one more when changes wait, for at most
    // 10 seconds; then no timer runs again.
    void avantFin();

    platform::Minuterie& periodique() { return periodique_; }
    platform::Minuterie& apresChangement() { return apresChangement_; }
    // Whether changes made here wait for a run that has not begun.
    bool changementsEnAttente() const { return enAttente_; }

private:
    MoteurPlanifie moteur_;
    platform::Minuterie periodique_;
    platform::Minuterie apresChangement_;
    bool enAttente_ = false;        // changes since the last run began
    bool emporteParRun_ = false;    // the run going on carries changes
    bool fini_ = false;
};
