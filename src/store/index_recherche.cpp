#include "store/index_recherche.h"

#include "store/pliage.h"
#include "store/regles.h"
#include "store/state.h"
#include "store/textes.h"

#include <unordered_map>

namespace {

constexpr char SEPARATEUR = '\x1f';

// Generations are unique over the run, across a reset of the index too.
std::uint64_t nouvelleGeneration()
{
    static std::uint64_t derniere = 0;
    return ++derniere;
}

FicheIndexee plierContact(const Contact& c)
{
    FicheIndexee f;
    f.presente = true;
    f.listee = fctContactListe(c);
    plierDans(c.Nom, f.texte);
    f.texte += ' ';
    plierDans(c.Prenom, f.texte);
    f.finPrincipal = static_cast<std::uint32_t>(f.texte.size());
    for (const QString* champ : {&c.Societe, &c.Adresse1, &c.Adresse2, &c.CP, &c.Ville, &c.Pays, &c.Telephone,
                                 &c.Telecopie, &c.Portable, &c.Email, &c.Note}) {
        if (champ->isEmpty())
            continue;
        f.texte += SEPARATEUR;
        plierDans(*champ, f.texte);
    }
    f.texte.shrink_to_fit();
    return f;
}

FicheIndexee plierRendezvous(const Rendezvous& rv, int slotContact)
{
    FicheIndexee f;
    f.presente = true;
    f.slotContact = slotContact;
    const QDate jour = fctTexteDate(rv.Date);
    f.jour = jour.isValid() ? jour.toJulianDay() : 0;
    f.heure = fctHeure(rv.Heure_debut);
    plierDans(rv.Titre, f.texte);
    f.finPrincipal = static_cast<std::uint32_t>(f.texte.size());
    if (!rv.Description.isEmpty()) {
        f.texte += SEPARATEUR;
        plierDans(rv.Description, f.texte);
    }
    f.texte.shrink_to_fit();
    return f;
}

} // namespace

std::vector<FicheIndexee>& IndexRecherche::fiches(TableIndexee table)
{
    return table == TableIndexee::Contact ? contacts_ : rendezvous_;
}

void IndexRecherche::poser(TableIndexee table, int slot)
{
    generation_ = nouvelleGeneration();
    std::vector<FicheIndexee>& liste = fiches(table);
    const int dernier = table == TableIndexee::Contact ? dernierContact : dernierRendezvous;
    // A stale index, or slots filled behind its back before this one: the
    // rebuild reads this record too.
    if (perime_ || slot > static_cast<int>(liste.size())) {
        reconstruire();
        return;
    }
    if (slot < 1 || slot > dernier)
        return;
    if (slot == static_cast<int>(liste.size()))
        liste.emplace_back();
    if (table == TableIndexee::Contact) {
        const Contact& c = tabContact[slot];
        liste[slot] = c.estSupprime ? FicheIndexee{} : plierContact(c);
    } else {
        const Rendezvous& rv = tabRendezvous[slot];
        liste[slot] = rv.estSupprime ? FicheIndexee{} : plierRendezvous(rv, fctSlotContactLie(rv));
    }
}

void IndexRecherche::perimer()
{
    perime_ = true;
    generation_ = nouvelleGeneration();
}

void IndexRecherche::retirer(TableIndexee table, int slot)
{
    generation_ = nouvelleGeneration();
    if (perime_) {
        reconstruire();
        return;
    }
    std::vector<FicheIndexee>& liste = fiches(table);
    if (slot >= 1 && slot < static_cast<int>(liste.size()))
        liste[slot] = FicheIndexee{};
}

void IndexRecherche::reconstruire()
{
    ++reconstructions_;
    generation_ = nouvelleGeneration();
    perime_ = false;
    contacts_.assign(static_cast<std::size_t>(dernierContact) + 1, FicheIndexee{});
    rendezvous_.assign(static_cast<std::size_t>(dernierRendezvous) + 1, FicheIndexee{});
    // The links name contacts by key: one pass makes the key -> slot table,
    // the first live contact holding a key winning as fctSlotContact has it.
    std::unordered_map<qint64, int> slotParCle;
    slotParCle.reserve(static_cast<std::size_t>(dernierContact));
    pourChaqueContact([&](int k) {
        contacts_[k] = plierContact(tabContact[k]);
        if (tabContact[k].Id_contact != 0)
            slotParCle.try_emplace(tabContact[k].Id_contact, k);
    });
    pourChaqueRendezvous([&](int k) {
        const Rendezvous& rv = tabRendezvous[k];
        int lie = 0;
        if (rv.slotContactAjoute != 0)
            lie = fctContactVivant(rv.slotContactAjoute) ? rv.slotContactAjoute : 0;
        else if (rv.Id_contact != 0)
            if (const auto t = slotParCle.find(rv.Id_contact); t != slotParCle.end())
                lie = t->second;
        rendezvous_[k] = plierRendezvous(rv, lie);
    });
}

void IndexRecherche::aJour()
{
    if (perime_ || static_cast<int>(contacts_.size()) != dernierContact + 1
        || static_cast<int>(rendezvous_.size()) != dernierRendezvous + 1)
        reconstruire();
}

const std::vector<FicheIndexee>& IndexRecherche::contacts()
{
    aJour();
    return contacts_;
}

const std::vector<FicheIndexee>& IndexRecherche::rendezvous()
{
    aJour();
    return rendezvous_;
}

namespace {

const bool remiseEnregistree = subEnregistrerRemise([] { indexRecherche() = IndexRecherche{}; });

} // namespace

IndexRecherche& indexRecherche()
{
    static IndexRecherche index;
    (void)remiseEnregistree;
    return index;
}
