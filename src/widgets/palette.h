#pragma once

#include <QPalette>

namespace platform {

// The skinned windows are drawn for dark text on light ground. They keep the
// style's own light palette whatever the desktop's (a dark desktop palette
// gave dark text on dark fields); the roles a control sets itself still win.
QPalette paletteClaire();

} // namespace platform
