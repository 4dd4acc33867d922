#include "store/journal.h"

#include "store/regles.h"
#include "store/state.h"

#include <algorithm>

Journal journalContact;
Journal journalRendezvous;

void ajouterEntree(ColonneJournal& colonne, int slot)
{
    colonne.entrees.push_back(slot);
}

void retirerEntree(ColonneJournal& colonne, int slot)
{
    auto& e = colonne.entrees;
    auto it = std::find(e.begin(), e.end(), slot);
    if (it == e.end())
        return;
    *it = e.back();
    e.pop_back();
}

namespace {

// Forgetting a record that never reached the database: it must leave no
// trace in the journal, so the save neither inserts nor rewrites it.
template <typename Record>
void oublierNouveau(Record& r, Journal& journal, int slot)
{
    r.estNouveau = false;
    if (r.estModifie)
        retirerEntree(journal.modifie, slot);
    r.estModifie = false;
    retirerEntree(journal.ajoute, slot);
}

template <typename Record>
void noterSuppression(Record& r, Journal& journal, int slot)
{
    if (!r.estNouveau)
        ajouterEntree(journal.supprime, slot);
    else
        oublierNouveau(r, journal, slot);
}

} // namespace

int noterAjoutContact()
{
    ++dernierContact;
    ajouterEntree(journalContact.ajoute, dernierContact);
    tabContact[dernierContact].estNouveau = true;
    return dernierContact;
}

void noterModificationContact(int slot)
{
    tabContact[slot].estModifie = true;
    ajouterEntree(journalContact.modifie, slot);
}

void noterSuppressionContact(int slot)
{
    Contact& c = tabContact[slot];
    c.estSupprime = true;
    // The contact's appointments lose their link in memory only; their
    // stored rows keep the old identifier, which is never given again.
    for (int k = 1; k <= dernierRendezvous; ++k) {
        Rendezvous& rv = tabRendezvous[k];
        if (!rv.estSupprime && fctLieAuContact(rv, slot)) {
            rv.Id_contact = 0;
            rv.slotContactAjoute = 0;
            rv.estModifie = true;
        }
    }
    noterSuppression(c, journalContact, slot);
}

int noterAjoutRendezvous()
{
    ++dernierRendezvous;
    ajouterEntree(journalRendezvous.ajoute, dernierRendezvous);
    tabRendezvous[dernierRendezvous].estNouveau = true;
    return dernierRendezvous;
}

void noterModificationRendezvous(int slot)
{
    Rendezvous& rv = tabRendezvous[slot];
    if (rv.estSupprime || rv.estNouveau)
        return;  // an added record's insert already writes its latest values
    ajouterEntree(journalRendezvous.modifie, slot);
    rv.estModifie = true;
}

void noterSuppressionRendezvous(int slot)
{
    Rendezvous& rv = tabRendezvous[slot];
    rv.estSupprime = true;
    noterSuppression(rv, journalRendezvous, slot);
}
