#pragma once

#include <QtGlobal>
#include <vector>

// One column of a change journal: slot numbers in the order they were noted.
// A column never refuses an entry: past 200 entries it keeps growing, so the
// save replays every change however long the session was.
struct ColonneJournal {
    std::vector<int> entrees;
    int nb() const { return static_cast<int>(entrees.size()); }
    bool operator==(const ColonneJournal&) const = default;
};

struct Journal {
    ColonneJournal ajoute;    // records created during the run
    ColonneJournal modifie;   // records changed during the run
    ColonneJournal supprime;  // loaded records deleted during the run
    bool operator==(const Journal&) const = default;
};

extern Journal journalContact;
extern Journal journalRendezvous;

void ajouterEntree(ColonneJournal& colonne, int slot);
// Removes the first occurrence of the slot; the last entry takes its row.
void retirerEntree(ColonneJournal& colonne, int slot);

// The bookkeeping of each record operation: marks, flags and journals.
// The adders return the new slot; the tables grow, so they always give one.
int noterAjoutContact();
void noterModificationContact(int slot);
void noterSuppressionContact(int slot);
int noterAjoutRendezvous();
void noterModificationRendezvous(int slot);
void noterSuppressionRendezvous(int slot);
