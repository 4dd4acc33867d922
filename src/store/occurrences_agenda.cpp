#include "store/occurrences_agenda.h"

#include "store/changements.h"
#include "store/horaires.h"
#include "store/index_dates.h"
#include "store/regles.h"
#include "store/state.h"

#include <algorithm>
#include <utility>
#include <unordered_map>

namespace {

// The series' occurrences of the weeks around the last day asked, by day.
// A view redrawn without a change between asks nothing of the library.
struct Fenetre {
    QDate debut, fin;
    unsigned generation = 0;
    bool valide = false;
    std::unordered_map<qint64, std::vector<Occurrence>> parJour;  // by Julian day
};

constexpr int JOURS_AVANT = 14;
constexpr int JOURS_APRES = 35;

Fenetre& fenetre()
{
    static Fenetre f;
    static const bool ecoute = [] {
        QObject::connect(&changements(), &Changements::tablesChangees, [] { fenetre().valide = false; });
        return subEnregistrerRemise(&oublierOccurrences);
    }();
    (void)ecoute;
    return f;
}

const std::vector<Occurrence>& seriesDuJour(const QDate& jour)
{
    Fenetre& f = fenetre();
    if (!f.valide || f.generation != generationHoraires() || jour < f.debut || jour > f.fin) {
        f = Fenetre{jour.addDays(-JOURS_AVANT), jour.addDays(JOURS_APRES), generationHoraires(), true, {}};
        std::vector<Occurrence> trouvees;
        pourHoraires([&](int slot, const Horaire& h) {
            if (slot < 1 || slot > dernierRendezvous || tabRendezvous[slot].estSupprime)
                return;
            trouvees.clear();
            occurrencesEntre(slot, tabRendezvous[slot], &h, f.debut, f.fin, trouvees);
            for (const Occurrence& o : trouvees)
                for (QDate d = std::max(o.jour, f.debut); d <= o.dernierJour() && d <= f.fin; d = d.addDays(1))
                    f.parJour[d.toJulianDay()].push_back(o);
        });
    }
    static const std::vector<Occurrence> aucune;
    const auto trouve = f.parJour.find(jour.toJulianDay());
    return trouve == f.parJour.end() ? aucune : trouve->second;
}

} // namespace

std::vector<Occurrence> occurrencesDuJour(const QDate& jour)
{
    std::vector<Occurrence> resultat;
    if (!jour.isValid())
        return resultat;
    pourRendezvousDuJour(jour, [&](int k) {
        if (horaireDe(k))
            return;  // found with the series below
        // A plain appointment is its own only occurrence.
        occurrencesEntre(k, tabRendezvous[k], nullptr, jour, jour, resultat);
    });
    const auto& series = seriesDuJour(jour);
    resultat.insert(resultat.end(), series.begin(), series.end());
    std::stable_sort(resultat.begin(), resultat.end(),
                     [](const Occurrence& a, const Occurrence& b) { return a.slot < b.slot; });
    return resultat;
}

std::vector<Occurrence> occurrencesDesJours(const QDate& debut, const QDate& fin)
{
    std::vector<Occurrence> resultat;
    for (QDate jour = debut; jour.isValid() && jour <= fin; jour = jour.addDays(1))
        for (Occurrence& o : occurrencesDuJour(jour))
            if (o.jour == jour || jour == debut)  // counted on the first day it covers in the range
                resultat.push_back(std::move(o));
    return resultat;
}

std::vector<Occurrence> occurrencesDeLHeure(const QDate& jour, int heure)
{
    std::vector<Occurrence> resultat;
    for (const Occurrence& o : occurrencesDuJour(jour))
        if (o.journee || o.jour != jour ? heure == 0 : o.debut.hour() == heure)
            resultat.push_back(o);
    return resultat;
}

void oublierOccurrences()
{
    fenetre().valide = false;
}
