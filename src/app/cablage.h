#pragma once

class FrmPrincipal;

// Wires the main window's controls to what they do, from above: ui/ builds
// the controls and says what happened; the handlers live in agenda/ and
// editing/. Once per window; the entry panels' buttons and the agenda's
// rows and cells as soon as they are built.
void cablerFenetre(FrmPrincipal& f);
