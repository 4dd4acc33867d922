#pragma once

#include "persistence/raison_erreur.h"

#include <functional>

// The automatic save without the wait for the disk. Its rows are written on
// the calling thread, in the same transaction of the same file as any save;
// the commit, whose flushes to the disk are nearly all of a small save's
// time, runs on a thread of its own with that connection. Memory takes the
// save's outcome (keys, fingerprints, journals emptied) as the commit
// starts, and takes it back if the commit fails, so the changes made
// meanwhile are journalled as after any save and none is lost either way.
// The journal file and its flushes are those of any save: a kill leaves the
// old or the new file, a power cut never a damaged one.

// Starts one. A refusal before the commit (file locked, read-only, changed
// by another program...) is returned at once and nothing runs on; otherwise
// the result says reussi and quandFinie gets the commit's outcome on this
// thread's event loop, unless subAttendreSauvegarde took it first. Without
// an event loop the commit is waited for here. The synchronisation's state
// (fctAnnexesEnAttente) is not written here: such a save goes through
// subTransfert(true), whose commit validates it.
ResultatTransfert subLancerSauvegarde(std::function<void(const ResultatTransfert&)> quandFinie);

// Whether a commit runs.
bool fctSauvegardeEnCours();

// Waits for the commit that runs, if any, and gives its outcome (reussi when
// none ran): a failed one has given the records and journals back. Its
// quandFinie is not called then. Every other save and the quit wait here.
ResultatTransfert subAttendreSauvegarde();
