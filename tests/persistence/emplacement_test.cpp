#include "persistence/emplacement.h"
#include "exchange/lecture_base.h"
#include "persistence/transfert.h"
#include "platform/database.h"
#include "platform/options.h"
#include "support/fixture.h"

#include <QDir>
#include <QFile>

#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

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

// Only a regular file (or nothing yet) is a diary: a device, a named pipe
// or a socket named by --base or the Base setting is refused at once with a
// French message, where opening it used to read without end or block.
TEST_F(EmplacementTest, ADeviceAPipeOrASocketIsNeverOpenedAsTheDiary)
{
    const QString tube = dossier.path() + "/tube";
    ASSERT_EQ(::mkfifo(QFile::encodeName(tube).constData(), 0600), 0);
    const QString prise = dossier.path() + "/prise";
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un adresse = {};
    adresse.sun_family = AF_UNIX;
    std::strncpy(adresse.sun_path, QFile::encodeName(prise).constData(), sizeof adresse.sun_path - 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse), 0);
    const struct { QString chemin; const char* quoi; } cas[] = {
        {"/dev/zero", "un périphérique"},
        {"/dev/null", "un périphérique"},
        {tube, "un tube nommé"},
        {prise, "une prise de communication"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.chemin.toStdString());
        const platform::OptionsLancement o = platform::analyserArguments({"--base", c.chemin});
        EXPECT_TRUE(o.erreur.contains(c.chemin)) << o.erreur.toStdString();
        EXPECT_TRUE(o.erreur.contains(QString::fromUtf8(c.quoi))) << o.erreur.toStdString();

        // Named by the setting: the start ends with the reason, the
        // read-only export says it; neither opens the file.
        subChoisirBase(c.chemin);
        EXPECT_TRUE(fctCreerBaseSiAbsente().contains(QString::fromUtf8(c.quoi)));
        messages.clear();
        EXPECT_THROW(subPreparerBase(), FinDemandee);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_TRUE(messages[0].texte.contains(c.chemin));
        QString raison;
        EXPECT_FALSE(fctChargerLectureSeule(raison));
        EXPECT_TRUE(raison.contains(QString::fromUtf8(c.quoi))) << raison.toStdString();
    }
    ::close(fd);
    // A folder given on the line is refused too; a file or a new name is not.
    EXPECT_TRUE(platform::analyserArguments({"--base", dossier.path()}).erreur.contains("un dossier"));
    fichier(dossier.path() + "/agenda.mdb");
    for (const char* bon : {"/agenda.mdb", "/nouveau.mdb"})
        EXPECT_TRUE(platform::analyserArguments({"--base", dossier.path() + bon}).erreur.isEmpty()) << bon;
}

} // namespace
