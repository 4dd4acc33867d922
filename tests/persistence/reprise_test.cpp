/*
 * Tests the recovery path, where the run's changes go to a new bdd-recuperation-*.mdb file beside
 * the diary when a save cannot reach the diary itself. The fixture loads a small diary, then
 * changerSession records an added contact, a deleted one and a changed appointment in memory.
 * verifierCopie loads a recovery file from a separate folder, as a new run would, and checks those
 * changes survived. The tests cover a locked file with nobody to ask, a file that is no longer a
 * database, rows and links the load passes over, WAL journaling, a link planted under the chosen
 * name, permissions, and a full disk simulated with RLIMIT_FSIZE.
 */
#include "persistence/reprise.h"
#include "persistence/sauvegarde.h"
#include "persistence/transfert.h"
#include "platform/database.h"
#include "store/journal.h"
#include "store/state.h"
#include "support/fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <csignal>
#include <sys/resource.h>

namespace {

// The first column of every row of a query on a recovery file.
QStringList premieresColonnes(platform::Base& b, const char* requete)
{
    QStringList l;
    // Reads column 0 of each row as text, in the query's order.
    platform::Requete q = b.preparer(requete);
    while (q.suivante())
        l << q.texte(0);
    return l;
}

class RepriseTest : public CorvaneTest {
protected:
    void SetUp() override
    {
        CorvaneTest::SetUp();
        creerBase();
        sql("INSERT INTO contact (Nom, Prenom) VALUES ('Ancien', 'Contact'), ('Parti', 'Bientôt')");
        sql("INSERT INTO rendezvous (Date, Heure_debut, Titre) VALUES ('05/03/2004', '10:00', 'Dentiste')");
        strAujourdhui = QStringLiteral("05/03/2004");
        // Load first, then change memory, so every test starts with unsaved changes from this run.
        subTransfert(false);
        changerSession();
    }
    // This run's changes: one contact added, one deleted, one appointment changed.
    static void changerSession()
    {
        const int c = noterAjoutContact();
        tabContact[c].Nom = QStringLiteral("Nouveau");
        tabContact[c].Prenom = QStringLiteral("Venu");
        // With contact 2 ('Parti') deleted, the recovery file holds two contacts, and the added
        // one loads into slot 2.
        noterSuppressionContact(2);
        tabRendezvous[1].Titre = QStringLiteral("Dentiste (contrôle)");
        noterModificationRendezvous(1);
    }
    QString copie() const
    {
        const QStringList l = QDir(dossier.path()).entryList({"bdd-recuperation-*.mdb"});
        // An empty path when no recovery file exists makes verifierCopie fail at its first
        // assertion.
        return l.isEmpty() ? QString() : dossier.filePath(l.first());
    }
    // Loads a recovery file as the program would and checks it holds the run.
    void verifierCopie(const QString& chemin)
    {
        ASSERT_FALSE(chemin.isEmpty());
        QTemporaryDir autre;
        QFile::copy(chemin, autre.filePath("bdd.mdb"));
        // The program folder is redirected to the temporary one, so the load reads the copy as
        // bdd.mdb and never touches the test's diary.
        platform::services().dossierProgramme = [&autre] { return autre.path(); };
        resetProgramState();
        subTransfert(false);
        ASSERT_EQ(dernierContact, 2);
        EXPECT_EQ(tabContact[1].Nom, QStringLiteral("Ancien"));
        EXPECT_EQ(tabContact[2].Nom, QStringLiteral("Nouveau"));
        ASSERT_EQ(dernierRendezvous, 1);
        EXPECT_EQ(tabRendezvous[1].Titre, QStringLiteral("Dentiste (contrôle)"));
    }
};

TEST_F(RepriseTest, WithoutAnyoneToAskALockedSaveGoesToTheRecoveryFile)
{
    quitterSansQuestion = true;
    // A second connection holds an exclusive lock for the whole save, so the save cannot write the
    // diary.
    platform::Base verrou(cheminBase(), platform::Base::Mode::LectureEcriture);
    verrou.executer("BEGIN EXCLUSIVE");
    const QByteArray avant = contenuBase();
    subSauvegarderSansPerte();
    verrou.executer("ROLLBACK");
    // No question and no message, since nobody is there to answer.
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(contenuBase(), avant);
    verifierCopie(copie());
}

TEST_F(RepriseTest, GivingUpAfterAnswersNamesTheRecoveryFile)
{
    QFile f(cheminBase());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Replaces the diary with bytes that are not a database.
    f.write("plus une base");
    f.close();
    // Answers Non to the retry question.
    reponses = {platform::Reponse::Non};
    subSauvegarderSansPerte();
    // Two messages: the retry question, then an information message naming the recovery file.
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_TRUE(messages[0].texte.contains(QStringLiteral("n'est pas une base de données")));
    EXPECT_TRUE(messages[0].texte.contains(QStringLiteral("Voulez-vous réessayer ?")));
    EXPECT_EQ(messages[1].icone, platform::Icone::Information);
    EXPECT_TRUE(messages[1].texte.contains(copie()));
    // The unusable file is left exactly as it was.
    EXPECT_EQ(contenuBase(), QByteArray("plus une base"));
    verifierCopie(copie());
}

TEST_F(RepriseTest, TheRecoveryFileIsTheLoadedFileWithTheRunApplied)
{
    // Rows the load passes over, keys past a deleted one, and links to them.
    resetProgramState();
    sql("DELETE FROM contact; DELETE FROM rendezvous");
    sql("INSERT INTO contact (Id_contact, Nom, Prenom) VALUES (1, 'Ancien', 'Contact'),"
        " (2, 'Parti', 'Bientôt'), (3, 'Gardé', 'Lien')");
    sql("INSERT INTO rendezvous (Date, Heure_debut, Titre, Id_contact) VALUES"
        " ('05/03/2004', '10:00', 'Avec Gardé', 3), (NULL, '11:00', 'Sans date', 2)");
    subTransfert(false);
    noterSuppressionContact(2);
    const int c = noterAjoutContact();
    tabContact[c].Nom = QStringLiteral("Nouveau");
    tabContact[c].Prenom = QStringLiteral("Venu");
    const int r = noterAjoutRendezvous();
    // The new appointment links to the added contact through its slot, since that contact has no
    // key yet.
    tabRendezvous[r] = Rendezvous{"06/03/2004", "09:00", "10:00", "Avec Nouveau", "", 0, 0, 0, true};
    tabRendezvous[r].slotContactAjoute = c;
    const QString chemin = fctEcrireRecuperation();
    ASSERT_FALSE(chemin.isEmpty());
    platform::Base b(chemin, platform::Base::Mode::LectureSeule);
    auto rangees = [&b](const char* requete) { return premieresColonnes(b, requete); };
    // The added contact takes key 4, past the highest key in the file, not the freed key 2.
    EXPECT_EQ(rangees("SELECT Id_contact || ':' || Nom FROM contact ORDER BY rowid"),
              (QStringList{"1:Ancien", "3:Gardé", "4:Nouveau"}));
    // The passed-over appointment is kept, but its link to the deleted contact finds nothing
    // ("-").
    EXPECT_EQ(rangees("SELECT r.Titre || ':' || coalesce(c.Nom, '-') FROM rendezvous r"
                      " LEFT JOIN contact c ON c.Id_contact = r.Id_contact ORDER BY r.rowid"),
              (QStringList{"Avec Gardé:Gardé", "Sans date:-", "Avec Nouveau:Nouveau"}));
}

// After saves in the run, the recovery file starts from the file on disk;
// when the disk no longer holds what was saved (replaced by something else),
// it is made from memory, still with every key, link and row the load
// passed over.
TEST_F(RepriseTest, TheRecoveryFileFollowsTheSavesAndSurvivesAFileReplaced)
{
    resetProgramState();
    sql("DELETE FROM contact; DELETE FROM rendezvous");
    sql("INSERT INTO contact (Id_contact, Nom, Prenom) VALUES (1, 'Ancien', 'Contact'), (3, 'Gardé', 'Lien')");
    sql("INSERT INTO rendezvous (Date, Heure_debut, Titre, Id_contact) VALUES"
        " ('05/03/2004', '10:00', 'Avec Gardé', 3), (NULL, '11:00', 'Sans date', 1)");
    subTransfert(false);
    const int c = noterAjoutContact();
    tabContact[c].Nom = QStringLiteral("Sauvé");
    tabContact[c].Prenom = QStringLiteral("Avant");
    // Contact 4 ("Sauvé") is now on disk; the change to contact 1 that follows stays unsaved.
    ASSERT_TRUE(subTransfert(true).reussi);
    tabContact[1].Nom = QStringLiteral("Changé");
    noterModificationContact(1);
    // First pass with the saved file intact; second pass with it overwritten, so the copy must be
    // built from memory yet give the same rows.
    for (const bool remplace : {false, true}) {
        if (remplace) {
            QFile f(cheminBase());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write("plus une base");
        }
        const QString chemin = fctEcrireRecuperation();
        ASSERT_FALSE(chemin.isEmpty());
        platform::Base b(chemin, platform::Base::Mode::LectureSeule);
        auto rangees = [&b](const char* requete) { return premieresColonnes(b, requete); };
        EXPECT_EQ(rangees("SELECT Id_contact || ':' || Nom FROM contact ORDER BY Id_contact"),
                  (QStringList{"1:Changé", "3:Gardé", "4:Sauvé"}))
            << remplace;
        EXPECT_EQ(rangees("SELECT r.Titre || ':' || coalesce(c.Nom, '-') FROM rendezvous r"
                          " LEFT JOIN contact c ON c.Id_contact = r.Id_contact ORDER BY r.Titre"),
                  (QStringList{"Avec Gardé:Gardé", "Sans date:Changé"}))
            << remplace;
        // Removed so that each pass checks only a file it wrote itself.
        QFile::remove(chemin);
    }
}

TEST_F(RepriseTest, ADiaryInWriteAheadModeGivesAReadableRecoveryFile)
{
    resetProgramState();
    // The diary is switched to write-ahead journaling before the load.
    sql("PRAGMA journal_mode = WAL");
    subTransfert(false);
    changerSession();
    verifierCopie(fctEcrireRecuperation());
}

TEST_F(RepriseTest, TheRecoveryFileIsCreatedAfreshWithTheDiarysPermissions)
{
    // Owner-only permissions, which the recovery file must copy.
    QFile::setPermissions(cheminBase(), QFile::ReadOwner | QFile::WriteOwner);
    // Another user planted a link under the name the file would take.
    QTemporaryDir ailleurs;
    const QString cible = ailleurs.filePath("vole.mdb");
    // A link under a name the recovery file may take, pointing to a file in another folder.
    const QString piege = dossier.filePath("bdd-recuperation-20040305-142000.mdb");
    ASSERT_TRUE(QFile::link(cible, piege));
    const QString chemin = fctEcrireRecuperation();
    // Nothing was written through the link, and the link itself is left in place.
    EXPECT_FALSE(QFile::exists(cible));
    EXPECT_EQ(QFileInfo(piege).symLinkTarget(), cible);
    ASSERT_FALSE(chemin.isEmpty());
    EXPECT_NE(chemin, piege);
    EXPECT_FALSE(QFileInfo(chemin).isSymLink());
    const auto droits = QFile::permissions(chemin);
    EXPECT_TRUE(droits.testFlags(QFile::ReadOwner | QFile::WriteOwner));
    // No group or other access, matching the diary's own permissions.
    EXPECT_FALSE(droits & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther));
    QFile::remove(piege);
    verifierCopie(chemin);
}

