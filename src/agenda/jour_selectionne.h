#pragma once

#include <QDate>

// The selected day (the month calendar's value) and the weekday strip.

QDate jourSelectionne();
void setJourSelectionne(const QDate& jour);
void subDecalerJour(int decalage, bool sansRafraichir);
void subJourSemaine();
