#include "platform/canal_instance.h"
#include "app/application.h"

#include <QCoreApplication>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <vector>
#include <thread>

namespace {

// The channel from a second launch to the running instance, in one process:
// the second launch runs on a thread of its own while the running instance's
// event loop turns here.
class CanalTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ancien = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", dossier.path().toUtf8());
    }
    void TearDown() override { qputenv("XDG_RUNTIME_DIR", ancien); }

    // Sends from another thread; waits for its answer while serving events.
    bool envoyer(const QStringList& arguments, int delaiMs = 3000)
    {
        std::atomic<int> resultat{-1};
        std::thread t([&] { resultat = platform::CanalInstance::transmettre(arguments, delaiMs) ? 1 : 0; });
        const bool fini = QTest::qWaitFor([&] { return resultat >= 0; }, delaiMs + 2000);
        t.join();
        return fini && resultat == 1;
    }

    QTemporaryDir dossier;
    QByteArray ancien;
};

TEST_F(CanalTest, ArgumentsReachTheRunningInstanceWhichActsOnceReady)
{
    platform::CanalInstance canal;
    ASSERT_TRUE(canal.ecouter());
    EXPECT_TRUE(canal.chemin().startsWith(dossier.path()));

    // Before the handler is set (the instance is still loading) lists wait.
    const QStringList avecEspaces = {"--importer", "/tmp/mes contacts é.vcf"};
    EXPECT_TRUE(envoyer({}));
    EXPECT_TRUE(envoyer(avecEspaces));
    QList<QStringList> recus;
    canal.definirTraitement([&](const QStringList& a) { recus << a; });
    ASSERT_EQ(recus.size(), 2);
    EXPECT_EQ(recus[0], QStringList());
    EXPECT_EQ(recus[1], avecEspaces);

    // Once ready, each list is acted on as it comes.
    EXPECT_TRUE(envoyer({"-debut"}));
    ASSERT_EQ(recus.size(), 3);
    EXPECT_EQ(recus[2], QStringList{"-debut"});
}

TEST_F(CanalTest, ForeignBytesAreDroppedAndNobodyListeningFailsQuickly)
{
    EXPECT_FALSE(envoyer({}, 300));  // no running instance

    platform::CanalInstance canal;
    ASSERT_TRUE(canal.ecouter());
    int recus = 0;
    canal.definirTraitement([&](const QStringList&) { ++recus; });
    std::atomic<bool> fini{false};
    std::thread t([&] {
        QLocalSocket s;
        s.connectToServer(platform::CanalInstance::chemin());
        if (s.waitForConnected(2000)) {
            s.write(QByteArray(64, 'x'));
            s.waitForBytesWritten(2000);
            s.waitForDisconnected(2000);
        }
        fini = true;
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return fini.load(); }, 5000));
    t.join();
    EXPECT_EQ(recus, 0);
    EXPECT_TRUE(envoyer({"encore"}));  // the channel still serves
    EXPECT_EQ(recus, 1);
}

// Clients that connect and never finish their request: the first few are
// held until the idle delay cuts them, the others are closed at once, so
// the running instance never holds more than a handful of descriptors for
// them. A real second launch meanwhile still gets through once a place is free.
TEST_F(CanalTest, IdleConnectionsAreCappedAndCutAfterTheDelay)
{
    platform::CanalInstance canal;
    ASSERT_TRUE(canal.ecouter());
    QStringList recus;
    canal.definirTraitement([&](const QStringList& a) { recus << a; });

    constexpr int MUETS = platform::CanalInstance::CONNEXIONS_MAX + 6;
    std::atomic<int> connectes{0}, coupesTot{0}, coupes{0};
    std::atomic<bool> fini{false};
    std::thread muets([&] {
        std::vector<std::unique_ptr<QLocalSocket>> sockets;
        for (int i = 0; i < MUETS; ++i) {
            sockets.push_back(std::make_unique<QLocalSocket>());
            sockets.back()->connectToServer(platform::CanalInstance::chemin());
            if (sockets.back()->waitForConnected(2000))
                ++connectes;
        }
        // Those beyond the cap are closed right away.
        for (auto& s : sockets)
            if (s->waitForDisconnected(1000))
                ++coupesTot;
        for (auto& s : sockets)
            if (s->state() == QLocalSocket::UnconnectedState
                || s->waitForDisconnected(platform::CanalInstance::DELAI_CONNEXION_MS + 3000))
                ++coupes;
        fini = true;
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return connectes == MUETS; }, 5000));
    QTest::qWait(300);
    EXPECT_LE(canal.connexionsOuvertes(), platform::CanalInstance::CONNEXIONS_MAX);

    // A second launch waits for a free place instead of giving up.
    EXPECT_TRUE(envoyer({"--importer", "/tmp/a.ics"}, platform::CanalInstance::DELAI_CONNEXION_MS + 3000));
    EXPECT_EQ(recus, (QStringList{"--importer", "/tmp/a.ics"}));

    ASSERT_TRUE(QTest::qWaitFor([&] { return fini.load(); }, platform::CanalInstance::DELAI_CONNEXION_MS + 8000));
    muets.join();
    EXPECT_EQ(coupesTot, MUETS - platform::CanalInstance::CONNEXIONS_MAX);
    EXPECT_EQ(coupes, MUETS) << "an idle connection was kept past the delay";
    EXPECT_TRUE(QTest::qWaitFor([&] { return canal.connexionsOuvertes() == 0; }, 2000));
}

