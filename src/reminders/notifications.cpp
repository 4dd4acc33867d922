/*
 * Shows reminders as desktop notifications over the session bus's freedesktop Notifications
 * service and sends their "Voir" action back to subVoirRappel. A single SuiviNotifications, made
 * on first use, listens for ActionInvoked and NotificationClosed. It asks the server once whether
 * bodies take markup, and it maps each id the server returns to an appointment slot. envoyer sends
 * Notify without waiting. With no bus, or when the call fails, annoncerSansService falls back to
 * the tray bubble or the badge window. annoncerBureau chooses one grouped notification or one per
 * reminder.
 */
#include "reminders/notifications.h"

#include "widgets/fenetres.h"
#include "platform/services.h"
#include "ui/frm_message.h"
#include "store/state.h"
#include "tray/icone_tache.h"

#include <QDBusConnection>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QFileInfo>
#include <QHash>
#include <QPointer>

namespace {
// In this service the interface carries the same name as the service.
const QString INTERFACE = QString::fromLatin1(SERVICE_NOTIFICATIONS);
const QString ACTION_VOIR = QStringLiteral("voir");
} // namespace

// Follows the notifications we sent: their "Voir" action and their end.
class SuiviNotifications : public QObject {
public:
    // With no session bus the object listens to nothing, and balisage_ stays false, so bodies go
    // unescaped.
    SuiviNotifications()
    {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected())
            return;
        // An empty service name matches any sender on this path and interface. Every client
        // receives these signals, so actionInvoquee ignores ids missing from slots_.
        bus.connect(QString(), QString::fromLatin1(CHEMIN_NOTIFICATIONS), INTERFACE,
                    QStringLiteral("ActionInvoked"), this, SLOT(actionInvoquee(uint, QString)));
        bus.connect(QString(), QString::fromLatin1(CHEMIN_NOTIFICATIONS), INTERFACE,
                    QStringLiteral("NotificationClosed"), this, SLOT(fermee(uint, uint)));
        // Whether the body may hold markup decides whether its text is escaped.
        auto* appel = new QDBusPendingCallWatcher(
            bus.asyncCall(QDBusMessage::createMethodCall(QString::fromLatin1(SERVICE_NOTIFICATIONS),
                                                         QString::fromLatin1(CHEMIN_NOTIFICATIONS),
                                                         INTERFACE, QStringLiteral("GetCapabilities"))),
            this);
        connect(appel, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
            const QDBusPendingReply<QStringList> r = *w;
            // Until this reply arrives, balisage_ is false and bodies are sent as plain text.
            balisage_ = r.isValid() && r.value().contains(QStringLiteral("body-markup"));
            w->deleteLater();
        });
    }

    bool balisage_ = false;
    // Keyed by the id the server returned; an entry stays until the server reports that
    // notification closed.
    QHash<uint, int> slots_;  // notification id -> slot (0 for a list)

private:
    Q_OBJECT
private slots:
    void actionInvoquee(uint id, const QString& action)
    {
        const auto it = slots_.constFind(id);
        // "default" is the key sent when the notification's body is clicked, so a click opens the
        // appointment just as "Voir" does.
        if (it == slots_.constEnd() || (action != ACTION_VOIR && action != QStringLiteral("default")))
            return;
        subVoirRappel(it.value());
    }
    // The close reason is not used. Once removed, later actions for that id are ignored.
    void fermee(uint id, uint) { slots_.remove(id); }
};

