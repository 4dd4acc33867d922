#include "store/changements.h"

#include <algorithm>
#include <optional>

namespace {

// The batch under way (the outermost), and how deep the batches go.
std::optional<Changement> lot;
int profondeur = 0;

void ajouterSansDouble(std::vector<int>& liste, int slot)
{
    if (std::find(liste.begin(), liste.end(), slot) == liste.end())
        liste.push_back(slot);
}

void emettre(const Changement& c)
{
    emit changements().changementFait(c);
    if (c.origine != Origine::SauvegardeAuto)
        emit changements().tablesChangees();
}

} // namespace

void Changement::fusionner(const Changement& autre)
{
    toutRemplace = toutRemplace || autre.toutRemplace;
    for (TableChangee t : {TableChangee::Contact, TableChangee::Rendezvous}) {
        ChangementsTable& ici = de(t);
        const ChangementsTable& la = autre.de(t);
        for (int s : la.ajoutes)
            ajouterSansDouble(ici.ajoutes, s);
        for (int s : la.modifies)
            if (std::find(ici.ajoutes.begin(), ici.ajoutes.end(), s) == ici.ajoutes.end())
                ajouterSansDouble(ici.modifies, s);
        for (int s : la.supprimes)
            ajouterSansDouble(ici.supprimes, s);
    }
}

Changement Changement::ajout(TableChangee t, int slot)
{
    Changement c;
    c.de(t).ajoutes.push_back(slot);
    return c;
}

Changement Changement::modification(TableChangee t, int slot)
{
    Changement c;
    c.de(t).modifies.push_back(slot);
    return c;
}

Changement Changement::suppression(TableChangee t, int slot)
{
    Changement c;
    c.de(t).supprimes.push_back(slot);
    return c;
}

Changements& changements()
{
    static Changements instance;
    return instance;
}

void signalerChangement(const Changement& changement)
{
    if (lot) {
        lot->fusionner(changement);
        return;
    }
    emettre(changement);
}

void signalerChangement()
{
    Changement c;
    c.origine = Origine::Chargement;
    c.toutRemplace = true;
    signalerChangement(c);
}

LotChangements::LotChangements(Origine origine)
{
    if (profondeur++ == 0) {
        lot.emplace();
        lot->origine = origine;
    }
}

LotChangements::~LotChangements()
{
    if (--profondeur > 0)
        return;
    const Changement c = std::move(*lot);
    lot.reset();
    if (!c.vide())
        emettre(c);
}
