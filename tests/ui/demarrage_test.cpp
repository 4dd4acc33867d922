/*
 * Tests the start and end of a session: the load step, the progress window, sounds, the "-debut"
 * switch, the minimise and close buttons, a save that fails or is refused, recovery files, and the
 * two state resets. Most tests call demarrer to run the load step, then work through the main
 * window f(), whose shutdown path is demanderFermeture. Dialogs and system calls are not shown on
 * screen: they land in the messages, appelsSysteme and sonsJoues records, and answers come from
 * the reponses queue. Database content is checked with SQL through compter and lignes.
 */
#include "agenda/vue.h"
#include "ui/frm_chargement.h"
#include "persistence/sauvegarde.h"
#include "persistence/transfert.h"
#include "platform/database.h"
#include "store/journal.h"
#include "store/state.h"
#include "ui/etat_fenetre.h"
#include "ui/navigation.h"
#include "support/fenetre.h"
#include "ui/frm_menu.h"
#include "ui/frm_message.h"
#include "persistence/reprise.h"
#include "app/fin_session.h"
#include "ui/frm_principal.h"

#include <QCalendarWidget>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

namespace {

using DemarrageTest = FenetreTest;

TEST_F(DemarrageTest, LoadStepBringsTheProgramUp)
{
    creerBase();
    sql("INSERT INTO rendezvous (Date, Heure_debut, Titre) VALUES ('05/03/2004', '15:00', 'Dentiste')");
    demarrer();
    // Today is 05/03/2004, a Friday. With Monday counted as 1, that makes iJourSemaine equal to 5.
    EXPECT_EQ(strAujourdhui, QStringLiteral("05/03/2004"));
    EXPECT_EQ(f().lblDateSelected->text(), QStringLiteral("05/03/2004"));
    EXPECT_EQ(jourSelectionne(), QDate(2004, 3, 5));
    EXPECT_EQ(iJourSemaine, 5);  // a Friday
    EXPECT_EQ(dernierRendezvous, 1);
    EXPECT_EQ(nbRVAujourdhui, 1);
    EXPECT_EQ(titresChargement, QStringList{"Chargement des données"});
    EXPECT_TRUE(iconeNormale);
    EXPECT_EQ(f().lblInfoRendezvous[0]->text(), QStringLiteral("Vous avez 1 rendez-vous aujourd'hui !"));
    // Against the right edge, its bottom 480 twips above the screen's bottom.
    const QRect ecran = QGuiApplication::primaryScreen()->geometry();
    // The window sits 368 pixels from the right edge. The 480 twips are 32 pixels at 15 twips per
    // pixel, so the 526 is the window's height plus that 32-pixel gap.
    EXPECT_EQ(f().x(), ecran.width() - 368);
    EXPECT_EQ(f().y(), ecran.height() - 526);
    // The tray icon goes busy, then normal.
    EXPECT_TRUE(appelsSysteme.isEmpty());
    EXPECT_TRUE(sonsJoues.isEmpty());  // no sound device
    EXPECT_FALSE(sonDisponible);
}

TEST_F(DemarrageTest, ProgressBarFillsOneSegmentPerTickAndRestartsWhenSaving)
{
    demarrer();
    // Twenty ticks: the count rises by one segment per tick from 2 to 18, then holds at 18 for the
    // last four ticks.
    const QList<int> plein = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 18, 18, 18};
    EXPECT_EQ(segmentsVisibles, plein);
    EXPECT_GT(FrmChargement::segmentAffiche, 17);
    quitterApplication = true;
    // Quitting runs the window again with the saving title, and the same twenty-tick sequence is
    // expected.
    f().demanderFermeture();
    EXPECT_EQ(titresChargement, (QStringList{"Chargement des données", "Sauvegarde des données"}));
    EXPECT_EQ(segmentsVisibles, plein);
}

TEST_F(DemarrageTest, EscapeDoesNotCloseTheProgressWindow)
{
    const auto parDefaut = pendantChargement;
    bool resteOuverte = false;
    // The hook shows the window and presses Escape, which must neither hide it nor end its dialog.
    // It then calls the default hook, so loading goes on as usual.
    pendantChargement = [&](FrmChargement& c) {
        c.show();
        QTest::keyClick(&c, Qt::Key_Escape);
        resteOuverte = c.isVisible() && c.result() == QDialog::Rejected;
        parDefaut(c);
    };
    demarrer();
    EXPECT_TRUE(resteOuverte);
    EXPECT_GT(FrmChargement::segmentAffiche, 17);  // it ran its two seconds
}

