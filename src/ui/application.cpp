#include "ui/application.h"

#include "platform/fenetres.h"
#include "platform/services.h"
#include "reminders/rappels.h"
#include "store/state.h"
#include "tray/frm_menu.h"
#include "tray/icone_tache.h"
#include "ui/fin_session.h"
#include "ui/frm_principal.h"

#include <QApplication>
#include <QFontDatabase>

#include <thread>

int lancerCorvane(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Corvane"));
    QApplication::setOrganizationName(QStringLiteral("Corvane"));
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/corvane.png")));
    // Reading the system's fonts takes several milliseconds; it runs beside
    // the building of the windows instead of before the first text.
    std::thread polices([] { QFontDatabase::families(); });

    if (!fctPremiereInstance()) {
        polices.join();
        return 0;  // another instance runs: leave it alone, silently
    }

    platform::installerBoitesMessage();
    platform::services().iconeTache = subIconeTache;
    platform::services().decrocher = subDecrocher;

    installerFinSession();
    new FrmMenu;
    auto* principal = new FrmPrincipal;
    principal->Form_Load();
    polices.join();
    if (quitterApplication)
        return 0;  // asked to stop while starting: already saved and done
    installerRappels();
    if (platform::ligneCommande() != QStringLiteral("-debut"))
        principal->show();
    return app.exec();
}
