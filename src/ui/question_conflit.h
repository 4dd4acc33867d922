#pragma once

#include "synchro/synchroniseur.h"

#include <optional>

class QWidget;

// A record changed here and on the server since the last synchronisation:
// both versions side by side and the choice "Garder la mienne", "Garder
// celle du serveur", "Garder les deux". "Plus tard" (or Escape) answers
// nothing: the record stays as it is on both sides until a later run asks
// again. numero and total say where this one is in the run's list.
std::optional<synchro::ChoixConflit> fctDemanderConflit(const synchro::ConflitSynchro& conflit, int numero, int total,
                                                       QWidget* parent);
