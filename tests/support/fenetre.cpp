/*
 * Sets up window tests on top of the base fixture. SetUp replaces the sound, tray, command-line,
 * popup-menu and modal-display facilities with lambdas that record into the fixture's lists or
 * return its fields, then creates the main window and the menu. When the progress window is shown
 * as a modal, pendantChargement runs in place of an event loop, so the test drives that window's
 * timers itself. TearDown undoes this in reverse order. It also makes sure that a quit requested
 * during one test does not end the event loops of the next.
 */
#include "support/fenetre.h"

#include "app/demarrage.h"
#include "ui/frm_chargement.h"
#include "ui/frm_message.h"
#include "widgets/fenetres.h"
#include "ui/etat_fenetre.h"
#include "ui/frm_menu.h"
#include "ui/frm_principal.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <QTest>
#include <QFile>
#include <QMenu>

void FenetreTest::SetUp()
{
    CorvaneTest::SetUp();
    resetEtatFenetre();
    platform::resetFenetres();
    auto& s = platform::services();
    s.nombrePeripheriquesSon = [this] { return peripheriquesSon; };
    // Only the part after the last slash is recorded, so expectations do not depend on the
    // temporary folder's path.
    s.jouerSon = [this](const QString& chemin) { sonsJoues << chemin.section('/', -1); };
    s.iconeTache = [this](const QString& t, bool a) {
        appelsSysteme << QStringLiteral("iconeTache(%1,%2)").arg(t).arg(a);
    };
    auto& w = platform::fenetres();
    w.instancePrecedente = [] { return false; };
    w.trayDisponible = [this] { return trayPresent; };
    w.ligneCommande = [this] { return ligneCommande; };
    w.afficherMenu = [this](QMenu* m, const QPoint&) { menusAffiches << m->title(); };
    pendantChargement = [this](FrmChargement& c) {
        segmentsVisibles.clear();
        for (int i = 0; i < 20; ++i) {  // two seconds of 100 ms ticks
            c.Timer2->fire();
            int n = 0;
            // Counts how many of the 18 bar segments, numbered 0 to 17, are visible after each
            // tick.
            for (int seg = 0; seg <= 17; ++seg)
                n += c.imgBarreDefilement[seg]->isVisibleTo(&c) ? 1 : 0;
            segmentsVisibles << n;
        }
        c.Timer->fire();
    };
    w.afficherModal = [this](QDialog* d) {
        // Only the progress window is expected to reach the modal display during these tests.
        auto* c = static_cast<FrmChargement*>(d);
        titresChargement << c->lblTitre->text();
        pendantChargement(*c);
    };
    // The pointers are not kept here; TearDown deletes the windows through frmPrincipal and
    // frmMenu.
    new FrmMenu;
    new FrmPrincipal;
}

void FenetreTest::TearDown()
{
    dechargerFrmMessage();
    delete frmPrincipal;
    delete frmMenu;
    // Deletes objects that were scheduled with deleteLater, before the services and window state
    // are reset.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // A test that quits the program (from the tray, say) leaves the
    // application's "quit now" mark set, and every event loop of a later
    // test would end at once; one turn of the application's loop clears it.
    QEventLoop essai;
    // The probe loop exits with 1 from its own zero-delay timer. Any other result means the loop
    // ended at once because a quit was pending. In that case the application's loop is run once
    // and quit from a zero-delay timer, which clears the pending quit.
    QTimer::singleShot(0, &essai, [&] { essai.exit(1); });
    if (essai.exec() != 1) {
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
    }
    platform::resetFenetres();
    resetEtatFenetre();
    CorvaneTest::TearDown();
}

void FenetreTest::demarrer()
{
    // The test may have prepared its own database file beforehand; an empty one is made only when
    // none exists.
    if (!QFile::exists(cheminBase()))
        creerBase();
    chargerFenetrePrincipale(*frmPrincipal);
}

FrmPrincipal& FenetreTest::f()
{
    return *frmPrincipal;
}

void FenetreTest::touche(int cle, Qt::KeyboardModifiers mods)
{
    QWidget* w = QApplication::focusWidget();
    // When no widget has the focus, the key goes to the main window.
    QTest::keyClick(w ? w : static_cast<QWidget*>(&f()), static_cast<Qt::Key>(cle), mods);
}

void FenetreTest::taper(const QString& texte)
{
    QTest::keyClicks(QApplication::focusWidget(), texte);
}
