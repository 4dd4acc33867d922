/*
 * Folds text for search into lowercase UTF-8 bytes. Both plierDans overloads fold ASCII inline.
 * For any other character they decode one code point and hand it to plierCaractere. That function
 * reads Latin-1 letters from a table and maps a few spaces, apostrophes, dashes and ligatures by
 * hand. It drops combining marks and recurses through Unicode decompositions, and case-folds
 * whatever is left. fctPlier and fctTermesRecherche build on the UTF-16 overload; the latter
 * splits the folded text at spaces into search words.
 */
#include "store/pliage.h"

#include <QChar>

#include <array>

namespace {

// Writes one code point as UTF-8: one byte below 0x80, two below 0x800, three below 0x10000, else
// four; for example 0x3B1 gives 0xCE 0xB1.
void ajouterUtf8(char32_t c, std::string& s)
{
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (c >> 18));
        s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Latin-1's letters, by far the most frequent in French texts, are read
// from a table; the rest of Unicode goes through Qt's character data.
const std::array<const char*, 64>& latin1()
{
    // Indexed by code point minus 0xC0, so U+00C0 is entry 0; each entry is appended to the output
    // as it stands.
    static const std::array<const char*, 64> t = {
        "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i", "i",   // C0..CF
        "d", "n", "o", "o", "o", "o", "o", "\xC3\x97", "o", "u", "u", "u", "u", "y", "th", "ss",  // D0..DF
        "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i", "i",   // E0..EF
        "d", "n", "o", "o", "o", "o", "o", "\xC3\xB7", "o", "u", "u", "u", "u", "y", "th", "y",  // F0..FF
    };
    return t;
}

// profondeur bounds the recursion through decompositions to four levels; past that a character is
// only case-folded.
void plierCaractere(char32_t c, std::string& s, int profondeur = 0)
{
    if (c < 0x80) {
        // Control characters never reach a search; they would only join words.
        s += c < 0x20 || c == 0x7F ? ' ' : static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
        return;
    }
    // For example U+00E9 reads entry 0x29, the 42nd of the table.
    if (c >= 0xC0 && c <= 0xFF) {
        s += latin1()[c - 0xC0];
        return;
    }
    switch (c) {
    case 0xA0: case 0x2007: case 0x202F:  // non-breaking spaces
        s += ' ';
        return;
    case 0x2018: case 0x2019: case 0x02BC:  // typographic apostrophes
        s += '\'';
        return;
    case 0x2010: case 0x2011: case 0x2013: case 0x2014:  // hyphens and dashes
        s += '-';
        return;
    case 0x0152: case 0x0153:
        s += "oe";
        return;
    case 0x1E9E:
        s += "ss";
        return;
    default:
        break;
    }
    // Combining marks add nothing, so the accent split off by a decomposition disappears and only
    // the base letter stays.
    const QChar::Category categorie = QChar::category(c);
    if (categorie == QChar::Mark_NonSpacing || categorie == QChar::Mark_Enclosing
        || categorie == QChar::Mark_SpacingCombining)
        return;
    // Any decomposition tag is followed, compatibility ones included, and each part is folded
    // again by this same function.
    if (profondeur < 4 && QChar::decompositionTag(c) != QChar::NoDecomposition) {
        const QString parties = QChar::decomposition(c);
        for (qsizetype i = 0; i < parties.size(); ++i) {
            char32_t p = parties[i].unicode();
            if (parties[i].isHighSurrogate() && i + 1 < parties.size() && parties[i + 1].isLowSurrogate()) {
                // Two arguments are evaluated in no set order: the index moves after.
                p = QChar::surrogateToUcs4(parties[i], parties[i + 1]);
                ++i;
            }
            plierCaractere(p, s, profondeur + 1);
        }
        return;
    }
    // Anything left is written case-folded, as UTF-8 bytes of 0x80 or more.
    ajouterUtf8(QChar::toCaseFolded(c), s);
}

} // namespace

