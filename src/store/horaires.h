#pragma once

#include "store/horaire.h"

#include <map>

// The Horaire of each appointment that has one (a series, an all-day or a
// several-day appointment), by slot. Most appointments have none, so they
// are kept beside the table rather than in every record. Only the core's
// operations and the load set them.

// The appointment's Horaire; null for a plain appointment of one day.
const Horaire* horaireDe(int slot);
// Gives the appointment this Horaire, or takes it away with an empty one.
void poserHoraire(int slot, const Horaire& horaire);

namespace horaires_detail {
std::map<int, Horaire>& parSlot();
}
// Calls f(slot, horaire) for every appointment that has one, in slot order.
template <typename F>
void pourHoraires(F&& f)
{
    for (const auto& [slot, horaire] : horaires_detail::parSlot())
        f(slot, horaire);
}

// Goes up each time an Horaire is set or taken away.
unsigned generationHoraires();
