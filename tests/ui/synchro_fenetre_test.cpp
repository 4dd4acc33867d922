#include "app/arguments.h"
#include "app/planificateur_synchro.h"
#include "app/synchro_fenetre.h"
#include "support/fenetre.h"
#include "synchro/compte_enregistre.h"
#include "synchro/dernier_bilan.h"
#include "synchro/synchroniseur.h"
#include "tray/icone_tache.h"
#include "ui/frm_menu.h"
#include "ui/frm_principal.h"
#include "ui/panneau_synchro.h"
#include "widgets/fenetres.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>

// The synchronisation's side of the window, with no server: the menus, the
// panel's own checks, what a failed run shows, the conflict questions.
// The panel against real servers and the keyring: synchro_panneau_test.cpp.

namespace {

class SynchroFenetreTest : public FenetreTest {
protected:
    void SetUp() override
    {
        FenetreTest::SetUp();
        creerBase();
        demarrer();
    }

    // An account kept in the settings, on a port where nothing listens.
    void compteEnregistre()
    {
        synchro::CompteEnregistre c;
        c.adresse = QUrl(QStringLiteral("http://127.0.0.1:9/"));
        c.utilisateur = QStringLiteral("alice");
        c.agenda = QUrl(QStringLiteral("http://127.0.0.1:9/alice/travail/"));
        c.nomAgenda = QStringLiteral("Travail");
        QString erreur;
        ASSERT_TRUE(synchro::enregistrerCompte(c, erreur)) << erreur.toStdString();
    }

    PanneauSynchro& panneau()
    {
        subOuvrirSynchro();
        return *panneauSynchro();
    }

    // A run's end as the engine reports it.
    void finDeRun(const synchro::BilanSynchro& bilan) { emit synchroniseurFenetre()->termine(bilan); }
};

TEST_F(SynchroFenetreTest, BothMenusOpenThePanelWhoseControlsAreNamedByTheirTextsAndReachedInOrder)
{
    for (QAction* a : {frmMenu->menSynchronisation, frmMenu->menSynchronisationRV}) {
        EXPECT_EQ(a->text(), QStringLiteral("Synchronisation…"));
        if (panneauSynchro())
            panneauSynchro()->hide();
        a->trigger();
        ASSERT_NE(panneauSynchro(), nullptr);
        EXPECT_TRUE(panneauSynchro()->isVisible());
    }
    PanneauSynchro& p = *panneauSynchro();
    EXPECT_EQ(p.windowTitle(), QStringLiteral("Synchronisation"));
    // A field's name is the text of its label; every control says its purpose.
    for (QLabel* etiquette : p.findChildren<QLabel*>())
        if (QWidget* champ = etiquette->buddy()) {
            EXPECT_EQ(champ->accessibleName(), etiquette->text());
            EXPECT_FALSE(champ->accessibleDescription().isEmpty()) << etiquette->text().toStdString();
        }
    for (QPushButton* b : p.findChildren<QPushButton*>()) {
        EXPECT_EQ(b->accessibleName(), b->text());
        EXPECT_FALSE(b->accessibleDescription().isEmpty()) << b->text().toStdString();
    }
    // Tab goes from the address down the fields and buttons, in reading order.
    QWidget* attendus[] = {p.champAdresse(), p.champUtilisateur(), p.champMotDePasse(), p.boutonTester()};
    QWidget* w = p.champAdresse();
    for (std::size_t i = 1; i < std::size(attendus); ++i) {
        do
            w = w->nextInFocusChain();
        while (!(w->focusPolicy() & Qt::TabFocus) || !w->isVisible() || !w->isEnabled());
        EXPECT_EQ(w, attendus[i]) << i;
    }
    // Nothing saved: nothing to synchronise, nothing to save before a test.
    EXPECT_FALSE(p.boutonSynchroniser()->isEnabled());
    EXPECT_FALSE(p.boutonEnregistrer()->isEnabled());
    EXPECT_TRUE(p.dernierResultat()->text().startsWith(QStringLiteral("Aucun compte")));
}

// What can be told without a server is told at once, and nothing is kept.
TEST_F(SynchroFenetreTest, TesterSaysWhatIsMissingOrRefusedBeforeAnyConnection)
{
    struct Cas {
        const char* adresse;
        const char* utilisateur;
        const char* motDePasse;
        QString attendu;
    };
    const Cas cas[] = {
        {"", "alice", "x", QStringLiteral("Saisissez l'adresse du serveur.")},
        {"http://exemple.org/dav/", "alice", "x", QStringLiteral("n'est pas chiffrée")},
        {"http://127.0.0.1:9/", "", "x", QStringLiteral("Saisissez l'utilisateur du compte.")},
        {"http://127.0.0.1:9/", "alice", "", QStringLiteral("Saisissez le mot de passe du compte.")},
    };
    PanneauSynchro& p = panneau();
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.adresse);
        p.champAdresse()->setText(QString::fromUtf8(c.adresse));
        p.champUtilisateur()->setText(QString::fromUtf8(c.utilisateur));
        p.champMotDePasse()->setText(QString::fromUtf8(c.motDePasse));
        p.boutonTester()->click();
        EXPECT_TRUE(p.resultatTest()->isVisibleTo(&p));
        EXPECT_TRUE(p.resultatTest()->text().contains(c.attendu)) << p.resultatTest()->text().toStdString();
        EXPECT_FALSE(p.boutonEnregistrer()->isEnabled());
    }
    EXPECT_FALSE(synchro::lireCompte().has_value());
    // A bare server name is taken as https.
    p.champAdresse()->setText(QStringLiteral(" dav.exemple.org "));
    EXPECT_EQ(p.adresse(), QUrl(QStringLiteral("https://dav.exemple.org")));
}

