/*
 * Files appointment slots by Julian day in an index built lazily: aJour takes in slots past the
 * last one indexed, and rebuilds everything when dernierRendezvous falls below that count. Each
 * slot remembers the day it was filed under. Reindexing can therefore take the slot out of that
 * day's list before filing it under its current date. Day lists stay sorted, so removal uses a
 * binary search.
 */
#include "store/index_dates.h"

#include "store/textes.h"
#include "store/state.h"
#include "store/occurrences.h"

#include <algorithm>
#include <limits>
#include <unordered_map>

namespace {

struct Index {
    std::unordered_map<qint64, std::vector<int>> parJour;  // by Julian day
    std::vector<qint64> jourDe;                            // slot -> the day it is filed under
    int indexes = 0;                                       // slots 1..indexes are filed
};

Index& index()
{
    static Index i;
    return i;
}

// Marks a slot with no readable date; such slots are in no day's list.
constexpr qint64 AUCUN = std::numeric_limits<qint64>::min();  // no readable date

void classer(Index& i, int slot)
{
    const QDate d = fctJourRendezvous(tabRendezvous[slot]);
    const qint64 jour = d.isValid() ? d.toJulianDay() : AUCUN;
    // jourDe grows on demand, and new entries start as AUCUN.
    if (static_cast<int>(i.jourDe.size()) <= slot)
        i.jourDe.resize(static_cast<std::size_t>(slot) + 1, AUCUN);
    i.jourDe[slot] = jour;
    if (jour == AUCUN)
        return;
    std::vector<int>& liste = i.parJour[jour];
    // Slots mostly arrive in increasing order; keep the list sorted anyway.
    if (liste.empty() || liste.back() < slot)
        liste.push_back(slot);
    else if (auto it = std::lower_bound(liste.begin(), liste.end(), slot); it == liste.end() || *it != slot)
        liste.insert(it, slot);
}

void retirer(Index& i, int slot)
{
    if (slot >= static_cast<int>(i.jourDe.size()) || i.jourDe[slot] == AUCUN)
        return;
    const auto trouve = i.parJour.find(i.jourDe[slot]);
    if (trouve != i.parJour.end()) {
        auto& liste = trouve->second;
        if (auto it = std::lower_bound(liste.begin(), liste.end(), slot); it != liste.end() && *it == slot)
            liste.erase(it);
        // An emptied day is erased so the map keeps no empty lists.
        if (liste.empty())
            i.parJour.erase(trouve);
    }
    i.jourDe[slot] = AUCUN;
}

Index& aJour()
{
    Index& i = index();
    if (dernierRendezvous < i.indexes)
        i = Index{};  // the table shrank: it was emptied and refilled
    while (i.indexes < dernierRendezvous)
        classer(i, ++i.indexes);
    return i;
}

} // namespace

const std::vector<int>& rendezvousDuJour(const QDate& jour)
{
    // A static empty list, so an invalid or unknown day still gets a reference.
    static const std::vector<int> aucun;
    if (!jour.isValid())
        return aucun;
    const Index& i = aJour();
    const auto trouve = i.parJour.find(jour.toJulianDay());
    return trouve == i.parJour.end() ? aucun : trouve->second;
}

void reindexerRendezvous(int slot)
{
    Index& i = aJour();
    // aJour has just filed every slot up to dernierRendezvous, so a slot outside 1..indexes has no
    // record and is ignored.
    if (slot < 1 || slot > i.indexes)
        return;
    retirer(i, slot);
    classer(i, slot);
}

void oublierIndexRendezvous()
{
    index() = Index{};
}
