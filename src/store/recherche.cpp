#include "store/recherche.h"

#include "store/occurrences.h"

#include "store/horaires.h"

#include "store/index_recherche.h"
#include "store/pliage.h"
#include "store/regles.h"
#include "store/state.h"
#include "store/textes.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

constexpr std::size_t MAX_TERMES = 16;  // more words than this add nothing but time

// Points of one word found at one place.
constexpr int POINTS_PRINCIPAL = 6;    // in the name or the title
constexpr int POINTS_CONTACT_LIE = 4;  // in the linked contact's name
constexpr int POINTS_AILLEURS = 2;     // in another field
constexpr int POINTS_DEBUT_MOT = 3;    // at the start of a word
constexpr int POINTS_MOT_ENTIER = 1;   // the whole word
constexpr int POINTS_DEBUT_CHAMP = 2;  // the main field starts with it
constexpr int POINTS_EXACT = 10;       // the main field is what was typed

bool lettre(unsigned char c)
{
    // Folded texts are ASCII but for letters outside Latin-1 (kept as UTF-8,
    // whose bytes are all >= 0x80): count those as letters.
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c >= 0x80;
}

std::size_t trouver(std::string_view texte, std::size_t depuis, const std::string& terme)
{
    if (depuis >= texte.size())
        return std::string::npos;
    const void* p = ::memmem(texte.data() + depuis, texte.size() - depuis, terme.data(), terme.size());
    return p ? static_cast<std::size_t>(static_cast<const char*>(p) - texte.data()) : std::string::npos;
}

// The points of a word at one place of a folded text.
int points(std::string_view texte, std::size_t pos, std::size_t longueur, std::uint32_t finPrincipal,
           int pointsPrincipal)
{
    const auto octet = [&](std::size_t i) { return static_cast<unsigned char>(texte[i]); };
    const bool debutMot = pos == 0 || !lettre(octet(pos - 1));
    const std::size_t fin = pos + longueur;
    int p = pos < finPrincipal ? pointsPrincipal : POINTS_AILLEURS;
    if (debutMot)
        p += POINTS_DEBUT_MOT + (fin >= texte.size() || !lettre(octet(fin)) ? POINTS_MOT_ENTIER : 0);
    if (pos == 0 && finPrincipal > 0)
        p += POINTS_DEBUT_CHAMP;
    return p;
}

// The best points of a word in a folded text, from its first place on; 0
// when the word is not there. Later places are weighed while a better one
// could come, which finds "dupont" at a word's start after a "ledupont".
int meilleursPoints(std::string_view texte, const std::string& terme, std::uint32_t finPrincipal,
                    int pointsPrincipal)
{
    std::size_t pos = trouver(texte, 0, terme);
    // Only the first place can start the main field: past it, a whole word
    // at a word's start in the main field is the best there is.
    const int plafond = pointsPrincipal + POINTS_DEBUT_MOT + POINTS_MOT_ENTIER;
    int meilleur = 0;
    for (int essais = 0; pos != std::string::npos && essais < 4; ++essais) {
        meilleur = std::max(meilleur, points(texte, pos, terme.size(), finPrincipal, pointsPrincipal));
        if (meilleur >= plafond)
            break;
        pos = trouver(texte, pos + 1, terme);
    }
    return meilleur;
}

bool principalEgal(const FicheIndexee& f, const std::string& requete)
{
    return f.finPrincipal == requete.size() && std::string_view(f.texte).substr(0, f.finPrincipal) == requete;
}

// The day an appointment is found on: its own, or for a series its next
// occurrence from today, else its last (looked for up to a year either
// way, as the views look, within their bound). Julian day, 0 for none.
qint64 jourTrouve(int slot, const FicheIndexee& f, const QDate& aujourdhui)
{
    const Horaire* h = horaireDe(slot);
    if (!h || !h->repete() || !aujourdhui.isValid())
        return f.jour;
    std::vector<Occurrence> o;
    occurrencesEntre(slot, tabRendezvous[slot], h, aujourdhui, aujourdhui.addYears(1), o);
    if (!o.empty())
        return o.front().jour.toJulianDay();
    occurrencesEntre(slot, tabRendezvous[slot], h, aujourdhui.addYears(-1), aujourdhui.addDays(-1), o);
    return o.empty() ? f.jour : o.back().jour.toJulianDay();
}

// A match and what orders it.
struct Candidat {
    int score;
    int genre;           // contacts first
    int avenir;          // 0 to come, 1 past, 2 no readable day
    qint64 jour;         // soonest first to come, latest first in the past
    const FicheIndexee* fiche;
    int slot;
};

