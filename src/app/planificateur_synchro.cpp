#include "app/planificateur_synchro.h"

#include <QElapsedTimer>

PlanificateurSynchro::PlanificateurSynchro(MoteurPlanifie moteur, QObject* parent)
    : QObject(parent), moteur_(std::move(moteur)), periodique_(PERIODE_MS, false, this),
      apresChangement_(APRES_CHANGEMENT_MS, false, this)
{
    connect(&periodique_, &platform::Minuterie::tick, this, [this] { lancerMaintenant(); });
    connect(&apresChangement_, &platform::Minuterie::tick, this, [this] {
        apresChangement_.setEnabled(false);
        // A run going on: the changes wait for its end, which asks again.
        lancerMaintenant();
    });
}

void PlanificateurSynchro::demarrer()
{
    fini_ = false;
    if (!moteur_.compteDefini()) {
        periodique_.setEnabled(false);
        apresChangement_.setEnabled(false);
        return;
    }
    periodique_.setEnabled(true);
    lancerMaintenant();
}

bool PlanificateurSynchro::lancerMaintenant()
{
    if (fini_ || !moteur_.compteDefini() || !moteur_.lancer())
        return false;
    emporteParRun_ = enAttente_;
    enAttente_ = false;
    apresChangement_.setEnabled(false);
    // The next periodic run comes a full period after this one.
    periodique_.setEnabled(true);
    return true;
}

void PlanificateurSynchro::surChangement(const Changement& changement)
{
    // The synchronisation's own changes came from the server: sending them
    // back would be a run for nothing. The load and the save change nothing.
    if (changement.vide()
        || (changement.origine != Origine::Utilisateur && changement.origine != Origine::Import))
        return;
    demanderBientot();
}

void PlanificateurSynchro::demanderBientot()
{
    if (fini_ || !moteur_.compteDefini())
        return;
    enAttente_ = true;
    // Counted from the first change waiting, not pushed back by each one:
    // a steady stream of changes still reaches the server.
    if (!apresChangement_.enabled() && !moteur_.enCours())
        apresChangement_.setEnabled(true);
}

void PlanificateurSynchro::surTermine(bool reussi)
{
    const bool emportes = emporteParRun_;
    emporteParRun_ = false;
    if (fini_)
        return;
    if (!reussi && emportes) {
        // They did not all reach the server: they wait for the next run, at
        // its time. A server that fails is not tried again every 10 seconds.
        enAttente_ = true;
        return;
    }
    if (enAttente_ && !apresChangement_.enabled())
        apresChangement_.setEnabled(true);  // made while the run went on
}

void PlanificateurSynchro::avantFin()
{
    fini_ = true;
    periodique_.setEnabled(false);
    apresChangement_.setEnabled(false);
    if (!moteur_.compteDefini())
        return;
    QElapsedTimer chrono;
    chrono.start();
    if (moteur_.enCours())
        moteur_.attendre(LIMITE_FIN_MS);
    // Only changes made here are worth the wait at quit: what the server
    // holds comes at the next start anyway.
    const qint64 reste = LIMITE_FIN_MS - chrono.elapsed();
    if (!enAttente_ || moteur_.enCours() || reste <= 0 || !moteur_.lancer())
        return;
    enAttente_ = false;
    moteur_.attendre(static_cast<int>(reste));
}
