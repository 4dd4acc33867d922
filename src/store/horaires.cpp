/*
 * Keeps the parsed Horaire of each appointment slot in a map, kept in step with the record's
 * Horaire text. A generation counter lets readers learn which slots changed since they last
 * looked. Single-slot changes go into a bounded journal. A full reread, or oublier handed to
 * subEnregistrerRemise, empties the journal and moves generationTout, after which older readers
 * must read everything again.
 */
#include "store/horaires.h"

#include "store/state.h"

namespace {

unsigned generation = 0;
// The generation of the last reading of all, and the slots set one by one
// since, with the generation each made (the oldest dropped past a bound).
unsigned generationTout = 0;
std::vector<std::pair<unsigned, int>> journal;
constexpr std::size_t JOURNAL_MAX = 4096;

void toutChange()
{
    generationTout = ++generation;
    journal.clear();
}

void unChange(int slot)
{
    ++generation;
    // When full, the oldest half goes at once: at 4096 entries the first 2048 are erased, so
    // erasing stays rare.
    if (journal.size() >= JOURNAL_MAX)
        journal.erase(journal.begin(), journal.begin() + JOURNAL_MAX / 2);
    journal.emplace_back(generation, slot);
}

void oublier()
{
    horaires_detail::parSlot().clear();
    toutChange();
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

// An Horaire equal to the default removes the slot's entry, so the map holds only non-default
// ones.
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
    unChange(slot);
}

void relireHoraire(int slot)
{
    classer(slot, fctLireTexteHoraire(tabRendezvous[slot].identite.Horaire));
    unChange(slot);
}

void relireHoraires()
{
    // Cleared first so slots whose text became empty lose their entry.
    horaires_detail::parSlot().clear();
    for (int k = 1; k <= dernierRendezvous; ++k)
        if (!tabRendezvous[k].identite.Horaire.isEmpty())
            classer(k, fctLireTexteHoraire(tabRendezvous[k].identite.Horaire));
    toutChange();
}

unsigned generationHoraires()
{
    return generation;
}

bool horairesChangesDepuis(unsigned g, std::vector<int>& numeros)
{
    // It returns false when g predates the last full reread, or when the oldest kept entry is past
    // g+1 (entries after g were dropped), or when the journal is empty but the generation moved.
    // Example: the journal holds generations 10 to 12 and g=9. The front entry is 10, which is not
    // past 10, so the slots of 12, 11 and 10 are appended.
    if (g < generationTout || (!journal.empty() && journal.front().first > g + 1)
        || (journal.empty() && g != generation))
        return false;
    // Newest first; a slot set twice since g is appended twice.
    for (auto it = journal.rbegin(); it != journal.rend() && it->first > g; ++it)
        numeros.push_back(it->second);
    return true;
}