TEST_F(DemarrageTest, SoundDeviceBringsTheStartAndQuitSounds)
{
    // With one sound device, the start sound plays at load and again at quit.
    peripheriquesSon = 1;
    demarrer();
    EXPECT_TRUE(sonDisponible);
    EXPECT_EQ(sonsJoues, QStringList{"debut.wav"});
    quitterApplication = true;
    f().demanderFermeture();
    EXPECT_EQ(sonsJoues, (QStringList{"debut.wav", "debut.wav"}));
}

TEST_F(DemarrageTest, DebutSwitchStartsHiddenOtherTextsDoNot)
{
    // Only the exact lowercase "-debut" starts hidden: the same word in capitals and the switch
    // followed by more text both show the window. Each case rebuilds the fixture by hand, so every
    // command line starts from fresh state.
    for (const char* ligne : {"-debut", "-DEBUT", "-debut x"}) {
        TearDown();
        SetUp();
        ligneCommande = QString::fromLatin1(ligne);
        f().show();
        demarrer();
        EXPECT_EQ(f().isHidden(), ligneCommande == "-debut") << ligne;
        EXPECT_EQ(dernierContact, 0);
    }
}

TEST_F(DemarrageTest, WithoutATrayTheWindowMinimisesInsteadOfHiding)
{
    // The flag is set both before and after SetUp. The window is then deleted and built again, so
    // its construction sees no tray.
    TearDown();
    trayPresent = false;
    SetUp();
    trayPresent = false;
    delete frmPrincipal;
    new FrmPrincipal;
    demarrer();
    f().show();
    f().imgMinimizer_Click();
    EXPECT_FALSE(f().isHidden());
    EXPECT_TRUE(f().isMinimized());
    EXPECT_FALSE(f().windowFlags().testFlag(Qt::Tool));  // it has a taskbar entry
}

TEST_F(DemarrageTest, MinimiseHidesAndKeepsChangesInMemory)
{
    demarrer();
    f().show();
    // The added contact stays in memory only. Minimising hides the window, does not quit and
    // writes nothing, so the contact table stays empty.
    const int slot = noterAjoutContact();
    tabContact[slot].Nom = QStringLiteral("Martin");
    f().imgMinimizer_Click();
    EXPECT_TRUE(f().isHidden());
    EXPECT_FALSE(quitterApplication);
    EXPECT_EQ(compter("contact"), 0);
    EXPECT_EQ(tabContact[slot].Nom, QStringLiteral("Martin"));
}

TEST_F(DemarrageTest, CloseButtonAsksAndSavesOnlyOnYes)
{
    demarrer();
    f().show();
    const int slot = noterAjoutContact();
    tabContact[slot].Nom = QStringLiteral("Martin");
    // Answering No leaves exactly one question, with Yes/No buttons and no icon, keeps the window
    // shown and writes nothing.
    reponses = {platform::Reponse::Non};
    f().imgBFermer_Click();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].texte, QStringLiteral("Voulez-vous vraiment Fermer l'application ?"));
    EXPECT_EQ(messages[0].titre, QStringLiteral("Quitter ?"));
    EXPECT_EQ(messages[0].boutons, platform::Boutons::OuiNon);
    EXPECT_EQ(messages[0].icone, platform::Icone::Aucune);
    EXPECT_FALSE(quitterApplication);
    EXPECT_TRUE(f().isVisible());
    EXPECT_EQ(compter("contact"), 0);

    // Answering Yes quits, hides the window, frees the menu form, saves the pending contact and
    // stops showing the normal icon.
    reponses = {platform::Reponse::Oui};
    f().imgBFermer_Click();
    EXPECT_TRUE(quitterApplication);
    EXPECT_TRUE(f().isHidden());
    EXPECT_EQ(frmMenu, nullptr);  // the menu form is unloaded
    EXPECT_EQ(lignes("SELECT Nom FROM contact"), QStringList{"Martin"});
    EXPECT_FALSE(iconeNormale);
}

TEST_F(DemarrageTest, DatabaseRemovedWhileRunningEndsAtQuitWithARecoveryFile)
{
    demarrer();
    noterAjoutContact();
    // With the database file gone, the shutdown throws FinDemandee after two messages: the close
    // error, then one naming a recovery file. The base file is not created again.
    QFile::remove(cheminBase());
    quitterApplication = true;
    EXPECT_THROW(f().demanderFermeture(), FinDemandee);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].texte, MSG_ERREUR_FERMETURE);
    EXPECT_TRUE(messages[1].texte.contains(QStringLiteral("bdd-recuperation-")));
    EXPECT_TRUE(appelsSysteme.endsWith("fin"));
    EXPECT_FALSE(QFile::exists(cheminBase()));
}

