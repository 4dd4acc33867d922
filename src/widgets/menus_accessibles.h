#pragma once

namespace platform {

// A popup menu (the agenda's, the planning's, the contacts', the tray's) is
// a window of its own that Qt leaves out of the program's list of windows on
// the accessibility bus: a screen reader walking the program found nothing
// while a menu was open. Once installed, the program's accessible root lists
// the open popups beside its windows, so a menu reads with its name and items.
// Call before the first window is shown.
void installerMenusAccessibles();

} // namespace platform
