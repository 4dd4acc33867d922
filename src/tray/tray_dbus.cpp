/*
 * Two helpers for the D-Bus tray. fctTrayDBus asks the session bus whether a StatusNotifierWatcher
 * is there and has a host registered. fctIconeNommee wraps a picture in an icon engine that draws
 * the picture but also reports a theme name through iconName. A tray that looks icons up by name
 * can use the theme's icon; any other tray gets the picture.
 */
#include "tray/tray_dbus.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QIconEngine>
#include <QPainter>

namespace {

class IconeNommee : public QIconEngine {
public:
    IconeNommee(const QPixmap& image, const QString& nom) : image_(image), nom_(nom) {}

    void paint(QPainter* p, const QRect& r, QIcon::Mode, QIcon::State) override
    {
        p->drawPixmap(r, image_);
    }
    QPixmap pixmap(const QSize& taille, QIcon::Mode, QIcon::State) override
    {
        // An exact size returns the picture as it is. Any other size is scaled keeping the aspect
        // ratio, so a non-square request comes back smaller than asked on one side.
        return image_.size() == taille ? image_
                                       : image_.scaled(taille, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return {image_.size()}; }
    QIconEngine* clone() const override { return new IconeNommee(image_, nom_); }
    QString iconName() override { return nom_; }
    QString key() const override { return QStringLiteral("IconeNommee"); }

private:
    QPixmap image_;
    QString nom_;
};

} // namespace

bool fctTrayDBus()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    const QString service = QStringLiteral("org.kde.StatusNotifierWatcher");
    // A disconnected bus or an unowned watcher name counts as no D-Bus tray, and no interface is
    // built in that case.
    if (!bus.isConnected() || !bus.interface()->isServiceRegistered(service))
        return false;
    QDBusInterface veilleur(service, QStringLiteral("/StatusNotifierWatcher"), service, bus);
    return veilleur.property("IsStatusNotifierHostRegistered").toBool();
}

QIcon fctIconeNommee(const QPixmap& image, const QString& nom)
{
    return QIcon(new IconeNommee(image, nom));
}
