#pragma once

#include <QString>
#include <QStringView>

#include <string>
#include <string_view>
#include <vector>

// Texts folded for search: accents and case dropped, ligatures spelled out
// ("Œuvre" gives "oeuvre", "Élève" gives "eleve"), typographic apostrophes
// and non-breaking spaces made plain, as UTF-8 bytes. A typed "eleve" then
// finds what was written "Élève", and matching is a plain byte search.

// Appends the folded form of texte to sortie.
void plierDans(QStringView texte, std::string& sortie);
// The same from UTF-8 bytes, as the database holds them; an invalid
// sequence folds as the replacement character.
void plierDans(std::string_view utf8, std::string& sortie);
std::string fctPlier(QStringView texte);

// The words of a search text, each folded; spaces and control characters
// separate them, and an empty list means "nothing to look for".
std::vector<std::string> fctTermesRecherche(QStringView texte);
