#pragma once

// The window's own look: the hover images of the menu and action buttons.

// Every hover image back to its resting picture.
void subInitImages();
// The entry panels' buttons back to their resting pictures.
void subInitBoutons();
