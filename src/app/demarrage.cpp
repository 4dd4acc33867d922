// Start-up, single instance and shutdown of the main window.
#include "app/demarrage.h"
#include "app/actions.h"
#include "app/cablage.h"
#include "store/textes.h"
#include "agenda/vue.h"
#include "ui/frm_chargement.h"
#include "persistence/reprise.h"
#include "widgets/fenetres.h"
#include "platform/services.h"
#include "settings/parametres.h"
#include "store/state.h"
#include "ui/etat_fenetre.h"
#include "ui/frm_menu.h"
#include "ui/frm_message.h"
#include "tray/icone_tache.h"
#include "app/clavier.h"
#include "app/recherche_fenetre.h"
#include "app/synchro_fenetre.h"
#include "ui/frm_principal.h"

#include "widgets/calendrier_mois.h"
#include "widgets/placement.h"
#include "ui/chrome.h"
#include <QCoreApplication>
#include <QTimer>

using platform::px;

bool fctPremiereInstance()
{
    return !platform::fenetres().instancePrecedente();
}

void subTesterSon()
{
    sonDisponible = false;
    sonDisponible = platform::services().nombrePeripheriquesSon() != 0;
}

namespace {

void jouerDebut()
{
    if (sonDisponible)
        platform::services().jouerSon(platform::cheminFichier(QStringLiteral("debut.wav")));
}

} // namespace

void chargerFenetrePrincipale(FrmPrincipal& f)
{
    // The controls and menus work from the start: the tray's menu is up
    // during the load, and "-debut" unloads at once.
    QObject::connect(&f, &FrmPrincipal::fermeture, &f,
                     [&f](bool& annuler) { dechargerFenetrePrincipale(f, annuler); });
    cablerFenetre(f);
    installerActions();
    if (platform::ligneCommande() == QStringLiteral("-debut"))
        f.demanderFermeture();
    subAccrocher();
    subIconeTache(QStringLiteral("Corvane"), true);
    subTesterSon();
    subChargerParametres();
    setJourSelectionne(platform::maintenant().date());
    subJourSemaine();
    f.move(platform::enBasADroite(f.size(), px(7410 + 480)));
    strAujourdhui = fctDateTexte(jourSelectionne());
    setJourSelectionne(fctTexteDate(strAujourdhui));
    f.lblDateSelected->setText(strAujourdhui);
    // The entry panels (whose date pickers take today) are built during the
    // progress window's display, or right after it.
    QTimer::singleShot(50, &f, [&f] { f.construireSaisie(); });
    afficherChargement(&f);
    subSignalerRecuperation();
    f.construireSaisie();
    jouerDebut();
    subCompterRendezvous();
    chargerFrmMessage()->lblNbMessage->setText(QString::number(nbRVAujourdhui));
    subInitImages();
    subIconeTache(QString(), false);
    iconeNormale = true;
    subIconeTache(QStringLiteral("Corvane"), true);
    if (alerteActive)
        frmMessage()->show();
    if (sonDisponible && nbRVAujourdhui > 0 && alerteActive)
        f.Timer_NewRV->setEnabled(true);
    installerClavier();
    installerRecherche();
    installerSynchroFenetre();
}

void dechargerFenetrePrincipale(FrmPrincipal& f, bool& annuler)
{
    if (!quitterApplication) {
        annuler = true;
        if (f.sansTray()) {
            // Without a tray, hiding would leave no way back.
            f.showMinimized();
        } else {
            f.setWindowState(f.windowState() | Qt::WindowMinimized);
            f.hide();
        }
        return;
    }
    // A synchronisation's work lies below this call (the quit was asked
    // from inside it): the quit comes back once it has ended.
    if (fctSynchroRetientFin()) {
        f.hide();
        return;
    }
    f.Timer_NewRV->setEnabled(false);
    // The menus go once this command has returned: it may be one of theirs.
    if (FrmMenu* menus = frmMenu) {
        frmMenu = nullptr;
        menus->deleteLater();
    }
    dechargerFrmMessage();
    f.hide();
    subIconeTache(QString(), false);
    iconeNormale = false;
    subIconeTache(QStringLiteral("Corvane"), true);
    // Before the last save, which then keeps what the run received.
    subSynchroAvantFin();
    jouerDebut();
    afficherChargement(&f);
    subIconeTache(QString(), false);
    subDecrocher();
    QCoreApplication::exit(0);
}