// Whether a comes before b in the results.
bool avant(const Candidat& x, const Candidat& y)
{
    if (x.score != y.score)
        return x.score > y.score;
    if (x.genre != y.genre)
        return x.genre < y.genre;
    if (x.avenir != y.avenir)
        return x.avenir < y.avenir;
    if (x.jour != y.jour)
        return x.jour < y.jour;
    if (x.genre == 1) {
        // The same day: by starting hour, as the agenda shows them.
        if (x.fiche->heure != y.fiche->heure)
            return x.fiche->heure < y.fiche->heure;
    } else if (const int c = x.fiche->texte.compare(0, x.fiche->finPrincipal, y.fiche->texte, 0,
                                                    y.fiche->finPrincipal);
               c != 0) {
        return c < 0;
    }
    return x.slot < y.slot;
}

// The matches as they are found: all of them, or only the best ones kept
// in a heap whose top is the worst kept, so a search that finds most of the
// diary sorts no more than what it shows.
class Selection {
public:
    explicit Selection(std::size_t limite) : limite_(limite) {}
    void proposer(const Candidat& c)
    {
        ++total_;
        if (limite_ == 0 || gardes_.size() < limite_) {
            gardes_.push_back(c);
            if (limite_ != 0 && gardes_.size() == limite_)
                std::make_heap(gardes_.begin(), gardes_.end(), avant);
            return;
        }
        if (!avant(c, gardes_.front()))
            return;
        std::pop_heap(gardes_.begin(), gardes_.end(), avant);
        gardes_.back() = c;
        std::push_heap(gardes_.begin(), gardes_.end(), avant);
    }
    std::vector<Candidat> trier()
    {
        std::sort(gardes_.begin(), gardes_.end(), avant);
        return std::move(gardes_);
    }
    std::size_t total() const { return total_; }

private:
    std::size_t limite_;
    std::size_t total_ = 0;
    std::vector<Candidat> gardes_;
};

struct Requete {
    std::vector<std::string> termes;
    std::string texte;  // the words joined by one space
};

Requete lireRequete(QStringView texte)
{
    Requete r{fctTermesRecherche(texte), {}};
    if (r.termes.size() > MAX_TERMES)
        r.termes.resize(MAX_TERMES);
    for (const std::string& t : r.termes)
        r.texte += (r.texte.empty() ? "" : " ") + t;
    return r;
}

// A contact's points for the whole request; 0 when a word is missing.
int pointsContact(const FicheIndexee& f, const Requete& r)
{
    int score = 0;
    for (const std::string& terme : r.termes) {
        const int p = meilleursPoints(f.texte, terme, f.finPrincipal, POINTS_PRINCIPAL);
        if (p == 0)
            return 0;
        score += p;
    }
    return principalEgal(f, r.texte) ? score + POINTS_EXACT : score;
}

// An appointment's points: each word in its own texts or in its linked
// contact's name; 0 when a word is missing.
int pointsRendezvous(const FicheIndexee& f, const std::vector<FicheIndexee>& contacts, const Requete& r)
{
    const FicheIndexee* lie = f.slotContact > 0 && static_cast<std::size_t>(f.slotContact) < contacts.size()
                                      && contacts[f.slotContact].presente
                                  ? &contacts[f.slotContact]
                                  : nullptr;
    constexpr int MEILLEUR_NOM = POINTS_CONTACT_LIE + POINTS_DEBUT_MOT + POINTS_MOT_ENTIER + POINTS_DEBUT_CHAMP;
    int score = 0;
    for (const std::string& terme : r.termes) {
        int p = meilleursPoints(f.texte, terme, f.finPrincipal, POINTS_PRINCIPAL);
        if (lie && p < MEILLEUR_NOM)
            p = std::max(p, meilleursPoints(std::string_view(lie->texte).substr(0, lie->finPrincipal), terme,
                                            lie->finPrincipal, POINTS_CONTACT_LIE));
        if (p == 0)
            return 0;
        score += p;
    }
    return principalEgal(f, r.texte) ? score + POINTS_EXACT : score;
}

