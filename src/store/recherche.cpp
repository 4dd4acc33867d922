#include "store/recherche.h"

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

std::size_t trouver(const std::string& texte, std::size_t depuis, const std::string& terme)
{
    if (depuis >= texte.size())
        return std::string::npos;
    const void* p = ::memmem(texte.data() + depuis, texte.size() - depuis, terme.data(), terme.size());
    return p ? static_cast<std::size_t>(static_cast<const char*>(p) - texte.data()) : std::string::npos;
}

// The points of a word at one place of a folded text.
int points(const std::string& texte, std::size_t pos, std::size_t longueur, std::uint32_t finPrincipal,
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
// when the word is not there. A few places are weighed, which finds "dupont"
// at a word's start after a "ledupont" earlier in the text.
int meilleursPoints(const std::string& texte, const std::string& terme, std::uint32_t finPrincipal,
                    int pointsPrincipal, std::size_t* premiere = nullptr)
{
    std::size_t pos = trouver(texte, 0, terme);
    if (premiere)
        *premiere = pos;
    int meilleur = 0;
    for (int essais = 0; pos != std::string::npos && essais < 4; ++essais) {
        meilleur = std::max(meilleur, points(texte, pos, terme.size(), finPrincipal, pointsPrincipal));
        pos = trouver(texte, pos + 1, terme);
    }
    return meilleur;
}

bool principalEgal(const FicheIndexee& f, const std::string& requete)
{
    return f.finPrincipal == requete.size() && std::string_view(f.texte).substr(0, f.finPrincipal) == requete;
}

struct Cle {
    int score;
    int genre;           // contacts first
    int avenir;          // 0 to come, 1 past, 2 no readable day
    qint64 jour;         // soonest first to come, latest first in the past
    const std::string* texte;
    int slot;
};

} // namespace

