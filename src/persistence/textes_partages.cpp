#include "persistence/textes_partages.h"

namespace {

// After this many texts of a column, it is given up when more than half of
// them were new.
constexpr int ESSAI = 512;

} // namespace

QString TextesPartages::texte(int colonne, std::string_view utf8)
{
    Colonne& c = colonnes_[static_cast<std::size_t>(colonne)];
    ++c.lus;
    if (const auto it = c.connus.find(utf8); it != c.connus.end())
        return it->second;
    QString t = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    c.connus.emplace(std::string(utf8), t);
    if (c.lus >= ESSAI && c.connus.size() * 2 > static_cast<std::size_t>(c.lus)) {
        c.abandon = true;
        c.connus = {};
    }
    return t;
}
