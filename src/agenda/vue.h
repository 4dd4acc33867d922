#pragma once

#include <QDate>

// The views of the main window and the selected day.

void subRafraichirVue();
void subInitAgenda();
void subDecalerJour(int decalage, bool sansRafraichir);
void subJourSemaine();
void subCompterRendezvous();
void subAfficherPlanning();
void subRemplirAgenda();
void subRemplirContacts();
// Builds agenda rows 1..23, planning cells 1..23 and overflow entries 1..10.
void subCreerLignes();

// The selected day (the month calendar's value).
QDate jourSelectionne();
void setJourSelectionne(const QDate& jour);
