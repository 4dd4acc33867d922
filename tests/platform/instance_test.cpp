/*
 * Tests the per-user single-instance lock: where platform::VerrouInstance::chemin() puts the lock
 * file, and how prendre() behaves. The fixture saves XDG_RUNTIME_DIR and TMPDIR, points TMPDIR at
 * a tmp folder inside the test folder and unsets XDG_RUNTIME_DIR, then restores both in TearDown.
 * The first test expects the lock in a runtime folder of mode 0700. When that folder is writable
 * by others or unset, it expects a fallback folder in TMPDIR, created with mode 0700. The second
 * test plants three unusable fallback folders. For each it expects one critical message, one 'fin'
 * system call and a FinDemandee exception.
 */
#include "platform/instance.h"
#include "support/fixture.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The lock's folder and its refusals, with XDG_RUNTIME_DIR and TMPDIR
// pointed at the test's own folders.
class InstanceTest : public CorvaneTest {
protected:
    void SetUp() override
    {
        CorvaneTest::SetUp();
        // Saved before anything is changed, so TearDown can put them back.
        ancienXdg = qgetenv("XDG_RUNTIME_DIR");
        ancienTmp = qgetenv("TMPDIR");
        QDir(dossier.path()).mkpath(QStringLiteral("tmp"));
        qputenv("TMPDIR", dossier.filePath(QStringLiteral("tmp")).toUtf8());
        // With no runtime folder, chemin() falls back to the temp folder unless a test sets
        // XDG_RUNTIME_DIR itself.
        qunsetenv("XDG_RUNTIME_DIR");
    }
    void TearDown() override
    {
        qputenv("XDG_RUNTIME_DIR", ancienXdg);
        qputenv("TMPDIR", ancienTmp);
        CorvaneTest::TearDown();
    }
    // The expected fallback folder, named after the user id: tmp/corvane-1000 for uid 1000.
    QString prive() const
    {
        return dossier.filePath(QStringLiteral("tmp/corvane-%1").arg(::getuid()));
    }
    QByteArray ancienXdg, ancienTmp;
};

TEST_F(InstanceTest, OneInstancePerUserInAPrivateFolder)
{
    QDir(dossier.path()).mkpath(QStringLiteral("rt"));
    ::chmod(QFile::encodeName(dossier.filePath(QStringLiteral("rt"))).constData(), 0700);
    // A runtime folder of mode 0700 is used directly, with the lock named corvane.lock inside it.
    qputenv("XDG_RUNTIME_DIR", dossier.filePath(QStringLiteral("rt")).toUtf8());
    EXPECT_EQ(platform::VerrouInstance::chemin(), dossier.filePath(QStringLiteral("rt/corvane.lock")));
    platform::VerrouInstance premier, second;
    // Both objects lock the same path in one process; the second is refused.
    EXPECT_TRUE(premier.prendre());
    EXPECT_FALSE(second.prendre());  // our own instance: a silent no
    EXPECT_TRUE(messages.empty());

    // A runtime folder others can write, or none: a folder of our own in the temp folder.
    ::chmod(QFile::encodeName(dossier.filePath(QStringLiteral("rt"))).constData(), 0777);
    // chemin() is worked out on each call. The same XDG_RUNTIME_DIR, now mode 0777, is passed over
    // for the private folder.
    EXPECT_EQ(platform::VerrouInstance::chemin(), prive() + QStringLiteral("/corvane.lock"));
    qunsetenv("XDG_RUNTIME_DIR");
    platform::VerrouInstance troisieme;
    EXPECT_TRUE(troisieme.prendre());
    struct stat s = {};
    // lstat does not follow links, so a link in place of the folder would not pass as a 0700
    // folder.
    ASSERT_EQ(::lstat(QFile::encodeName(prive()).constData(), &s), 0);
    EXPECT_EQ(s.st_mode & 0777, 0700u);
    EXPECT_TRUE(messages.empty());
}

TEST_F(InstanceTest, ALockThatCannotBeTakenIsSaidAndEndsTheProgram)
{
    // A planted folder others can write; a link to elsewhere; a lock we cannot create.
    const std::function<void()> pieges[] = {
        [this] { QDir().mkpath(prive()); ::chmod(QFile::encodeName(prive()).constData(), 0777); },
        [this] { QDir().mkpath(dossier.filePath("ailleurs")); QFile::link(dossier.filePath("ailleurs"), prive()); },
        [this] { QDir().mkpath(prive() + QStringLiteral("/corvane.lock/x")); ::chmod(QFile::encodeName(prive()).constData(), 0700); },
    };
    // Each trap starts from an empty tmp folder, so one trap's leftovers cannot affect the next.
    for (const auto& piege : pieges) {
        QDir(dossier.filePath(QStringLiteral("tmp"))).removeRecursively();
        QDir().mkpath(dossier.filePath(QStringLiteral("tmp")));
        piege();
        // Cleared after the trap is set, so only what prendre() records is counted.
        messages.clear();
        appelsSysteme.clear();
        platform::VerrouInstance v;
        // prendre() must not return normally: it reports and then asks for the end by throwing
        // FinDemandee.
        EXPECT_THROW(v.prendre(), FinDemandee);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_TRUE(messages[0].texte.startsWith(
            QStringLiteral("Corvane ne peut pas vérifier qu'il n'est pas déjà ouvert :\n")));
        EXPECT_TRUE(messages[0].texte.endsWith(QStringLiteral("\n\nCorvane va se fermer.")));
        EXPECT_EQ(messages[0].titre, QStringLiteral("Attention !"));
        EXPECT_EQ(messages[0].icone, platform::Icone::Critique);
        // The end of the program was asked for exactly once.
        EXPECT_EQ(appelsSysteme, QStringList{QStringLiteral("fin")});
    }
}

} // namespace
