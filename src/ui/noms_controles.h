#pragma once

class FrmPrincipal;

// Gives the main window's controls their design names as object names, so
// tools and tests find each by name: "lblNbContact", and for a member of a
// control array "lblAgendaTitre(3)". The entry panels are built on first
// use, so they are named when built.
void subNommerControles(FrmPrincipal& f);
void subNommerControlesSaisie(FrmPrincipal& f);
