#pragma once

#include <QDate>

#include <QtGlobal>

#include <array>

// The windows' state: the panels' and the tray's flags, and how the run is
// ending (what is shown and selected is in ui/navigation.h). The data itself is in
// store/state.h; nothing here is written to the diary.

inline constexpr int NB_GROUPES_SURVOL = 13;

extern int nbContacts;             // contacts shown in the list
extern int rvEnModification;       // the appointment the change panel stores into
extern QDate jourRvEnModification; // the day of its occurrence the panel was opened on
extern int contactEnModification;  // the contact the change panel stores into
extern bool modeModifContact;
extern bool iconeNormale;
extern bool alerteActive;
extern bool demarrageWindows;
extern bool quitterApplication;
extern bool fenetreReduite;
extern bool panneauOuvert;
extern bool sonDisponible;
extern std::array<int, NB_GROUPES_SURVOL> survol;
extern int iJourSemaine;
// Ticks spent waiting for a tray to show the icon in; 0 = not waiting yet.
extern int essaisZoneNotification;
// Whether the tray notifications are routed to our handler (the hook).
extern quintptr ancienneProcFenetre;

// Puts every value above, and the windows' own counters (the badge's
// blinking, the loading bar's segment), back to their start values.
void resetEtatFenetre();
