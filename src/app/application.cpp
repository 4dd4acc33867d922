#include "app/application.h"
#include "persistence/sauvegarde.h"

#include "persistence/emplacement.h"
#include "platform/canal_instance.h"
#include "exchange/ligne_commande.h"
#include "app/ligne_recherche.h"
#include "app/ligne_commande_synchro.h"
#include "widgets/fenetres.h"
#include "widgets/menus_accessibles.h"
#include "platform/options.h"
#include "platform/services.h"
#include "settings/parametres.h"
#include "reminders/rappels.h"
#include "ui/etat_fenetre.h"
#include "ui/frm_menu.h"
#include "tray/icone_tache.h"
#include "tray/tray_dbus.h"
#include "app/fin_session.h"
#include "ui/frm_principal.h"
#include "app/arguments.h"
#include "app/demarrage.h"

#include <QApplication>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QTranslator>

#include <cstdio>
#include <cstring>
#include <thread>

// The program places its own windows (bottom right, the badge, the progress
// window), which a native Wayland session does not allow: there it runs
// through XWayland unless the user chose a platform himself.
void choisirPlateforme(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") || !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")
        || qEnvironmentVariableIsEmpty("DISPLAY"))
        return;
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i][0] == '-' && argv[i][1] == '-' ? argv[i] + 1 : argv[i];
        if (std::strcmp(a, "-platform") == 0 || std::strncmp(a, "-platform=", 10) == 0)
            return;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
}

namespace {

// --help, --version and a line we do not understand are answered before
// any window or display is needed. Returns the exit code, or -1 to go on.
int repondreOptions(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const platform::OptionsLancement o = platform::analyserArguments(arguments);
    if (!o.erreur.isEmpty()) {
        std::fprintf(stderr, "corvane : %s\nEssayez « corvane --help » pour la liste des options.\n",
                     qPrintable(o.erreur));
        return 2;
    }
    if (o.aide) {
        std::fputs(qPrintable(platform::texteAide()), stdout);
        return 0;
    }
    if (o.version) {
        std::fputs(qPrintable(platform::texteVersion()), stdout);
        return 0;
    }
    return -1;
}

} // namespace

void installerTraductionsQt()
{
    // Qt's own texts (the file dialog's columns and places, a text box's
    // context menu) in French when the system has them; else they stay as they are.
    static QTranslator traducteur;
    if (traducteur.load(QLocale(QLocale::French, QLocale::France), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&traducteur);
}

int lancerCorvane(int argc, char** argv)
{
    if (const int fin = repondreOptions(argc, argv); fin >= 0)
        return fin;
    choisirPlateforme(argc, argv);
    // Exports and imports from the command line need no window nor display.
    if (const std::optional<int> fin = fctLigneCommandeEchange(argc, argv))
        return *fin;
    if (const std::optional<int> fin = fctLigneCommandeSynchro(argc, argv))
        return *fin;
    platform::installerMenusAccessibles();  // before anything asks for the program's accessible root
    if (const std::optional<int> fin = fctLigneCommandeRecherche(argc, argv))
        return *fin;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Corvane"));
    QApplication::setOrganizationName(QStringLiteral("Corvane"));
    QApplication::setApplicationVersion(QStringLiteral(CORVANE_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("org.corvane.Corvane"));
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/corvane.png")));
    installerTraductionsQt();
    // Reading the system's fonts takes several milliseconds; it runs beside
    // the building of the windows instead of before the first text.
    std::thread polices([] { QFontDatabase::families(); });

    const QStringList arguments = QCoreApplication::arguments().mid(1);
    // Before the lock: a lock that cannot be taken is said in a box.
    platform::installerBoitesMessage();
    if (!fctPremiereInstance()) {
        polices.join();
        // Another instance runs. Started at login it is left alone; any
        // other launch hands it our arguments (none: it comes forward).
        if (platform::ligneCommande() != QStringLiteral("-debut")
            && !platform::CanalInstance::transmettre(arguments))
            std::fputs("corvane : Corvane est déjà lancé mais ne répond pas.\n", stderr);
        return 0;
    }
    platform::canalInstance().ecouter();

    const platform::OptionsLancement options = platform::analyserArguments(arguments);
    subChoisirBase(!options.base.isEmpty() ? options.base : fctBaseParametres());

    platform::fenetres().trayDBus = fctTrayDBus;
    platform::services().iconeTache = subIconeTache;
    platform::services().decrocher = subDecrocher;

    installerFinSession();
    new FrmMenu;
    auto* principal = new FrmPrincipal;
    chargerFenetrePrincipale(*principal);
    polices.join();
    if (quitterApplication)
        return 0;  // asked to stop while starting: already saved and done
    installerSauvegardeAuto();
    installerRappels();
    if (platform::ligneCommande() != QStringLiteral("-debut"))
        principal->show();
    platform::canalInstance().definirTraitement(subArgumentsRecus);
    return app.exec();
}
