#pragma once

// Quitting without the user: the desktop session ends, or the process is
// asked to stop (SIGTERM, SIGINT, SIGHUP). The journals are written back
// before the end, with no question asked; a signal that comes while the
// save runs changes nothing.
void installerFinSession();
void subQuitterSansQuestion();
