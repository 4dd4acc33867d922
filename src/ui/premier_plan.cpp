#include "ui/premier_plan.h"

#include "exchange/commandes_echange.h"
#include "platform/options.h"
#include "reminders/frm_message.h"
#include "store/state.h"
#include "ui/frm_principal.h"

void subMontrerFenetrePrincipale()
{
    if (!frmPrincipal)
        return;
    if (fenetreReduite || frmPrincipal->isHidden())
        frmPrincipal->show();
    frmPrincipal->setWindowState(frmPrincipal->windowState() & ~Qt::WindowMinimized);
    frmPrincipal->raise();
    frmPrincipal->activateWindow();
    garderBadgeDevant();
}

void subPremierPlan()
{
    if (quitterApplication)
        return;  // quitting: the save under way is left alone
    subMontrerFenetrePrincipale();
}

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
