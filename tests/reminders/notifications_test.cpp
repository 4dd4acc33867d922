// The desktop notifications, against a mock notification service on a
// private session bus (tests/reminders/notifications.sh starts both).
#include "ui/frm_message.h"
#include "reminders/notifications.h"
#include "reminders/rappels.h"
#include "store/state.h"
#include "support/fenetre.h"
#include "ui/frm_principal.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QElapsedTimer>

namespace {

// Interface of the mock's control methods (ClearCalls, GetMethodCalls, EmitSignal), called on the
// same service and object path as the notifications.
const QString MOCK = QStringLiteral("org.freedesktop.DBus.Mock");

// One recorded Notify call, keeping only the arguments the tests check. The replaced id and the
// timeout are not kept.
struct Appel {
    QString application, icone, resume, corps;
    QStringList actions;
    QVariantMap indices;
};

class NotificationsTest : public FenetreTest {
protected:
    void SetUp() override
    {
        FenetreTest::SetUp();
        // The window starts before the mock's record is cleared, so notifications sent at startup
        // are not counted.
        demarrer();
        if (avecService())
            appelerMock(QStringLiteral("ClearCalls"), {});
    }
    static bool avecService() { return qEnvironmentVariableIsSet("CORVANE_MOCK_NOTIFICATIONS"); }