TEST_F(RepriseTest, AFullDiskRefusesTheSaveAndLeavesTheFile)
{
    // The process may not grow any file past the database's size: a full disk.
    for (int i = 0; i < 2000; ++i) {
        const int c = noterAjoutContact();
        tabContact[c].Nom = QString(200, u'n');
    }
    const QByteArray avant = contenuBase();
    rlimit ancien{};
    getrlimit(RLIMIT_FSIZE, &ancien);
    // With SIGXFSZ ignored, a write past the limit fails with an error instead of killing the
    // process.
    auto ancienSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limite = ancien;
    // The limit equals the file's present size, so no file may grow beyond it.
    limite.rlim_cur = static_cast<rlim_t>(avant.size());
    setrlimit(RLIMIT_FSIZE, &limite);
    const ResultatTransfert r = subTransfert(true);
    // The limit and the signal handler are restored before any assertion can fail and leave them
    // set.
    setrlimit(RLIMIT_FSIZE, &ancien);
    std::signal(SIGXFSZ, ancienSignal);
    EXPECT_FALSE(r.reussi);
    EXPECT_FALSE(r.raison.isEmpty());
    // The failed save left the diary's bytes unchanged.
    EXPECT_EQ(contenuBase(), avant);
    // Removes any rollback journal the interrupted write may have left.
    QFile::remove(cheminBase() + "-journal");
}

} // namespace
