#pragma once

// Quitting without the user: the desktop session ends, or the process is
// asked to stop (SIGTERM, SIGINT, SIGHUP). The journals are written back
// before the end, with no question asked. A stop that comes while a question
// of the end waits writes the recovery file at once and ends.
void installerFinSession();
void subQuitterSansQuestion();
