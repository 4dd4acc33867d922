#pragma once

#include "store/records.h"

#include <QString>
#include <QtGlobal>
#include "store/table.h"

#include <array>

// Program-wide state. Every part of the program reads and writes these in
// place; there is deliberately no accessor layer. Slots are numbered from 1,
// and 0 means "no slot". The tables have no fixed size: they grow as slots
// are added.

inline constexpr int NB_GROUPES_SURVOL = 13;

extern TableExtensible<Contact> tabContact;          // slot 0 unused
extern TableExtensible<Rendezvous> tabRendezvous;  // slot 0 unused
extern int dernierContact;
extern int dernierRendezvous;

extern int nbContacts;
extern int rvSelectionne;
extern int heureSelectionnee;
extern int iDecalageJour;
extern int nbRVAujourdhui;
extern QString strAujourdhui;
extern int rvEnModification;
extern bool modeModifContact;
extern bool iconeNormale;
extern bool alerteActive;
extern bool demarrageWindows;
extern bool quitterApplication;
extern bool fenetreReduite;
extern bool panneauOuvert;
extern bool sonDisponible;
extern std::array<int, NB_GROUPES_SURVOL> survol;
extern int iMenuActif;
extern int iJourSemaine;
// The main window's native handle, and whether the tray notifications are
// routed to our handler (the hook); both kept for the tray code.
extern quintptr hwndPrincipal;
extern quintptr ancienneProcFenetre;

// Puts every table, mark, journal and shared variable back to its start value.
void resetProgramState();