namespace {

SuiviNotifications& suivi()
{
    // The QPointer turns null if the object is deleted, and the next call then builds a new one.
    static QPointer<SuiviNotifications> s;
    if (!s)
        s = new SuiviNotifications;
    return *s;
}

QString echapper(const QString& texte)
{
    // With markup on, a "<" in a title becomes "&lt;", so the server shows it as typed.
    return suivi().balisage_ ? texte.toHtmlEscaped() : texte;
}

// The tray's bubble, else the badge window with the number of appointments.
void annoncerSansService(const QString& resume, const QString& corps, int slot, int nombre)
{
    QSystemTrayIcon* icone = iconeTache();
    // The bubble is used only when the icon exists, is visible and the platform reports a tray.
    if (icone && icone->isVisible() && platform::fenetres().trayDisponible()) {
        // Drops the earlier bubble's lambda, so a click opens only the latest bubble's
        // appointment.
        QObject::disconnect(icone, &QSystemTrayIcon::messageClicked, nullptr, nullptr);
        QObject::connect(icone, &QSystemTrayIcon::messageClicked, icone, [slot] { subVoirRappel(slot); });
        icone->showMessage(resume, corps, QIcon(QStringLiteral(":/corvane.png")), 15000);
        return;
    }
    // Here the badge shows only the count; the slot is not used.
    FrmMessage* badge = chargerFrmMessage();
    badge->lblNbMessage->setText(QString::number(nombre));
    badge->show();
    badge->raise();
}

void envoyer(const QString& resume, const QString& corps, bool critique, int slot, int nombre)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        annoncerSansService(resume, corps, slot, nombre);
        return;
    }
    SuiviNotifications& s = suivi();
    const QString icone = platform::cheminFichier(QStringLiteral("corvane.png"));
    QVariantMap indices;
    // The urgency hint is a byte, hence uchar: 2 is critical and 1 is normal.
    indices.insert(QStringLiteral("urgency"), QVariant::fromValue<uchar>(critique ? 2 : 1));
    indices.insert(QStringLiteral("category"), QStringLiteral("x-corvane.rappel"));
    QDBusMessage m = QDBusMessage::createMethodCall(QString::fromLatin1(SERVICE_NOTIFICATIONS),
                                                    QString::fromLatin1(CHEMIN_NOTIFICATIONS), INTERFACE,
                                                    QStringLiteral("Notify"));
    // Notify takes, in order: app name, replaces id (0 makes a new one), icon path or empty,
    // summary, body, actions as key/label pairs, hints, and timeout (-1 is the server's default).
    m << platform::TITRE_APPLICATION << 0u << (QFileInfo::exists(icone) ? icone : QString()) << resume
      << echapper(corps) << QStringList{ACTION_VOIR, QStringLiteral("Voir")} << indices << -1;
    // The watcher is parented to the tracker, so it is freed with it even if no reply comes.
    auto* appel = new QDBusPendingCallWatcher(bus.asyncCall(m), &s);
    QObject::connect(appel, &QDBusPendingCallWatcher::finished, &s,
                     [resume, corps, slot, nombre](QDBusPendingCallWatcher* w) {
                         const QDBusPendingReply<uint> r = *w;
                         // Only a reply that carries an id is tracked. A failed call is shown
                         // again through the fallback.
                         if (r.isValid())
                             suivi().slots_.insert(r.value(), slot);
                         else
                             annoncerSansService(resume, corps, slot, nombre);
                         w->deleteLater();
                     });
}

} // namespace

int fctNotificationsSuivies()
{
    // Ids returned by the server and not yet closed.
    return static_cast<int>(suivi().slots_.size());
}

void annoncerBureau(const std::vector<Annonce>& annonces)
{
    if (annonces.empty())
        return;
    // Above RAPPEL_GROUPE, four reminders give one notification with slot 0 and count 4. It is
    // critical when any of their appointments has Priorite 2.
    if (static_cast<int>(annonces.size()) > RAPPEL_GROUPE) {
        bool critique = false;
        for (const Annonce& a : annonces)
            critique = critique || tabRendezvous[a.slot].Priorite == 2;
        envoyer(fctResumeGroupe(annonces), fctCorpsGroupe(annonces), critique, 0,
                static_cast<int>(annonces.size()));
        return;
    }
    for (const Annonce& a : annonces)
        envoyer(fctResumeRappel(a), fctCorpsRappel(a), tabRendezvous[a.slot].Priorite == 2, a.slot, 1);
}

#include "notifications.moc"