// An unreachable server never raises a box: the tray icon's tip and the
// panel say it, with the time.
TEST_F(SynchroFenetreTest, AFailedRunIsSaidInTheTrayTipAndThePanelNeverInABox)
{
    compteEnregistre();
    synchro::BilanSynchro b;
    b.message = QStringLiteral("Le serveur 127.0.0.1:9 est injoignable : la connexion est refusée.");
    b.fin = QDateTime(QDate::currentDate(), QTime(9, 5)).toUTC();  // today: the tip gives the hour only
    const QString heure = b.fin.toLocalTime().toString(QStringLiteral("HH:mm"));
    finDeRun(b);
    QCoreApplication::processEvents();
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    ASSERT_NE(iconeTache(), nullptr);
    EXPECT_EQ(iconeTache()->toolTip(),
              QStringLiteral("Corvane\nSynchronisation impossible (%1) : %2").arg(heure, b.message));
    PanneauSynchro& p = panneau();
    EXPECT_EQ(p.dernierResultat()->text(),
              QStringLiteral("Échec le %1 à %2 : %3")
                  .arg(b.fin.toLocalTime().toString(QStringLiteral("dd/MM/yyyy")), heure, b.message));
    EXPECT_TRUE(p.boutonSynchroniser()->isEnabled());

    b.reussi = true;
    b.message = QStringLiteral("Synchronisation terminée : 1 reçu(s), 0 envoyé(s), 0 supprimé(s), 0 conflit(s).");
    finDeRun(b);
    EXPECT_EQ(iconeTache()->toolTip(), QStringLiteral("Corvane\nSynchronisé à %1").arg(heure));
    EXPECT_TRUE(p.dernierResultat()->text().startsWith(QStringLiteral("Réussie le ")));
}

// A restart: the window starts on the settings the last session left, its
// last run a failure of yesterday.
class SynchroFenetreRelanceTest : public SynchroFenetreTest {
protected:
    void SetUp() override
    {
        FenetreTest::SetUp();
        creerBase();
        compteEnregistre();
        avant.message = QStringLiteral("Le serveur 127.0.0.1:9 est injoignable : la connexion est refusée.");
        avant.fin = QDateTime(QDate::currentDate().addDays(-1), QTime(18, 40)).toUTC();
        synchro::enregistrerDernierBilan(avant);
        demarrer();
    }
    synchro::BilanSynchro avant;
};

// The last result and its time survive a restart: the tray tip and the
// panel say the failure, with its day, before the start's own run ends;
// that run's result then takes its place, in the settings too.
TEST_F(SynchroFenetreRelanceTest, TheLastFailureIsSaidAfterARestartUntilTheNextRunEnds)
{
    const QDateTime fin = avant.fin.toLocalTime();
    ASSERT_NE(iconeTache(), nullptr);
    EXPECT_EQ(iconeTache()->toolTip(),
              QStringLiteral("Corvane\nSynchronisation impossible (%1) : %2")
                  .arg(fin.toString(QStringLiteral("dd/MM/yyyy HH:mm")), avant.message));
    // The start's run goes on meanwhile: the panel says so, beside the last result.
    ASSERT_TRUE(synchroniseurFenetre()->enCours());
    PanneauSynchro& p = panneau();
    EXPECT_EQ(p.dernierResultat()->text(),
              QStringLiteral("Synchronisation en cours… Précédente : Échec le %1 à %2 : %3")
                  .arg(fin.toString(QStringLiteral("dd/MM/yyyy")), fin.toString(QStringLiteral("HH:mm")), avant.message));

    // That run fails in its turn (no keyring here, nothing listens on port 9) and is kept.
    QSignalSpy termine(synchroniseurFenetre(), &synchro::Synchroniseur::termine);
    ASSERT_TRUE(termine.wait(20000));
    QCoreApplication::processEvents();
    const std::optional<synchro::BilanSynchro> garde = synchro::lireDernierBilan();
    ASSERT_TRUE(garde.has_value());
    EXPECT_FALSE(garde->reussi);
    EXPECT_GT(garde->fin, avant.fin);
    EXPECT_NE(garde->message, avant.message);
    EXPECT_TRUE(iconeTache()->toolTip().startsWith(
        QStringLiteral("Corvane\nSynchronisation impossible (%1) : ")
            .arg(garde->fin.toLocalTime().toString(QStringLiteral("HH:mm")))))
        << iconeTache()->toolTip().toStdString();
    EXPECT_TRUE(p.dernierResultat()->text().startsWith(QStringLiteral("Échec le ")));
    EXPECT_TRUE(p.dernierResultat()->text().endsWith(garde->message));
    EXPECT_TRUE(messages.empty());
}

