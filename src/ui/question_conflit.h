#pragma once

#include <QString>

#include <optional>

class QWidget;

enum class ReponseConflit { GarderLaMienne, GarderCelleDuServeur, GarderLesDeux };

// A record changed here and on the server since the last synchronisation:
// both versions (a line each) and the choice "Garder la mienne", "Garder
// celle du serveur", "Garder les deux". "Plus tard" (or Escape) answers
// nothing: the record stays as it is on both sides until a later run asks
// again. numero and total say where this one is in the run's list.
std::optional<ReponseConflit> fctDemanderConflit(bool contact, const QString& resumeLocal,
                                                 const QString& resumeServeur, int numero, int total,
                                                 QWidget* parent);
