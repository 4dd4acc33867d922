// The account's command line and its place in the settings file.
#include "platform/options.h"
#include "synchro/compte_enregistre.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace synchro;

// Each case gives analyserArguments a command line and checks for an error, or for the account
// values and the arguments left over. In these cases the calendar is taken only when present and
// not starting with a dash, and a missing or empty user is refused.
TEST(OptionsSynchroTest, SynchroCompteTakesAnAddressAUserAndMaybeACalendar)
{
    // valeurs is the expected synchroCompte, reste the arguments expected to be left unread, and
    // erreur whether a non-empty error is expected.
    struct Cas {
        QStringList arguments;
        QStringList valeurs;
        QStringList reste;
        bool erreur;
    };
    const Cas cas[] = {
        {{"--synchro-compte", "https://dav.exemple.org/", "alice"}, {"https://dav.exemple.org/", "alice"}, {}, false},
        {{"--synchro-compte", "https://d/", "alice", "Travail perso"}, {"https://d/", "alice", "Travail perso"}, {}, false},
        // What follows the calendar is read as usual.
        {{"--synchro-compte", "https://d/", "alice", "-debut"}, {"https://d/", "alice"}, {"-debut"}, false},
        {{"--synchro-compte", "https://d/", "alice", "Travail", "-debut"}, {"https://d/", "alice", "Travail"}, {"-debut"}, false},
        {{"--synchro-compte", "https://d/"}, {}, {}, true},
        {{"--synchro-compte"}, {}, {}, true},
        {{"--synchro-compte", "https://d/", ""}, {}, {}, true},
    };
    for (const Cas& c : cas) {
        // Labels any failure with the command line, so the failing case can be told apart from the
        // others.
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const platform::OptionsLancement o = platform::analyserArguments(c.arguments);
        EXPECT_EQ(!o.erreur.isEmpty(), c.erreur) << o.erreur.toStdString();
        // Values are compared only for accepted lines; after a refusal this test expects nothing
        // of them.
        if (!c.erreur) {
            EXPECT_EQ(o.synchroCompte, c.valeurs);
            EXPECT_EQ(o.reste, c.reste);
        }
    }
    // The help must show the calendar as optional, in brackets.
    EXPECT_TRUE(platform::texteAide().contains("--synchro-compte URL UTILISATEUR [AGENDA]"));
}

TEST(CompteEnregistreTest, TheAccountComesBackAsKept)
{
    QTemporaryDir dossier;
    // Pointing XDG_CONFIG_HOME at a temporary folder keeps the real settings untouched, and
    // lireCompte then starts with nothing to find.
    qputenv("XDG_CONFIG_HOME", dossier.path().toUtf8());
    EXPECT_FALSE(lireCompte().has_value());

    CompteEnregistre c;
    c.adresse = QUrl("https://dav.exemple.org/remote.php/dav/");
    c.utilisateur = "alice";
    c.agenda = QUrl("https://dav.exemple.org/remote.php/dav/calendars/alice/perso/");
    c.nomAgenda = "Perso, famille";
    c.carnet = QUrl("https://dav.exemple.org/remote.php/dav/addressbooks/alice/contacts/");
    c.nomCarnet = "Contacts";
    // Two 32-byte values check that the list of approved certificates comes back whole and in
    // order.
    c.certificatsApprouves = {QByteArray(32, '\x5a'), QByteArray(32, '\x01')};
    QString erreur;
    ASSERT_TRUE(enregistrerCompte(c, erreur)) << erreur.toStdString();
    const std::optional<CompteEnregistre> lu = lireCompte();
    ASSERT_TRUE(lu.has_value());
    EXPECT_EQ(lu->adresse, c.adresse);
    EXPECT_EQ(lu->utilisateur, c.utilisateur);
    EXPECT_EQ(lu->agenda, c.agenda);
    EXPECT_EQ(lu->nomAgenda, c.nomAgenda);
    EXPECT_EQ(lu->carnet, c.carnet);
    EXPECT_EQ(lu->certificatsApprouves, c.certificatsApprouves);

    // After oublierCompte the account must be gone from the file, not just emptied.
    ASSERT_TRUE(oublierCompte(erreur));
    EXPECT_FALSE(lireCompte().has_value());

    // A settings folder that cannot be written: said, not pretended.
    QFile::remove(dossier.filePath("Corvane/Corvane.conf"));
    // The settings folder is left readable and listable by its owner but no longer writable.
    QFile(dossier.filePath("Corvane")).setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // The probe write tells whether permissions are really enforced; when it succeeds, the refusal
    // cannot be tested and the checks are skipped instead of failing.
    if (QFile f(dossier.filePath("Corvane/essai")); !f.open(QIODevice::WriteOnly)) {  // not as root
        EXPECT_FALSE(enregistrerCompte(c, erreur));
        // The error must name the file it could not write.
        EXPECT_TRUE(erreur.contains("Corvane.conf")) << erreur.toStdString();
    }
    // Restoring write permission lets QTemporaryDir remove the folder when the test ends.
    QFile(dossier.filePath("Corvane")).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Unsetting the variable keeps later tests in the same process away from a folder about to be
    // deleted.
    qunsetenv("XDG_CONFIG_HOME");
}
