#include "persistence/emplacement.h"
#include "persistence/transfert.h"
#include "platform/database.h"
#include "platform/options.h"
#include "support/fixture.h"

#include <QDir>
#include <QFile>

namespace {

struct CasArguments {
    QStringList arguments;
    QString base;  // relative to the working folder when not absolute
    QStringList reste;
    bool aide, version, erreur;
};

TEST(OptionsTest, TheLineSplitsIntoOurOptionsAndWhatTheStartReads)
{
    const QString ici = QDir::currentPath();
    const std::vector<CasArguments> cas = {
        {{}, {}, {}, false, false, false},
        {{"-debut"}, {}, {"-debut"}, false, false, false},
        {{"-DEBUT"}, {}, {"-DEBUT"}, false, false, false},
        {{"--base", "agenda.mdb", "-debut"}, ici + "/agenda.mdb", {"-debut"}, false, false, false},
        {{"-debut", "--base=/srv/partage/../bdd.mdb"}, "/srv/bdd.mdb", {"-debut"}, false, false, false},
        {{"--base", "~/Sync/bdd.mdb"}, QDir::homePath() + "/Sync/bdd.mdb", {}, false, false, false},
        {{"--help"}, {}, {}, true, false, false},
        {{"-h"}, {}, {}, true, false, false},
        {{"--version"}, {}, {}, false, true, false},
        {{"--base"}, {}, {}, false, false, true},
        {{"--base="}, {}, {}, false, false, true},
        {{"--inconnue"}, {}, {}, false, false, true},
        // Qt's own options pass (Qt takes them with two dashes too).
        {{"--platform", "xcb", "--reverse"}, {}, {"--platform", "xcb", "--reverse"}, false, false, false},
        {{"--style=Fusion"}, {}, {"--style=Fusion"}, false, false, false},
    };
    for (const CasArguments& c : cas) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const platform::OptionsLancement o = platform::analyserArguments(c.arguments);
        EXPECT_EQ(o.base, c.base);
        EXPECT_EQ(o.reste, c.reste);
        EXPECT_EQ(o.aide, c.aide);
        EXPECT_EQ(o.version, c.version);
        EXPECT_EQ(!o.erreur.isEmpty(), c.erreur) << o.erreur.toStdString();
    }
    EXPECT_TRUE(platform::texteAide().contains("--base FICHIER"));
    EXPECT_TRUE(platform::texteAide().contains("--importer FICHIER"));

    // The exchange options: each path made absolute (a running instance
    // handed the line works from another folder), a missing one refused.
    const platform::OptionsLancement e = platform::analyserArguments(
        {"--exporter-agenda", "a.ics", "--exporter-contacts=c.vcf", "--vcard3", "--importer", "~/i.vcf"});
    EXPECT_TRUE(e.erreur.isEmpty());
    EXPECT_EQ(e.exporterAgenda, ici + "/a.ics");
    EXPECT_EQ(e.exporterContacts, ici + "/c.vcf");
    EXPECT_TRUE(e.vcard3);
    EXPECT_EQ(e.importer, QDir::homePath() + "/i.vcf");
    for (const char* seule : {"--importer", "--exporter-agenda", "--exporter-contacts="})
        EXPECT_FALSE(platform::analyserArguments({seule}).erreur.isEmpty()) << seule;
    EXPECT_TRUE(platform::texteVersion().startsWith("Corvane "));
}