std::vector<Trouvaille> fctRechercher(QStringView texte, const QDate& aujourdhui, std::size_t limite,
                                      std::size_t* total)
{
    if (total)
        *total = 0;
    std::vector<std::string> termes = fctTermesRecherche(texte);
    if (termes.empty())
        return {};
    if (termes.size() > MAX_TERMES)
        termes.resize(MAX_TERMES);
    std::string requete;
    for (const std::string& t : termes)
        requete += (requete.empty() ? "" : " ") + t;
    const std::size_t n = termes.size();

    IndexRecherche& index = indexRecherche();
    const std::vector<FicheIndexee>& contacts = index.contacts();
    const std::vector<FicheIndexee>& rendezvous = index.rendezvous();

    std::vector<Trouvaille> trouvees;
    std::vector<Cle> cles;
    const auto garder = [&](GenreTrouvaille genre, int slot, const QDate& date, int score, const std::string* t,
                            int avenir, qint64 jour) {
        trouvees.push_back({genre, slot, date, score});
        cles.push_back({score, genre == GenreTrouvaille::Contact ? 0 : 1, avenir, jour, t, slot});
    };

    // Each word's points in each contact's name, read again for the
    // appointments linked to that contact.
    std::vector<unsigned char> pointsNom(contacts.size() * n, 0);
    for (std::size_t k = 1; k < contacts.size(); ++k) {
        const FicheIndexee& f = contacts[k];
        if (!f.presente)
            continue;
        int score = 0;
        bool toutes = true;
        for (std::size_t t = 0; t < n; ++t) {
            std::size_t premiere = std::string::npos;
            const int p = meilleursPoints(f.texte, termes[t], f.finPrincipal, POINTS_PRINCIPAL, &premiere);
            if (p == 0) {
                toutes = false;
                continue;
            }
            score += p;
            if (premiere < f.finPrincipal)
                pointsNom[k * n + t] = 1;
        }
        if (!toutes || !fctContactListe(tabContact[static_cast<int>(k)]))
            continue;
        if (principalEgal(f, requete))
            score += POINTS_EXACT;
        garder(GenreTrouvaille::Contact, static_cast<int>(k), {}, score, &f.texte, 0, 0);
    }

    const qint64 aujourdhuiJulien = aujourdhui.isValid() ? aujourdhui.toJulianDay() : 0;
    for (std::size_t k = 1; k < rendezvous.size(); ++k) {
        const FicheIndexee& f = rendezvous[k];
        if (!f.presente)
            continue;
        const bool lie = f.slotContact > 0 && static_cast<std::size_t>(f.slotContact) < contacts.size()
                         && contacts[f.slotContact].presente;
        int score = 0;
        bool toutes = true;
        for (std::size_t t = 0; t < n && toutes; ++t) {
            int p = meilleursPoints(f.texte, termes[t], f.finPrincipal, POINTS_PRINCIPAL);
            if (lie && pointsNom[static_cast<std::size_t>(f.slotContact) * n + t]) {
                const FicheIndexee& c = contacts[f.slotContact];
                p = std::max(p, meilleursPoints(c.texte, termes[t], c.finPrincipal, POINTS_CONTACT_LIE));
            }
            toutes = p > 0;
            score += p;
        }
        if (!toutes)
            continue;
        const int slot = static_cast<int>(k);
        if (principalEgal(f, requete))
            score += POINTS_EXACT;
        const QDate date = fctDateRendezvous(slot);
        const qint64 jour = date.isValid() ? date.toJulianDay() : 0;
        const int avenir = !date.isValid() ? 2 : jour >= aujourdhuiJulien ? 0 : 1;
        garder(GenreTrouvaille::Rendezvous, slot, date, score, &f.texte, avenir, avenir == 1 ? -jour : jour);
    }

    if (total)
        *total = trouvees.size();
    std::vector<std::size_t> ordre(trouvees.size());
    for (std::size_t i = 0; i < ordre.size(); ++i)
        ordre[i] = i;
    const auto avant = [&](std::size_t a, std::size_t b) {
        const Cle& x = cles[a];
        const Cle& y = cles[b];
        if (x.score != y.score)
            return x.score > y.score;
        if (x.genre != y.genre)
            return x.genre < y.genre;
        if (x.avenir != y.avenir)
            return x.avenir < y.avenir;
        if (x.jour != y.jour)
            return x.jour < y.jour;
        if (x.genre == 1) {
            // The same day: by starting time, as the agenda shows them.
            const QString& hx = tabRendezvous[x.slot].Heure_debut;
            const QString& hy = tabRendezvous[y.slot].Heure_debut;
            if (hx != hy)
                return fctHeure(hx) != fctHeure(hy) ? fctHeure(hx) < fctHeure(hy) : hx < hy;
        } else if (int c = x.texte->compare(0, contacts[x.slot].finPrincipal, *y.texte, 0,
                                             contacts[y.slot].finPrincipal);
                   c != 0) {
            return c < 0;
        }
        return x.slot < y.slot;
    };
    const std::size_t garde = limite == 0 ? ordre.size() : std::min(limite, ordre.size());
    std::partial_sort(ordre.begin(), ordre.begin() + static_cast<std::ptrdiff_t>(garde), ordre.end(), avant);
    std::vector<Trouvaille> resultat;
    resultat.reserve(garde);
    for (std::size_t i = 0; i < garde; ++i)
        resultat.push_back(trouvees[ordre[i]]);
    return resultat;
}

QString fctLigneTrouvaille(const Trouvaille& t)
{
    if (t.genre == GenreTrouvaille::Contact)
        return QStringLiteral("Contact : ") + fctTexteNom(t.slot);
    const Rendezvous& rv = tabRendezvous[t.slot];
    const int heure = fctHeure(rv.Heure_debut);
    const QString jour = t.date.isValid() ? fctDateTexte(t.date) : rv.Date;
    const QString heures = heure >= 0 ? QStringLiteral("%1 h").arg(heure, 2, 10, QLatin1Char('0'))
                                      : QStringLiteral("-- h");
    return QStringLiteral("Rendez-vous : %1 %2 : %3").arg(jour, heures, rv.Titre);
}