// The ASCII rule repeats plierCaractere's so the common case makes no call; a surrogate pair is
// joined into one code point first.
void plierDans(QStringView texte, std::string& sortie)
{
    const qsizetype n = texte.size();
    const QChar* d = texte.data();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = d[i].unicode();
        if (u < 0x80) {
            sortie += u < 0x20 || u == 0x7F ? ' ' : static_cast<char>(u >= 'A' && u <= 'Z' ? u + 32 : u);
            continue;
        }
        char32_t c = u;
        if (QChar::isHighSurrogate(u) && i + 1 < n && d[i + 1].isLowSurrogate())
            c = QChar::surrogateToUcs4(u, d[++i].unicode());
        else if (QChar::isSurrogate(u))
            c = 0xFFFD;  // a lone half of a pair: kept as the replacement character
        plierCaractere(c, sortie);
    }
}

// The lead byte sets the length: 0xC2..0xDF two, 0xE0..0xEF three, 0xF0..0xF4 four; 0x80..0xC1 and
// 0xF5 up are bad bytes. For example 0xC3 0xA9 gives (0x03 << 6) | 0x29 = 0xE9.
void plierDans(std::string_view utf8, std::string& sortie)
{
    const auto* d = reinterpret_cast<const unsigned char*>(utf8.data());
    const std::size_t n = utf8.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned char b = d[i];
        if (b < 0x80) {
            sortie += b < 0x20 || b == 0x7F ? ' ' : static_cast<char>(b >= 'A' && b <= 'Z' ? b + 32 : b);
            ++i;
            continue;
        }
        // One sequence of two to four bytes; anything else is one bad byte.
        const int longueur = b >= 0xF0 && b <= 0xF4 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 && b < 0xE0 ? 2 : 0;
        char32_t c = longueur == 4 ? b & 0x07 : longueur == 3 ? b & 0x0F : b & 0x1F;
        bool valide = longueur != 0 && i + static_cast<std::size_t>(longueur) <= n;
        for (int k = 1; valide && k < longueur; ++k) {
            const unsigned char suite = d[i + static_cast<std::size_t>(k)];
            valide = (suite & 0xC0) == 0x80;
            c = (c << 6) | (suite & 0x3F);
        }
        // Overlong three- and four-byte forms, encoded surrogates and code points past 0x10FFFF
        // count as invalid too.
        if (valide && ((longueur == 3 && (c < 0x800 || (c >= 0xD800 && c <= 0xDFFF)))
                       || (longueur == 4 && (c < 0x10000 || c > 0x10FFFF))))
            valide = false;
        // Only the lead byte is skipped, so the following bytes are read again as possible leads.
        if (!valide) {
            plierCaractere(0xFFFD, sortie);
            ++i;
            continue;
        }
        plierCaractere(c, sortie);
        i += static_cast<std::size_t>(longueur);
    }
}

std::string fctPlier(QStringView texte)
{
    std::string s;
    // One byte per UTF-16 unit is exact for ASCII; longer foldings make the string grow.
    s.reserve(static_cast<std::size_t>(texte.size()));
    plierDans(texte, s);
    return s;
}

// Control characters and non-breaking spaces fold to a space, so they separate words too. For
// example "  Élève  Dupont" gives "eleve" and "dupont".
std::vector<std::string> fctTermesRecherche(QStringView texte)
{
    std::vector<std::string> termes;
    const std::string plie = fctPlier(texte);
    std::size_t debut = 0;
    while (debut < plie.size()) {
        const std::size_t fin = plie.find(' ', debut);
        const std::size_t bout = fin == std::string::npos ? plie.size() : fin;
        // Consecutive spaces leave empty pieces, which are skipped.
        if (bout > debut)
            termes.emplace_back(plie, debut, bout - debut);
        debut = bout + 1;
    }
    return termes;
}
