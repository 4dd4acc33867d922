#pragma once

#include "store/texte_commun.h"
#include "store/texte_compact.h"

#include <QString>

#include <array>
#include <cstddef>
#include <string_view>
#include <unordered_map>

// The texts many rows repeat (a day, an hour, a postcode, a town, a company,
// a description pasted again and again) are held once: every field with that
// text shares the one copy, as QString shares its text until a field is
// changed. A large diary holds a few hundred distinct days and hours for a
// hundred thousand appointments, and each copy of its own would cost more
// than the text itself. One table's load uses one, then lets it go (the
// shared copies stay with the records).
class TextesPartages {
public:
    // Whether this column's texts are still worth looking up: one whose
    // texts are mostly new (names, e-mails) is soon read as it comes.
    bool partage(int colonne) const
    {
        return colonne < static_cast<int>(colonnes_.size()) && !colonnes_[static_cast<std::size_t>(colonne)].abandon;
    }
    // The shared copy of a non-empty text.
    TexteCommun texte(int colonne, std::string_view utf8);
    // The same for a column kept in UTF-8 (store/texte_compact.h).
    TexteCompact compact(int colonne, std::string_view utf8);

private:
    // Known texts by the hash of their UTF-8: the map keeps no copy of the
    // bytes (a long text would be held twice while the table loads), and a
    // text whose hash is already taken by another is simply not shared.
    struct Colonne {
        std::unordered_map<std::size_t, TexteCommun> connus;
        std::unordered_map<std::size_t, TexteCompact> connusCompacts;
        int lus = 0;
        bool abandon = false;
    };
    // The known copy of this text in the column's map, or a new one.
    template <typename Texte>
    Texte partager(int colonne, std::unordered_map<std::size_t, Texte> Colonne::*connus, std::string_view utf8);
    std::array<Colonne, 16> colonnes_;
};
