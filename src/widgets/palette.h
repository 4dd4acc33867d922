#pragma once

#include <QPalette>

namespace platform {

// The skinned windows are drawn for dark text on light ground. They keep the
// style's own light palette whatever the desktop's (a dark desktop palette
// gave dark text on dark fields); the roles a control sets itself still win.
QPalette paletteClaire();

// The same light palette for the whole program: the skinned windows, and
// what they open (menus, message boxes, file dialogs, tips) alike. A dark
// desktop theme used to darken the menus and dialogs and leave the main
// window light, half and half.
void appliquerPaletteClaire();

} // namespace platform