    QDBusMessage appelerMock(const QString& methode, const QVariantList& args)
    {
        QDBusMessage m = QDBusMessage::createMethodCall(SERVICE_NOTIFICATIONS, CHEMIN_NOTIFICATIONS, MOCK, methode);
        m.setArguments(args);
        // A synchronous call on the session bus. An error comes back as a reply message, which
        // callers check by its type.
        return QDBusConnection::sessionBus().call(m);
    }
    // Lets the asynchronous calls end: events until the condition holds
    // (the bus answers; bounded so a broken bus fails instead of hanging).
    template <class F> bool attendre(F condition)
    {
        QElapsedTimer t;
        t.start();
        // Processes events for at most 50 ms per pass and 10 s in all. The condition is tested
        // once more at the end, so a success on the last pass still counts.
        while (!condition() && t.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        return condition();
    }
    std::vector<Appel> appels()
    {
        std::vector<Appel> v;
        const QDBusMessage r = appelerMock(QStringLiteral("GetMethodCalls"), {QStringLiteral("Notify")});
        // A failed reply gives an empty list, so the waits go on polling instead of reading a bad
        // message.
        if (r.type() != QDBusMessage::ReplyMessage)
            return v;
        const QDBusArgument liste = r.arguments().at(0).value<QDBusArgument>();
        liste.beginArray();
        while (!liste.atEnd()) {
            liste.beginStructure();
            qulonglong quand = 0;
            QList<QDBusVariant> args;
            // The call's timestamp is read only to step past it.
            liste >> quand;
            liste.beginArray();
            while (!liste.atEnd()) {
                QDBusVariant x;
                liste >> x;
                args << x;
            }
            liste.endArray();
            liste.endStructure();
            Appel a;
            // Indexes follow the Notify argument order: application, replaced id, icon, summary,
            // body, actions, hints, timeout.
            a.application = args[0].variant().toString();
            a.icone = args[2].variant().toString();
            a.resume = args[3].variant().toString();
            a.corps = args[4].variant().toString();
            // The actions array and the hints dictionary arrive as QDBusArgument inside the
            // variant, so qdbus_cast unpacks them.
            a.actions = qdbus_cast<QStringList>(args[5].variant());
            a.indices = qdbus_cast<QVariantMap>(args[6].variant());
            v.push_back(a);
        }
        liste.endArray();
        return v;
    }
    // Adds an appointment on 05/03/2004 in the next slot of tabRendezvous and returns that slot,
    // which is what an Annonce refers to.
    int rv(const QString& heure, const QString& titre, int priorite = 0)
    {
        Rendezvous& n = tabRendezvous[++dernierRendezvous];
        n.Date = QStringLiteral("05/03/2004");
        n.Heure_debut = heure;
        n.Titre = titre;
        n.Priorite = static_cast<qint16>(priorite);
        return dernierRendezvous;
    }
    // An announcement for 14:15 on the test day that has not begun yet (last field false).
    Annonce annonce(int slot) const { return Annonce{slot, QDateTime(QDate(2004, 3, 5), QTime(14, 15)), false}; }
};

TEST_F(NotificationsTest, OneNotificationEachWithItsUrgencyAndVoir)
{
    if (!avecService())
        GTEST_SKIP() << "needs the mock notification service";
    // The title holds markup characters, to show that the summary carries them unchanged.
    const int haute = rv("14:15", "Dentiste <b>&</b>", 2);
    const int faible = rv("14:15", "Garage", 0);
    annoncerBureau({annonce(haute), annonce(faible)});
    // The notifications are sent asynchronously, so the test polls the mock until both have
    // arrived.
    ASSERT_TRUE(attendre([&] { return appels().size() == 2; }));
    const auto v = appels();
    EXPECT_EQ(v[0].application, QStringLiteral("Corvane"));
    EXPECT_TRUE(v[0].icone.endsWith(QStringLiteral("corvane.png")) || v[0].icone.isEmpty());
    EXPECT_EQ(v[0].resume, QStringLiteral("Rendez-vous à 14:15 : Dentiste <b>&</b>"));
    EXPECT_EQ(v[0].actions, (QStringList{"voir", "Voir"}));
    // Priority 2 becomes urgency 2 (critical) and priority 0 becomes urgency 1 (normal).
    EXPECT_EQ(v[0].indices.value("urgency").toInt(), 2);
    EXPECT_EQ(v[1].resume, QStringLiteral("Rendez-vous à 14:15 : Garage"));
    EXPECT_EQ(v[1].indices.value("urgency").toInt(), 1);

    // The service answers "Voir" on the first: the window shows that appointment.
    // Its answer names the notification by the id the service gave it, so
    // the program must have read those ids first.
    ASSERT_TRUE(attendre([] { return fctNotificationsSuivies() == 2; }));
    // Hiding the window first makes the later isVisible check prove that Voir brought it back.
    f().imgMinimizer_Click();
    ASSERT_TRUE(f().isHidden());
    // The signal carries id 1 and the action key voir; the test expects id 1 to name the first
    // notification, the Dentiste one.
    appelerMock(QStringLiteral("EmitSignal"),
                {QString(SERVICE_NOTIFICATIONS), QStringLiteral("ActionInvoked"), QStringLiteral("us"),
                 QVariant::fromValue(QVariantList{QVariant::fromValue(1u), QStringLiteral("voir")})});
    ASSERT_TRUE(attendre([&] { return f().isVisible(); }));
    EXPECT_TRUE(f().pctMenuVoirRV->isVisible());
    EXPECT_EQ(f().lblFVoir_Titre->text(), QStringLiteral("Dentiste <b>&</b>"));
}

TEST_F(NotificationsTest, MoreThanThreeMakeOneList)
{
    if (!avecService())
        GTEST_SKIP() << "needs the mock notification service";
    std::vector<Annonce> lot;
    for (int i = 0; i < 4; ++i)
        lot.push_back(annonce(rv("14:15", QStringLiteral("R%1").arg(i))));
    annoncerBureau(lot);
    ASSERT_TRUE(attendre([&] { return !appels().empty(); }));
    // One more pass of events gives any extra notification time to arrive before the count of
    // exactly one is checked.
    QCoreApplication::processEvents();
    const auto v = appels();
    ASSERT_EQ(v.size(), 1u);
    // Four announcements at the same time are more than three, so they are grouped under one
    // summary.
    EXPECT_EQ(v[0].resume, QStringLiteral("4 rendez-vous à 14:15"));
    // Three newlines make four body lines, one per appointment.
    EXPECT_EQ(v[0].corps.count('\n'), 3);
}

// The machine sleeps from 14:00 to 14:30 and resumes: logind's signal makes
// the program look at the wall clock at once.
TEST_F(NotificationsTest, ResumeFromSleepAnnouncesWhatStartedMeanwhile)
{
    if (!avecService())
        GTEST_SKIP() << "needs the mock logind";
    // The mock logind is on the system bus; the test waits until it has taken its well-known name.
    QDBusConnectionInterface* bus = QDBusConnection::systemBus().interface();
    ASSERT_TRUE(bus);
    ASSERT_TRUE(attendre([&] { return bus->isServiceRegistered(QStringLiteral("org.freedesktop.login1")).value(); }));
    // At 14:00 the 14:15 appointment is 15 minutes away, beyond the ten-minute lead, so the first
    // check announces nothing.
    horloge = QDateTime(QDate(2004, 3, 5), QTime(14, 0));
    const int s = rv("14:15", "Dentiste");
    Rappels* r = installerRappels();
    std::vector<Annonce> recues;
    // Announcements are collected here instead of going to the desktop.
    r->annoncer = [&](const std::vector<Annonce>& a) { recues.insert(recues.end(), a.begin(), a.end()); };
    r->verifier();
    ASSERT_TRUE(recues.empty());
    // The clock jumps to 14:30 without any timer firing, as after sleep.
    horloge = QDateTime(QDate(2004, 3, 5), QTime(14, 30));
    QDBusMessage m = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.login1"),
                                                    QStringLiteral("/org/freedesktop/login1"), MOCK,
                                                    QStringLiteral("EmitSignal"));
    // PrepareForSleep with false, signature b, is the signal sent on waking.
    m.setArguments({QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"),
                    QStringLiteral("b"), QVariant::fromValue(QVariantList{false})});
    ASSERT_EQ(QDBusConnection::systemBus().call(m).type(), QDBusMessage::ReplyMessage);
    ASSERT_TRUE(attendre([&] { return !recues.empty(); }));
    EXPECT_EQ(recues[0].slot, s);
    // By 14:30 the appointment has begun, so it is announced as started.
    EXPECT_TRUE(recues[0].commence);
}

TEST_F(NotificationsTest, WithoutAServiceNorATrayTheBadgeShows)
{
    if (avecService())
        GTEST_SKIP() << "needs a bus without notification service";
    // The badge loaded at start is unloaded, so only this announcement can bring it back.
    dechargerFrmMessage();
    // With neither a notification service nor a tray, the announcement falls back to the badge
    // window.
    trayPresent = false;
    const int s = rv("14:15", "Dentiste");
    annoncerBureau({annonce(s)});
    ASSERT_TRUE(attendre([&] { return frmMessage() && frmMessage()->isVisible(); }));
    EXPECT_EQ(frmMessage()->lblNbMessage->text(), QStringLiteral("1"));
}

} // namespace
