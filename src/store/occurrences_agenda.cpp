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
// A view redrawn without a change between asks nothing of the library, and
// after a change only the appointments it names are expanded again.
struct Fenetre {
    QDate debut, fin;
    unsigned generation = 0;
    bool valide = false;
    std::unordered_map<qint64, std::vector<Occurrence>> parJour;  // by Julian day
    std::unordered_map<int, std::vector<qint64>> joursDe;        // the days each slot is filed under
    std::vector<int> aRelire;  // named by a change set since the last look
};

constexpr int JOURS_AVANT = 14;
constexpr int JOURS_APRES = 35;

void noterChangement(const Changement& c);

Fenetre& fenetre()
{
    static Fenetre f;
    static const bool ecoute = [] {
        QObject::connect(&changements(), &Changements::changementFait, &noterChangement);
        return subEnregistrerRemise(&oublierOccurrences);
    }();
    (void)ecoute;
    return f;
}

void noterChangement(const Changement& c)
{
    Fenetre& f = fenetre();
    if (c.origine == Origine::SauvegardeAuto || !f.valide)
        return;
    if (c.toutRemplace) {
        f.valide = false;
        return;
    }
    for (const auto* liste : {&c.rendezvous.ajoutes, &c.rendezvous.modifies, &c.rendezvous.supprimes})
        f.aRelire.insert(f.aRelire.end(), liste->begin(), liste->end());
}

// Files one appointment's occurrences in the window.
void classer(Fenetre& f, int slot, const Horaire& h, std::vector<Occurrence>& trouvees)
{
    if (slot < 1 || slot > dernierRendezvous || tabRendezvous[slot].estSupprime)
        return;
    trouvees.clear();
    occurrencesEntre(slot, tabRendezvous[slot], &h, f.debut, f.fin, trouvees);
    for (const Occurrence& o : trouvees)
        for (QDate d = std::max(o.jour, f.debut); d <= o.dernierJour() && d <= f.fin; d = d.addDays(1)) {
            std::vector<qint64>& jours = f.joursDe[slot];
            if (jours.empty() || jours.back() != d.toJulianDay())
                jours.push_back(d.toJulianDay());
            f.parJour[d.toJulianDay()].push_back(o);
        }
}

// Takes one appointment out of the window and files it again as it now is.
void relire(Fenetre& f, int slot, std::vector<Occurrence>& trouvees)
{
    if (const auto trouve = f.joursDe.find(slot); trouve != f.joursDe.end()) {
        for (qint64 jour : trouve->second) {
            auto& liste = f.parJour[jour];
            liste.erase(std::remove_if(liste.begin(), liste.end(), [slot](const Occurrence& o) { return o.slot == slot; }),
                        liste.end());
        }
        f.joursDe.erase(trouve);
    }
    if (const Horaire* h = horaireDe(slot))
        classer(f, slot, *h, trouvees);
}

const std::vector<Occurrence>& seriesDuJour(const QDate& jour)
{
    Fenetre& f = fenetre();
    std::vector<Occurrence> trouvees;
    std::vector<int> changes;
    if (f.valide && jour >= f.debut && jour <= f.fin
        && (f.generation == generationHoraires() || horairesChangesDepuis(f.generation, changes))) {
        changes.insert(changes.end(), f.aRelire.begin(), f.aRelire.end());
        f.aRelire.clear();
        std::sort(changes.begin(), changes.end());
        changes.erase(std::unique(changes.begin(), changes.end()), changes.end());
        for (int slot : changes)
            relire(f, slot, trouvees);
        f.generation = generationHoraires();
    } else {
        f = Fenetre{jour.addDays(-JOURS_AVANT), jour.addDays(JOURS_APRES), generationHoraires(), true, {}, {}, {}};
        pourHoraires([&](int slot, const Horaire& h) { classer(f, slot, h, trouvees); });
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
