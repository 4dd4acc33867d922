#pragma once

#include <QDate>
#include <QString>
#include <QStringView>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Finding contacts and appointments by what the user types. Accents and
// case are ignored and every word typed must be found (in any order, each
// word anywhere inside a word): a contact by any of its fields, an
// appointment by its title, its description or the name of the contact it
// is linked to. The best matches come first: a word found in the name or
// the title beats one found elsewhere, a word's start beats its middle.
// Then contacts by name, then the appointments to come (soonest first),
// then the past ones (latest first).

enum class GenreTrouvaille { Contact, Rendezvous };

struct Trouvaille {
    GenreTrouvaille genre = GenreTrouvaille::Contact;
    int slot = 0;
    // For an appointment, the day found: the one it is on. A repeating
    // appointment would be found once, on its next day from today (else
    // its last), which is why the day travels with the slot.
    QDate date;
    int score = 0;
    bool operator==(const Trouvaille&) const = default;
};

// The matches of texte, best first; at most limite of them (0: all), and
// how many there are in all in *total when given. aujourdhui splits the
// appointments to come from the past ones.
std::vector<Trouvaille> fctRechercher(QStringView texte, const QDate& aujourdhui, std::size_t limite = 0,
                                      std::size_t* total = nullptr);

// A search typed letter by letter: when the new text only adds letters or
// words to the last one, only the records that matched the last one are
// weighed again, not the whole diary. Any change of the index starts over.
class RechercheProgressive {
public:
    std::vector<Trouvaille> chercher(QStringView texte, const QDate& aujourdhui, std::size_t limite = 0,
                                     std::size_t* total = nullptr);

private:
    std::vector<std::string> termes_;
    std::vector<int> contacts_;    // the slots that matched termes_
    std::vector<int> rendezvous_;
    std::uint64_t generation_ = 0;
};

// The line a match is written as: "Contact : Nom Prénom" or
// "Rendez-vous : JJ/MM/AAAA HH h : Titre".
QString fctLigneTrouvaille(const Trouvaille& t);
