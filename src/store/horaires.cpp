#include "store/horaires.h"

#include "store/state.h"

namespace {

unsigned generation = 0;

void oublier()
{
    horaires_detail::parSlot().clear();
    ++generation;
}

const bool enregistre = subEnregistrerRemise(&oublier);

} // namespace

std::map<int, Horaire>& horaires_detail::parSlot()
{
    static std::map<int, Horaire> table;
    return table;
}

const Horaire* horaireDe(int slot)
{
    const auto& table = horaires_detail::parSlot();
    const auto trouve = table.find(slot);
    return trouve == table.end() ? nullptr : &trouve->second;
}

namespace {

void classer(int slot, const Horaire& horaire)
{
    (void)enregistre;
    auto& table = horaires_detail::parSlot();
    if (horaire == Horaire{})
        table.erase(slot);
    else
        table[slot] = horaire;
}

} // namespace

void poserHoraire(int slot, const Horaire& horaire)
{
    classer(slot, horaire);
    tabRendezvous[slot].identite.Horaire = fctTexteHoraire(horaire);
    ++generation;
}

void relireHoraire(int slot)
{
    classer(slot, fctLireTexteHoraire(tabRendezvous[slot].identite.Horaire));
    ++generation;
}

void relireHoraires()
{
    horaires_detail::parSlot().clear();
    for (int k = 1; k <= dernierRendezvous; ++k)
        if (!tabRendezvous[k].identite.Horaire.isEmpty())
            classer(k, fctLireTexteHoraire(tabRendezvous[k].identite.Horaire));
    ++generation;
}

unsigned generationHoraires()
{
    return generation;
}
