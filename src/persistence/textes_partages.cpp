#include "persistence/textes_partages.h"

#include <QAnyStringView>
#include <QUtf8StringView>

#include <functional>

namespace {

// After this many texts of a column, it is given up when more than half of
// them were new.
constexpr int ESSAI = 512;

// A shared copy is made from the bytes and compared with them as the kind
// of text it is.
TexteCommun faire(std::string_view utf8, const TexteCommun*)
{
    return QUtf8StringView(utf8.data(), static_cast<qsizetype>(utf8.size())).toString();
}
TexteCompact faire(std::string_view utf8, const TexteCompact*)
{
    return TexteCompact::depuisUtf8(utf8);
}
bool identique(const TexteCommun& t, std::string_view utf8)
{
    return QAnyStringView::equal(t.texte(), QUtf8StringView(utf8.data(), static_cast<qsizetype>(utf8.size())));
}
bool identique(const TexteCompact& t, std::string_view utf8)
{
    return t.utf8() == utf8;
}

} // namespace

template <typename Texte>
Texte TextesPartages::partager(int colonne, std::unordered_map<std::size_t, Texte> Colonne::*connus,
                               std::string_view utf8)
{
    Colonne& c = colonnes_[static_cast<std::size_t>(colonne)];
    ++c.lus;
    auto& carte = c.*connus;
    const auto [it, nouveau] = carte.try_emplace(std::hash<std::string_view>{}(utf8));
    if (!nouveau)  // another text with the same hash is simply read as it comes
        return identique(it->second, utf8) ? it->second : faire(utf8, static_cast<const Texte*>(nullptr));
    it->second = faire(utf8, static_cast<const Texte*>(nullptr));
    const Texte t = it->second;
    if (c.lus >= ESSAI && carte.size() * 2 > static_cast<std::size_t>(c.lus)) {
        c.abandon = true;
        c.connus = {};
        c.connusCompacts = {};
    }
    return t;
}

TexteCommun TextesPartages::texte(int colonne, std::string_view utf8)
{
    return partager(colonne, &Colonne::connus, utf8);
}

TexteCompact TextesPartages::compact(int colonne, std::string_view utf8)
{
    return partager(colonne, &Colonne::connusCompacts, utf8);
}