// Weighs the records of the given slots (every slot when a list is null),
// offers each match to the selection and, when asked, notes its slot.
void parcourir(const Requete& r, const QDate& aujourdhui, const std::vector<int>* slotsContacts,
               const std::vector<int>* slotsRendezvous, Selection& selection, std::vector<int>* trouvesContacts,
               std::vector<int>* trouvesRendezvous)
{
    IndexRecherche& index = indexRecherche();
    const std::vector<FicheIndexee>& contacts = index.contacts();
    const std::vector<FicheIndexee>& rendezvous = index.rendezvous();
    const auto pourSlots = [](const std::vector<int>* parmi, std::size_t taille, auto&& f) {
        if (parmi) {
            for (int k : *parmi)
                if (k > 0 && static_cast<std::size_t>(k) < taille)
                    f(k);
        } else {
            for (std::size_t k = 1; k < taille; ++k)
                f(static_cast<int>(k));
        }
    };
    pourSlots(slotsContacts, contacts.size(), [&](int k) {
        const FicheIndexee& f = contacts[k];
        if (!f.presente || !f.listee)
            return;
        if (const int score = pointsContact(f, r)) {
            selection.proposer({score, 0, 0, 0, &f, k});
            if (trouvesContacts)
                trouvesContacts->push_back(k);
        }
    });
    const qint64 aujourdhuiJulien = aujourdhui.isValid() ? aujourdhui.toJulianDay() : 0;
    pourSlots(slotsRendezvous, rendezvous.size(), [&](int k) {
        const FicheIndexee& f = rendezvous[k];
        if (!f.presente)
            return;
        if (const int score = pointsRendezvous(f, contacts, r)) {
            const qint64 jour = jourTrouve(k, f, aujourdhui);
            const int avenir = jour == 0 ? 2 : jour >= aujourdhuiJulien ? 0 : 1;
            selection.proposer({score, 1, avenir, avenir == 1 ? -jour : jour, &f, k});
            if (trouvesRendezvous)
                trouvesRendezvous->push_back(k);
        }
    });
}

std::vector<Trouvaille> resultats(Selection& selection, std::size_t* total)
{
    if (total)
        *total = selection.total();
    std::vector<Trouvaille> resultat;
    for (const Candidat& c : selection.trier()) {
        if (c.genre == 0)
            resultat.push_back({GenreTrouvaille::Contact, c.slot, {}, c.score});
        else
            resultat.push_back({GenreTrouvaille::Rendezvous, c.slot,
                                c.jour == 0 ? QDate() : QDate::fromJulianDay(c.jour < 0 ? -c.jour : c.jour), c.score});
    }
    return resultat;
}

// Whether every record matching the words nouveaux matches anciens too:
// each former word lies inside the word typed at its place, and any new
// words come after them.
bool affine(const std::vector<std::string>& anciens, const std::vector<std::string>& nouveaux)
{
    if (anciens.empty() || nouveaux.size() < anciens.size())
        return false;
    for (std::size_t i = 0; i < anciens.size(); ++i)
        if (nouveaux[i].find(anciens[i]) == std::string::npos)
            return false;
    return true;
}

} // namespace

std::vector<Trouvaille> fctRechercher(QStringView texte, const QDate& aujourdhui, std::size_t limite,
                                      std::size_t* total)
{
    if (total)
        *total = 0;
    const Requete r = lireRequete(texte);
    if (r.termes.empty())
        return {};
    Selection selection(limite);
    parcourir(r, aujourdhui, nullptr, nullptr, selection, nullptr, nullptr);
    return resultats(selection, total);
}

std::vector<Trouvaille> RechercheProgressive::chercher(QStringView texte, const QDate& aujourdhui,
                                                       std::size_t limite, std::size_t* total)
{
    if (total)
        *total = 0;
    const Requete r = lireRequete(texte);
    IndexRecherche& index = indexRecherche();
    index.contacts();  // brought up to date before its generation is read
    const bool parmiLesDerniers = generation_ == index.generation() && affine(termes_, r.termes);
    termes_ = r.termes;
    generation_ = index.generation();
    if (r.termes.empty()) {
        contacts_.clear();
        rendezvous_.clear();
        return {};
    }
    Selection selection(limite);
    std::vector<int> contacts;
    std::vector<int> rendezvous;
    parcourir(r, aujourdhui, parmiLesDerniers ? &contacts_ : nullptr, parmiLesDerniers ? &rendezvous_ : nullptr,
              selection, &contacts, &rendezvous);
    contacts_ = std::move(contacts);
    rendezvous_ = std::move(rendezvous);
    return resultats(selection, total);
}

QString fctLigneTrouvaille(const Trouvaille& t)
{
    if (t.genre == GenreTrouvaille::Contact)
        return QStringLiteral("Contact : ") + fctTexteNom(t.slot);
    const Rendezvous& rv = tabRendezvous[t.slot];
    const int heure = fctHeureRendezvous(rv);
    const QString jour = t.date.isValid() ? fctDateTexte(t.date) : rv.Date.texte();
    const QString heures = heure >= 0 ? QStringLiteral("%1 h").arg(heure, 2, 10, QLatin1Char('0'))
                                      : QStringLiteral("-- h");
    return QStringLiteral("Rendez-vous : %1 %2 : %3").arg(jour, heures, rv.Titre);
}
