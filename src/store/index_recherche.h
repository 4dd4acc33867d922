#pragma once

#include <QtGlobal>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The folded texts of every record, by slot, so a search reads bytes
// already folded instead of folding the whole diary at each keystroke.
//
// It follows the tables record by record: a record added or changed is
// folded again (poser), a deleted one is dropped (retirer), and a table
// emptied or replaced is folded anew (reconstruire). Until the change
// signal names the records it touched, any change marks the index stale
// (perimer) and the next look-up rebuilds it; a table whose size differs
// from what was indexed (filled without the signal, as a read-only load
// does) is rebuilt too.

enum class TableIndexee { Contact, Rendezvous };

struct FicheIndexee {
    // The folded fields joined by '\x1f'; the main one comes first: a
    // contact's "nom prenom", an appointment's title.
    std::string texte;
    std::uint32_t finPrincipal = 0;  // bytes of the main field
    int slotContact = 0;             // an appointment's linked contact when indexed; 0 for none
    // An appointment's day (Julian day, 0 when unreadable) and starting hour
    // (-1 when unreadable), which order the results without reading the table.
    qint64 jour = 0;
    int heure = -1;
    bool presente = false;           // a live record
    bool listee = false;             // a contact the lists show (with a Nom and a Prenom)
};

struct Contact;
struct Rendezvous;

// A record's entry, as the index makes it.
FicheIndexee fctFicheContact(const Contact& c);
// The same from a contact's texts as UTF-8 (read straight from the
// database, without making each field a QString first).
struct TextesContact {
    std::string_view nom, prenom, societe, adresse1, adresse2, cp, ville, pays, telephone, telecopie, portable,
        email, note;
};
FicheIndexee fctFicheContact(const TextesContact& c);
// An appointment's entry; its description may be given as UTF-8 instead.
FicheIndexee fctFicheRendezvous(const Rendezvous& rv, int slotContact, std::string_view descriptionUtf8 = {});

class IndexRecherche {
public:
    void poser(TableIndexee table, int slot);
    void retirer(TableIndexee table, int slot);
    void reconstruire();
    // Entries made elsewhere for the tables as they stand (a read made for
    // a search alone); slots past the lists' ends get no entry.
    void remplacer(std::vector<FicheIndexee> contacts, std::vector<FicheIndexee> rendezvous);
    void perimer();

    // The entries, brought up to date first; index = slot, 0 unused.
    const std::vector<FicheIndexee>& contacts();
    const std::vector<FicheIndexee>& rendezvous();

    // How many full rebuilds ran: lets the tests tell an update from a rebuild.
    int reconstructions() const { return reconstructions_; }
    // Changes at every update, rebuild or staleness: what was found before
    // a different generation may no longer hold.
    std::uint64_t generation() const { return generation_; }

private:
    void aJour();
    std::vector<FicheIndexee>& fiches(TableIndexee table);

    std::vector<FicheIndexee> contacts_{1};
    std::vector<FicheIndexee> rendezvous_{1};
    bool perime_ = true;
    int reconstructions_ = 0;
    std::uint64_t generation_ = 0;
};

// The run's index: marked stale by every change the core signals and
// emptied with the program state.
IndexRecherche& indexRecherche();
