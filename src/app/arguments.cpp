#include "app/arguments.h"
#include "app/synchro_fenetre.h"

#include "exchange/commandes_echange.h"
#include "platform/options.h"
#include "synchro/synchroniseur.h"
#include "ui/premier_plan.h"

#include <QCoreApplication>

void subArgumentsRecus(const QStringList& arguments)
{
    const platform::OptionsLancement options = platform::analyserArguments(arguments);
    if (!options.importer.isEmpty()) {
        // "corvane --importer FICHIER" while we run: the file is ours to import.
        subPremierPlan();
        subImporter(options.importer);
        return;
    }
    if (options.synchroniser) {
        // "corvane --synchroniser" while we run: our own synchronisation runs
        // now, and its result shows where the window shows results.
        if (fctSynchroniserDemande())
            return;
        if (synchro::Synchroniseur* s = synchro::Synchroniseur::principal())
            s->lancer(synchro::ModeConflits::Demander);
        else
            (new synchro::Synchroniseur(qApp))->lancer(synchro::ModeConflits::Copies);
        return;
    }
    if (options.reste == QStringList{QStringLiteral("-debut")})
        return;  // a start at login finding us running: nothing to show
    subPremierPlan();
}
