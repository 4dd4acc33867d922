#pragma once

// The main window's numbered families, by name. The numbers are the ones the
// controls and the hover table have always used, so plain ints still work.

// The hover groups: survol[groupe] is the hovered member of each family.
enum GroupeSurvol : int {
    SURVOL_CHOIX_JOUR = 0,      // imgChoixJour
    SURVOL_CHOIX_FLECHE = 1,    // imgChoixFleche
    SURVOL_BARRE_ACTIONS = 2,   // imgBAction
    SURVOL_MENU_PRINCIPAL = 3,  // imgMenuPrincipal
    SURVOL_AGENDA = 4,          // lblAgendaTitre
    SURVOL_LISTE_AGENDA = 5,    // lblListeAgenda
    SURVOL_PLANNING = 6,        // imgHeurePlanning column 1; column c is 5 + c, up to 12
};

// The action bar's buttons, imgBAction(index): the agenda's four, then the
// contacts' four, each in the order add, delete, modify, view.
enum BoutonAction : int {
    ACTION_AJOUTER_RV = 0,
    ACTION_SUPPRIMER_RV = 1,
    ACTION_MODIFIER_RV = 2,
    ACTION_VOIR_RV = 3,
    ACTION_AJOUTER_CONTACT = 4,
    ACTION_SUPPRIMER_CONTACT = 5,
    ACTION_MODIFIER_CONTACT = 6,
    ACTION_VOIR_CONTACT = 7,
};