// The program folder of the fixture is either a portable copy (its files
// beside it) or the bin folder of an installed prefix.
class EmplacementTest : public CorvaneTest {
protected:
    void SetUp() override
    {
        CorvaneTest::SetUp();
        ancienDataHome = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", (dossier.path() + "/data").toUtf8());
    }
    void TearDown() override
    {
        subChoisirBase({});
        qputenv("XDG_DATA_HOME", ancienDataHome);
        CorvaneTest::TearDown();
    }
    void fichier(const QString& chemin)
    {
        QDir().mkpath(QFileInfo(chemin).absolutePath());
        QFile f(chemin);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    void installe()
    {
        fichier(dossier.path() + "/share/corvane/debut.wav");
        QDir().mkpath(dossier.path() + "/bin");
        platform::services().dossierProgramme = [this] { return dossier.path() + "/bin"; };
    }
    // Rows of a table of the program's diary, wherever it lies.
    static qint64 lignesDe(const char* table)
    {
        platform::Base base(::cheminBase(), platform::Base::Mode::LectureSeule);
        platform::Requete r = base.preparer(QByteArray("SELECT count(*) FROM ") + table);
        qint64 n = -1;
        if (r.suivante())
            r.entier(0, n);
        return n;
    }
    QByteArray ancienDataHome;
};

TEST_F(EmplacementTest, APortableCopyKeepsItsDiaryBesideItAndNeverCreatesIt)
{
    fichier(dossier.path() + "/debut.wav");
    EXPECT_FALSE(platform::estInstalle());
    EXPECT_EQ(fctCheminBase(), dossier.path() + "/bdd.mdb");
    EXPECT_EQ(platform::cheminFichier("debut.wav"), dossier.path() + "/debut.wav");
    EXPECT_EQ(fctCreerBaseSiAbsente(), QString());
    EXPECT_FALSE(QFile::exists(dossier.path() + "/bdd.mdb"));
    EXPECT_THROW(subTransfert(false), FinDemandee);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].texte, MSG_ERREUR_OUVERTURE);
}

TEST_F(EmplacementTest, AnInstalledProgramCreatesAnEmptyDiaryInTheUsersDataFolder)
{
    installe();
    EXPECT_TRUE(platform::estInstalle());
    EXPECT_EQ(platform::cheminFichier("newrv.wav"), dossier.path() + "/share/corvane/newrv.wav");
    const QString attendu = dossier.path() + "/data/Corvane/bdd.mdb";
    EXPECT_EQ(fctCheminBase(), attendu);
    EXPECT_EQ(fctCreerBaseSiAbsente(), QString());
    ASSERT_TRUE(QFile::exists(attendu));
    EXPECT_EQ(lignesDe("contact"), 0);
    EXPECT_EQ(lignesDe("rendezvous"), 0);
    subTransfert(false);
    EXPECT_TRUE(messages.empty());
    // An existing diary is left as it is.
    {
        platform::Base base(attendu, platform::Base::Mode::LectureEcriture);
        base.executer("INSERT INTO contact (Nom) VALUES ('Garde')");
    }
    EXPECT_EQ(fctCreerBaseSiAbsente(), QString());
    EXPECT_EQ(lignesDe("contact"), 1);
}

TEST_F(EmplacementTest, AChosenFileWinsAndIsCreatedWithItsFolder)
{
    fichier(dossier.path() + "/debut.wav");
    subChoisirBase(dossier.path() + "/Sync/sous/../agenda.mdb");
    EXPECT_EQ(fctCheminBase(), dossier.path() + "/Sync/agenda.mdb");
    EXPECT_EQ(fctCreerBaseSiAbsente(), QString());
    EXPECT_TRUE(QFile::exists(dossier.path() + "/Sync/agenda.mdb"));
    subChoisirBase({});
    EXPECT_EQ(fctCheminBase(), dossier.path() + "/bdd.mdb");
}

TEST_F(EmplacementTest, ADiaryThatCannotBeCreatedSaysWhyAndLeavesNoFile)
{
    fichier(dossier.path() + "/bloque");  // a file where the folder should be
    subChoisirBase(dossier.path() + "/bloque/bdd.mdb");
    EXPECT_FALSE(fctCreerBaseSiAbsente().isEmpty());
    EXPECT_THROW(subPreparerBase(), FinDemandee);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].texte.contains(dossier.path() + "/bloque/bdd.mdb"));
    EXPECT_TRUE(QFileInfo(dossier.path() + "/bloque").isFile());
}

} // namespace
