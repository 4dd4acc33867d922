/*
 * Computes window positions inside the primary screen's free area, moving a wanted corner just
 * enough for the whole window to fit.
 */
#include "widgets/placement.h"

#include <QGuiApplication>
#include <QScreen>

namespace platform {

QRect zoneLibre()
{
    const QScreen* s = QGuiApplication::primaryScreen();
    // Without a primary screen an 800 by 600 area is assumed.
    return s ? s->availableGeometry() : QRect(0, 0, 800, 600);
}

QPoint dansZoneLibre(const QPoint& voulu, const QSize& taille)
{
    const QRect zone = zoneLibre();
    // A window larger than the area keeps its top left corner visible.
    const int x = std::max(zone.left(), std::min(voulu.x(), zone.right() + 1 - taille.width()));
    const int y = std::max(zone.top(), std::min(voulu.y(), zone.bottom() + 1 - taille.height()));
    return {x, y};
}

QPoint enBasADroite(const QSize& taille, int hautDepuisLeBas, int retraitDroite)
{
    const QRect zone = zoneLibre();
    return dansZoneLibre({zone.right() + 1 - taille.width() - retraitDroite, zone.bottom() + 1 - hautDepuisLeBas},
                         taille);
}

} // namespace platform
