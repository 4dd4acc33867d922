// TEMPORARY STAND-IN, replaced by the engine's own file when its branch is
// merged: it only lets the window be built and tried before the engine
// exists. Every run fails at once with a French reason, through the event
// loop as a real run would end.
#include "synchro/synchroniseur.h"

#include "synchro/compte_enregistre.h"

#include <QTimer>

namespace synchro {

struct Synchroniseur::Execution {
    bool enCours = false;
};

Synchroniseur::Synchroniseur(QObject* parent) : QObject(parent), execution_(new Execution) {}

Synchroniseur::~Synchroniseur()
{
    delete execution_;
}

bool Synchroniseur::lancer(ModeConflits)
{
    if (execution_->enCours || !lireCompte())
        return false;
    execution_->enCours = true;
    QTimer::singleShot(0, this, [this] {
        execution_->enCours = false;
        BilanSynchro bilan;
        bilan.message = QStringLiteral("La synchronisation n'est pas encore disponible dans cette version.");
        bilan.fin = QDateTime::currentDateTimeUtc();
        emit termine(bilan);
    });
    return true;
}

bool Synchroniseur::enCours() const
{
    return execution_->enCours;
}

void Synchroniseur::attendre(int) {}

void Synchroniseur::resoudreConflit(const QString&, ChoixConflit) {}

} // namespace synchro
