/*
 * Takes the current style's standard palette and sets it on the application and on tooltips.
 */
#include "widgets/palette.h"

#include <QApplication>
#include <QStyle>
#include <QToolTip>

namespace platform {

QPalette paletteClaire()
{
    return QApplication::style()->standardPalette();
}

void appliquerPaletteClaire()
{
    const QPalette claire = paletteClaire();
    QApplication::setPalette(claire);
    QToolTip::setPalette(claire);
}

} // namespace platform
