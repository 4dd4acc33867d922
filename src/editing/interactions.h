#pragma once

#include <Qt>

// The user's picks in the week strip, the calendar, the summary lines, the
// agenda rows, the list of the other appointments of an hour and the
// planning: each sets the navigation state and redraws (app/cablage.cpp
// wires the controls to them; the keys call them as the mouse does).

void imgChoixJour_Click(int index);
// The week strip's arrows: 0 the day before, 1 the day after.
void subChoixFleche(int indexeur);
// The day picked on the month calendar becomes the day shown.
void Calendrier_DateClick();
void lblInfoRendezvous_Click(int index);
// A row picked: its hour selected; the right button opens the agenda menu
// on the row's appointment.
void lblAgendaTitre_MouseDown(int heure, Qt::MouseButton bouton);
// The list of the other appointments starting in that hour, under its row.
void imgFlecheBasAgenda_MouseMove(int heure);
void lblListeAgenda_MouseDown(int index, Qt::MouseButton bouton);
void lblListeAgenda_DblClick(int index);
// A planning cell picked: its day's offset and hour selected; the right
// button opens the planning menu.
void imgHeurePlanning_MouseDown(int colonne, int heure, Qt::MouseButton bouton);
