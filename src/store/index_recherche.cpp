#include "store/index_recherche.h"

#include "store/changements.h"

#include <utility>

#include "store/pliage.h"
#include "store/regles.h"
#include "store/state.h"
#include "store/textes.h"
#include "store/occurrences.h"

#include <initializer_list>
#include <unordered_map>

namespace {

constexpr char SEPARATEUR = '\x1f';

// Generations are unique over the run, across a reset of the index too.
std::uint64_t nouvelleGeneration()
{
    static std::uint64_t derniere = 0;
    return ++derniere;
}

// One entry's layout, whatever form the texts come in (QString from the
// tables, UTF-8 from the database): the main field, then the others, each
// after a separator, the empty ones left out.
// The texts are folded into one buffer kept from record to record, then
// copied once at their size: one allocation per record, not one per growth.
template <typename Texte>
void plierChamps(FicheIndexee& f, std::initializer_list<Texte> principal, std::initializer_list<Texte> autres)
{
    static std::string tampon;
    tampon.clear();
    bool premier = true;
    for (const Texte& t : principal) {
        if (!premier)
            tampon += ' ';
        premier = false;
        plierDans(t, tampon);
    }
    f.finPrincipal = static_cast<std::uint32_t>(tampon.size());
    for (const Texte& t : autres) {
        if (t.empty())
            continue;
        tampon += SEPARATEUR;
        plierDans(t, tampon);
    }
    f.texte.assign(tampon);
}

} // namespace

FicheIndexee fctFicheContact(const Contact& c)
{
    FicheIndexee f;
    f.presente = true;
    f.listee = fctContactListe(c);
    plierChamps<std::string_view>(f, {c.Nom.utf8(), c.Prenom.utf8()},
                                  {c.Societe.utf8(), c.Adresse1.utf8(), c.Adresse2.utf8(), c.CP.utf8(),
                                   c.Ville.utf8(), c.Pays.utf8(), c.Telephone.utf8(), c.Telecopie.utf8(),
                                   c.Portable.utf8(), c.Email.utf8(), c.Note.utf8()});
    return f;
}

FicheIndexee fctFicheContact(const TextesContact& c)
{
    FicheIndexee f;
    f.presente = true;
    f.listee = !c.nom.empty() && !c.prenom.empty();
    plierChamps<std::string_view>(f, {c.nom, c.prenom},
                                  {c.societe, c.adresse1, c.adresse2, c.cp, c.ville, c.pays, c.telephone,
                                   c.telecopie, c.portable, c.email, c.note});
    return f;
}

FicheIndexee fctFicheRendezvous(const Rendezvous& rv, int slotContact, std::string_view descriptionUtf8)
{
    FicheIndexee f;
    f.presente = true;
    f.slotContact = slotContact;
    const QDate jour = fctJourRendezvous(rv);
    f.jour = jour.isValid() ? jour.toJulianDay() : 0;
    f.heure = fctHeureRendezvous(rv);
    // The description as the database holds it when it is given (the
    // record may keep it cut).
    plierChamps<std::string_view>(f, {rv.Titre.utf8()},
                                  {descriptionUtf8.empty() ? rv.Description.utf8() : descriptionUtf8});
    return f;
}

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
    // rebuild at the next look-up reads this record too (a save or an import
    // just after the load need not pay for a search nobody asked for).
    if (perime_ || slot > static_cast<int>(liste.size())) {
        perime_ = true;
        return;
    }
    if (slot < 1 || slot > dernier)
        return;
    if (slot == static_cast<int>(liste.size()))
        liste.emplace_back();
    if (table == TableIndexee::Contact) {
        const Contact& c = tabContact[slot];
        liste[slot] = c.estSupprime ? FicheIndexee{} : fctFicheContact(c);
    } else {
        const Rendezvous& rv = tabRendezvous[slot];
        liste[slot] = rv.estSupprime ? FicheIndexee{} : fctFicheRendezvous(rv, fctSlotContactLie(rv));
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
    if (perime_)
        return;  // the next look-up rebuilds it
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
        contacts_[k] = fctFicheContact(tabContact[k]);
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
        rendezvous_[k] = fctFicheRendezvous(rv, lie);
    });
}

void IndexRecherche::remplacer(std::vector<FicheIndexee> contacts, std::vector<FicheIndexee> rendezvous)
{
    generation_ = nouvelleGeneration();
    perime_ = false;
    contacts_ = std::move(contacts);
    rendezvous_ = std::move(rendezvous);
    contacts_.resize(static_cast<std::size_t>(dernierContact) + 1);
    rendezvous_.resize(static_cast<std::size_t>(dernierRendezvous) + 1);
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

namespace {

// Each change set names its records: only they are folded again. A table
// read anew (the load) is folded whole at the next look-up.
void suivre(const Changement& c)
{
    IndexRecherche& index = indexRecherche();
    if (c.toutRemplace) {
        index.perimer();
        return;
    }
    // A save gives keys to records added this run: nothing searched changes.
    if (c.origine == Origine::SauvegardeAuto)
        return;
    for (const auto& [table, indexee] : {std::pair(TableChangee::Contact, TableIndexee::Contact),
                                        std::pair(TableChangee::Rendezvous, TableIndexee::Rendezvous)}) {
        const ChangementsTable& t = c.de(table);
        for (int slot : t.ajoutes)
            index.poser(indexee, slot);
        for (int slot : t.modifies)
            index.poser(indexee, slot);
        for (int slot : t.supprimes)
            index.retirer(indexee, slot);
    }
}

} // namespace

IndexRecherche& indexRecherche()
{
    static IndexRecherche index;
    // Connected before any window asks for a search, so the index is up to
    // date when a list redraws on tablesChangees(), which comes after.
    static const bool suit = [] {
        QObject::connect(&changements(), &Changements::changementFait, [](const Changement& c) { suivre(c); });
        return true;
    }();
    (void)suit;
    (void)remiseEnregistree;
    return index;
}
