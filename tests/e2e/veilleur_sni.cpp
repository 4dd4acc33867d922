// A minimal D-Bus tray host for the whole-program test: it owns
// org.kde.StatusNotifierWatcher on the session bus, says a host is there, and
// prints the service of each item that registers, one per line.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QStringList>
#include <cstdio>

class Veilleur : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ hote)
    Q_PROPERTY(int ProtocolVersion READ version)
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ elements)
public:
    bool hote() const { return true; }
    int version() const { return 0; }
    QStringList elements() const { return elements_; }

public slots:
    void RegisterStatusNotifierItem(const QString& service, const QDBusMessage& message)
    {
        // An item may give its path instead of its service: the sender is the service then.
        const QString nom = service.startsWith(QLatin1Char('/')) ? message.service() : service;
        elements_ << nom;
        std::printf("%s\n", qPrintable(nom));
        std::fflush(stdout);
        emit StatusNotifierItemRegistered(nom);
    }
    void RegisterStatusNotifierHost(const QString&) {}

signals:
    void StatusNotifierItemRegistered(const QString& service);
    void StatusNotifierHostRegistered();

private:
    QStringList elements_;
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QDBusConnection bus = QDBusConnection::sessionBus();
    Veilleur veilleur;
    if (!bus.registerObject(QStringLiteral("/StatusNotifierWatcher"), &veilleur,
                            QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties
                                | QDBusConnection::ExportAllSignals)
        || !bus.registerService(QStringLiteral("org.kde.StatusNotifierWatcher"))) {
        std::fprintf(stderr, "corvane_veilleur_sni: the session bus refused the watcher\n");
        return 1;
    }
    return app.exec();
}

#include "veilleur_sni.moc"
