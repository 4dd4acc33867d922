#include "widgets/palette.h"

#include <QApplication>
#include <QStyle>

namespace platform {

QPalette paletteClaire()
{
    return QApplication::style()->standardPalette();
}

} // namespace platform