TEST_F(DemarrageTest, SessionEndOrSignalSavesWithoutAQuestionOnce)
{
    demarrer();
    const int slot = noterAjoutContact();
    tabContact[slot].Nom = QStringLiteral("Hugo");
    // The quit without a question saves with no message. A second call starts no new save, so the
    // number of loading titles stays the same.
    subQuitterSansQuestion();
    EXPECT_TRUE(quitterApplication);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(lignes("SELECT Nom FROM contact"), QStringList{"Hugo"});
    const int sauvegardes = titresChargement.size();
    subQuitterSansQuestion();  // a second signal: the quit under way is not started again
    EXPECT_EQ(titresChargement.size(), sauvegardes);
}

TEST_F(DemarrageTest, RefusedSaveOffersRetryThenARecoveryCopy)
{
    creerBase();
    demarrer();
    const int slot = noterAjoutContact();
    tabContact[slot].Nom = QStringLiteral("Martin");
    tabContact[slot].Prenom = QStringLiteral("Paul");
    // A second connection holds an exclusive transaction, so the program's save is refused while
    // the lock lasts.
    platform::Base verrou(cheminBase(), platform::Base::Mode::LectureEcriture);
    verrou.executer("BEGIN EXCLUSIVE");
    const QByteArray avant = contenuBase();
    // The first lock question is answered Yes (retry) and the second No. The third message then
    // names the recovery copy.
    reponses = {platform::Reponse::Oui, platform::Reponse::Non};
    quitterApplication = true;
    f().demanderFermeture();
    verrou.executer("ROLLBACK");
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_TRUE(messages[0].texte.contains(QStringLiteral("verrouillée")));
    EXPECT_EQ(messages[0].boutons, platform::Boutons::OuiNon);
    EXPECT_TRUE(messages[2].texte.contains(QStringLiteral("bdd-recuperation-20040305-142000.mdb")));
    // The real base is byte-identical to before, while the recovery copy, read back read-only,
    // holds the contact that was in memory.
    EXPECT_EQ(contenuBase(), avant);
    const QString copie = dossier.filePath(QStringLiteral("bdd-recuperation-20040305-142000.mdb"));
    platform::Base b(copie, platform::Base::Mode::LectureSeule);
    platform::Requete r = b.preparer("SELECT Nom || ' ' || Prenom FROM contact");
    ASSERT_TRUE(r.suivante());
    EXPECT_EQ(r.texte(0), QStringLiteral("Martin Paul"));
}

TEST_F(DemarrageTest, ARecoveryFileNewerThanTheDatabaseIsMentionedAtStart)
{
    creerBase();
    const QString ancienne = dossier.filePath(QStringLiteral("bdd-recuperation-20040101-080000.mdb"));
    const QString recente = dossier.filePath(QStringLiteral("bdd-recuperation-20040305-142000.mdb"));
    // Creates two empty recovery files. They must be open for setFileTime to change their dates.
    for (const QString& chemin : {ancienne, recente}) {
        QFile f(chemin);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QDateTime base = QFileInfo(cheminBase()).lastModified();
    QFile a(ancienne), r(recente);
    a.open(QIODevice::ReadWrite);
    r.open(QIODevice::ReadWrite);
    // The older file is dated a minute before the base and the newer one a minute after, so only
    // the newer one should be reported.
    a.setFileTime(base.addSecs(-60), QFileDevice::FileModificationTime);
    r.setFileTime(base.addSecs(60), QFileDevice::FileModificationTime);
    a.close();
    r.close();
    demarrer();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].texte.contains(recente));
    EXPECT_TRUE(messages[0].texte.contains(QStringLiteral("remplacez la base de données")));
}

// The two resets between them put back every piece of run state, the
// window's and the core's, so no test sets one back by hand.
TEST_F(DemarrageTest, TheTwoResetsPutEveryRunStateBack)
{
    // Changes one piece of window state and one of program state per area, then checks that both
    // resets put every one of them back to zero or false.
    navigation().choisir(3);
    survol[4] = 7;
    contactEnModification = 2;
    essaisZoneNotification = 5;
    FrmMessage::compteurClignotement = 4;
    FrmMessage::fermerBadge = true;
    FrmChargement::segmentAffiche = 9;
    quitterSansQuestion = true;
    resetEtatFenetre();
    resetProgramState();
    EXPECT_EQ(navigation().selection().slot, 0);
    EXPECT_EQ(survol[4], 0);
    EXPECT_EQ(contactEnModification, 0);
    EXPECT_EQ(essaisZoneNotification, 0);
    EXPECT_EQ(FrmMessage::compteurClignotement, 0);
    EXPECT_FALSE(FrmMessage::fermerBadge);
    EXPECT_EQ(FrmChargement::segmentAffiche, 0);
    EXPECT_FALSE(quitterSansQuestion);
}

} // namespace
