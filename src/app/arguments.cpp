#include "app/arguments.h"

#include "exchange/commandes_echange.h"
#include "platform/options.h"
#include "ui/premier_plan.h"

void subArgumentsRecus(const QStringList& arguments)
{
    const platform::OptionsLancement options = platform::analyserArguments(arguments);
    if (!options.importer.isEmpty()) {
        // "corvane --importer FICHIER" while we run: the file is ours to import.
        subPremierPlan();
        subImporter(options.importer);
        return;
    }
    if (options.reste == QStringList{QStringLiteral("-debut")})
        return;  // a start at login finding us running: nothing to show
    subPremierPlan();
}
