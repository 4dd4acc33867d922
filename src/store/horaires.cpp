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

void poserHoraire(int slot, const Horaire& horaire)
{
    (void)enregistre;
    auto& table = horaires_detail::parSlot();
    if (horaire == Horaire{})
        table.erase(slot);
    else
        table[slot] = horaire;
    ++generation;
}

unsigned generationHoraires()
{
    return generation;
}
