#pragma once

class PanneauSynchro;
class PlanificateurSynchro;
namespace synchro {
class Synchroniseur;
}

// The synchronisation in the window. "Synchronisation…" in the tray menu
// and the agenda menu opens its panel (ui/panneau_synchro.h), whose test,
// saving and runs are handled here; the runs come at start, every 15
// minutes, 10 seconds after a change and at quit (app/planificateur_synchro.h).
// A run that fails says so in the tray icon's tip and the panel, never in a
// box; conflicts are asked about one by one.

// Connects the menus, listens to the change sets and makes the first run
// when an account is saved. Once the main window and the menus exist.
void installerSynchroFenetre();
// Shows the panel, filled with the saved account.
void subOuvrirSynchro();
// "corvane --synchroniser" handed to this window: a run like the panel's
// "Synchroniser maintenant", its result shown where the window shows it.
// False when the window's synchronisation is not installed.
bool fctSynchroniserDemande();
// At quit, first: true when the quit was asked from inside a run (every
// event is handled within the run's own waits): it cannot end beneath us,
// so the quit is asked again when it has ended, and must stop here.
bool fctSynchroRetientFin();
// At quit, before the last save: the run going on, or one for the changes
// still waiting, for at most 10 seconds.
void subSynchroAvantFin();

// For the tests: the panel once opened, the timers, the engine.
PanneauSynchro* panneauSynchro();
PlanificateurSynchro* planificateurSynchro();
synchro::Synchroniseur* synchroniseurFenetre();