// Before the quit save the channel lets go of every connection it holds.
TEST_F(CanalTest, ClosingCutsTheConnectionsHeld)
{
    platform::CanalInstance canal;
    ASSERT_TRUE(canal.ecouter());
    std::atomic<int> coupes{-1};
    std::atomic<bool> connecte{false};
    std::thread muet([&] {
        QLocalSocket s;
        s.connectToServer(platform::CanalInstance::chemin());
        connecte = s.waitForConnected(2000);
        coupes = s.waitForDisconnected(3000) ? 1 : 0;
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return connecte && canal.connexionsOuvertes() == 1; }, 3000));
    canal.fermer();
    EXPECT_TRUE(QTest::qWaitFor([&] { return coupes >= 0; }, 4000));
    muet.join();
    EXPECT_EQ(coupes, 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return canal.connexionsOuvertes() == 0; }, 2000));
    EXPECT_FALSE(envoyer({}, 300)) << "a closed channel still took a list";
}

TEST(PlateformeTest, AWaylandSessionRunsThroughXWaylandUnlessThePlatformWasChosen)
{
    const struct {
        const char *wayland, *display, *qpa, *argument, *attendu;
    } cas[] = {
        {"wayland-0", ":0", nullptr, nullptr, "xcb"},
        {"wayland-0", ":0", "wayland", nullptr, "wayland"},  // the user's choice
        {"wayland-0", ":0", nullptr, "-platform", ""},       // chosen on the command line
        {"wayland-0", nullptr, nullptr, nullptr, ""},        // no XWayland to go to
        {nullptr, ":0", nullptr, nullptr, ""},               // an X11 session
    };
    const QByteArray sauve[] = {qgetenv("WAYLAND_DISPLAY"), qgetenv("DISPLAY"), qgetenv("QT_QPA_PLATFORM")};
    auto poser = [](const char* nom, const char* valeur) {
        valeur ? qputenv(nom, valeur) : qunsetenv(nom);
    };
    for (const auto& c : cas) {
        poser("WAYLAND_DISPLAY", c.wayland);
        poser("DISPLAY", c.display);
        poser("QT_QPA_PLATFORM", c.qpa);
        char programme[] = "corvane";
        char option[] = "-platform";
        char valeur[] = "wayland";
        char* argv[] = {programme, option, valeur, nullptr};
        choisirPlateforme(c.argument ? 3 : 1, argv);
        EXPECT_EQ(qgetenv("QT_QPA_PLATFORM"), QByteArray(c.attendu))
            << (c.wayland ? c.wayland : "-") << (c.qpa ? c.qpa : "-");
    }
    qputenv("WAYLAND_DISPLAY", sauve[0]);
    qputenv("DISPLAY", sauve[1]);
    qputenv("QT_QPA_PLATFORM", sauve[2]);
    if (sauve[0].isEmpty())
        qunsetenv("WAYLAND_DISPLAY");
    if (sauve[1].isEmpty())
        qunsetenv("DISPLAY");
}

TEST(TraductionsTest, QtsOwnTextsAreFrench)
{
    // The file dialog's columns and a text box's context menu.
    installerTraductionsQt();
    EXPECT_EQ(QCoreApplication::translate("QFileSystemModel", "Name"), QStringLiteral("Nom"));
    EXPECT_EQ(QCoreApplication::translate("QLineEdit", "&Paste"), QStringLiteral("Co&ller"));
}

} // namespace
