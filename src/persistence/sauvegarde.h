#pragma once

#include <QString>

// When this run's changes reach bdd.mdb: two seconds after the last change
// (the automatic save), and at the quit.

// The quit's save: a save the database refuses is explained and offered
// again; if the user gives up, everything of this run goes to a recovery
// file beside the database before the program ends.
void subSauvegarderSansPerte();

// Set when the quit comes from the session's end or a signal: nobody may be
// there to answer, so the save asks nothing and falls back on the recovery
// file by itself.
extern bool quitterSansQuestion;

// A stop that comes while the end of the run waits on a question: unless the
// save is done, the recovery file is written at once, then the program ends.
void subFinSansAttendre();

// The automatic save: from now on every change is written DELAI_SAUVEGARDE_MS
// after the last one (at most DELAI_MAX_SAUVEGARDE_MS after the first of a
// steady stream), in one transaction of only the changed rows. A refused
// save asks once whether to try again; given up, the changes stay in memory
// and go to the recovery file, the session goes on and each later save
// retries without a word (and refreshes that recovery file while it fails).
inline constexpr int DELAI_SAUVEGARDE_MS = 2000;
inline constexpr int DELAI_MAX_SAUVEGARDE_MS = 10000;
void installerSauvegardeAuto();
// The quit takes over: no automatic save from now on.
void arreterSauvegardeAuto();
// One automatic save now (the timer's; tests call it directly). True when
// nothing is left to write.
bool subSauvegardeAuto();
// Whether a change waits for the automatic save.
bool fctSauvegardeAutoEnAttente();
