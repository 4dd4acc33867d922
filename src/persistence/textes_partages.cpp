#include "persistence/textes_partages.h"

#include <QAnyStringView>
#include <QUtf8StringView>

#include <functional>

namespace {

// After this many texts of a column, it is given up when more than half of
// them were new.
constexpr int ESSAI = 512;

} // namespace

TexteCommun TextesPartages::texte(int colonne, std::string_view utf8)
{
    Colonne& c = colonnes_[static_cast<std::size_t>(colonne)];
    ++c.lus;
    const std::size_t h = std::hash<std::string_view>{}(utf8);
    const QUtf8StringView vue(utf8.data(), static_cast<qsizetype>(utf8.size()));
    const auto [it, nouveau] = c.connus.try_emplace(h);
    if (!nouveau) {
        if (QAnyStringView::equal(it->second.texte(), vue))
            return it->second;
        return vue.toString();  // another text with the same hash: read as it comes
    }
    it->second = vue.toString();
    const TexteCommun t = it->second;
    compter(c, c.connus.size());
    return t;
}

TexteCompact TextesPartages::compact(int colonne, std::string_view utf8)
{
    Colonne& c = colonnes_[static_cast<std::size_t>(colonne)];
    ++c.lus;
    const std::size_t h = std::hash<std::string_view>{}(utf8);
    const auto [it, nouveau] = c.connusCompacts.try_emplace(h);
    if (!nouveau)
        return it->second.utf8() == utf8 ? it->second : TexteCompact::depuisUtf8(utf8);
    it->second = TexteCompact::depuisUtf8(utf8);
    const TexteCompact t = it->second;
    compter(c, c.connusCompacts.size());
    return t;
}

void TextesPartages::compter(Colonne& c, std::size_t nbConnus)
{
    if (c.lus >= ESSAI && nbConnus * 2 > static_cast<std::size_t>(c.lus)) {
        c.abandon = true;
        c.connus = {};
        c.connusCompacts = {};
    }
}
