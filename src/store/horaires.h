#pragma once

#include "store/horaire.h"

#include <map>
#include <vector>

// The Horaire of each appointment that has one (a series, an all-day or a
// several-day appointment), by slot, read from the text its identity keeps
// (and the file with it). Most appointments have none. Only the core's
// operations and the load set them.

// The appointment's Horaire; null for a plain appointment of one day.
const Horaire* horaireDe(int slot);
// Gives the appointment this Horaire, or takes it away with an empty one:
// its identity's text follows.
void poserHoraire(int slot, const Horaire& horaire);
// Reads the Horaire of one appointment, or of every one (after the load),
// from its identity's text.
void relireHoraire(int slot);
void relireHoraires();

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
// Appends to numeros the appointments whose Horaire was set or taken away
// since generation g, so a reader that keeps expanded series reads those
// again only; false when it cannot say (all were read again since, or g is
// too old), and everything is to be read again.
bool horairesChangesDepuis(unsigned g, std::vector<int>& numeros);
