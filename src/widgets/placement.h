#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace platform {

// The area of the primary screen that the desktop's panels leave free, in
// the program's pixels (device-independent: the scale factor is applied).
QRect zoneLibre();

// The windows' places, measured from the free area's edges as the described
// places are from the screen's (on a screen without panels they are the
// same), then moved the least needed to lie fully inside the free area.
QPoint dansZoneLibre(const QPoint& voulu, const QSize& taille);
// Right edge retraitDroite pixels left of the free area's right edge, top
// edge hautDepuisLeBas pixels above its bottom.
QPoint enBasADroite(const QSize& taille, int hautDepuisLeBas, int retraitDroite = 0);

} // namespace platform