// Each conflict is asked with both versions; an answer goes to the engine
// and to the server at a run soon after; "Plus tard" leaves it, and the
// timers' runs do not ask about it again.
TEST_F(SynchroFenetreTest, ConflictsAreAskedOneByOneAndPlusTardIsNotAskedAgainByTheTimers)
{
    compteEnregistre();
    QStringList vus;
    QStringList reponses{QStringLiteral("Garder les deux"), QStringLiteral("Plus tard")};
    platform::fenetres().afficherModal = [&](QDialog* d) {
        QStringList textes;
        for (QLabel* l : d->findChildren<QLabel*>())
            textes << l->text();
        vus << textes.join(QLatin1Char('|'));
        const QString voulu = reponses.isEmpty() ? QStringLiteral("Plus tard") : reponses.takeFirst();
        for (QPushButton* b : d->findChildren<QPushButton*>())
            if (b->text() == voulu)
                b->click();
    };
    synchro::BilanSynchro b;
    b.reussi = true;
    b.conflits = 2;
    b.conflitsEnAttente = {{QStringLiteral("uid-1"), false, QStringLiteral("Dentiste, 14/12/2026 à 10:00"),
                            QStringLiteral("Dentiste, 14/12/2026 à 11:00")},
                           {QStringLiteral("uid-2"), true, QStringLiteral("Durand Léa"),
                            QStringLiteral("Durand-Martin Léa")}};
    b.fin = QDateTime::currentDateTimeUtc();
    finDeRun(b);
    QCoreApplication::processEvents();
    ASSERT_EQ(vus.size(), 2);
    EXPECT_TRUE(vus[0].contains(QStringLiteral("Ce rendez-vous a changé ici et sur le serveur")));
    EXPECT_TRUE(vus[0].contains(QStringLiteral("(1 sur 2)")));
    EXPECT_TRUE(vus[0].contains(QStringLiteral("Dentiste, 14/12/2026 à 10:00|Celle du serveur|Dentiste, 14/12/2026 à 11:00")));
    EXPECT_TRUE(vus[1].contains(QStringLiteral("Ce contact a changé")));
    // The answer reaches the server at a run ten seconds later.
    EXPECT_TRUE(planificateurSynchro()->apresChangement().enabled());
    EXPECT_TRUE(iconeTache()->toolTip().endsWith(QStringLiteral("1 conflit en attente")));
    EXPECT_TRUE(panneau().dernierResultat()->text().contains(QStringLiteral("1 conflit attend votre choix")));

    // The next timer's run finds it again: no question this time.
    b.conflitsEnAttente.removeFirst();
    finDeRun(b);
    QCoreApplication::processEvents();
    EXPECT_EQ(vus.size(), 2);
}

// "corvane --synchroniser" handed to the running window is the window's own
// run: the panel and the quit know it is going on, and its result is shown
// where the window shows results (here a failure: nothing listens).
TEST_F(SynchroFenetreTest, ARunHandedFromTheCommandLineIsTheWindowsOwn)
{
    compteEnregistre();
    PanneauSynchro& p = panneau();
    QSignalSpy fin(synchroniseurFenetre(), &synchro::Synchroniseur::termine);
    subArgumentsRecus({QStringLiteral("--synchroniser")});
    EXPECT_TRUE(synchroniseurFenetre()->enCours());
    EXPECT_EQ(p.dernierResultat()->text(), QStringLiteral("Synchronisation en cours…"));
    ASSERT_TRUE(fin.wait(20000));
    QCoreApplication::processEvents();
    EXPECT_TRUE(messages.empty());
    ASSERT_NE(iconeTache(), nullptr);
    EXPECT_TRUE(iconeTache()->toolTip().startsWith(QStringLiteral("Corvane\nSynchronisation impossible")))
        << iconeTache()->toolTip().toStdString();
}

} // namespace
