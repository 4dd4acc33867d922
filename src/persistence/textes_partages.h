#pragma once

#include <QString>

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>

// The short texts many rows repeat (a day, an hour, a postcode, a town)
// are held once: every field with that text shares the one copy, as QString
// shares its text until a field is changed. A large diary holds a few
// hundred distinct days and hours for a hundred thousand appointments, and
// each copy of its own would cost more than the text itself. One table's
// load uses one, then lets it go (the shared copies stay with the records).
class TextesPartages {
public:
    // Bytes of UTF-8 of the longest text shared: a std::string holds that
    // without an allocation of its own.
    static constexpr std::size_t LONGUEUR_MAX = 15;
    // Whether this column's texts are still worth looking up: one whose
    // texts are mostly new (names, e-mails) is soon read as it comes.
    bool partage(int colonne) const
    {
        return colonne < static_cast<int>(colonnes_.size()) && !colonnes_[static_cast<std::size_t>(colonne)].abandon;
    }
    // The shared copy of a non-empty text of at most LONGUEUR_MAX bytes.
    QString texte(int colonne, std::string_view utf8);

private:
    struct Hachage {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    struct Colonne {
        std::unordered_map<std::string, QString, Hachage, std::equal_to<>> connus;
        int lus = 0;
        bool abandon = false;
    };
    std::array<Colonne, 16> colonnes_;
};
