/*
 * Answers record questions from the global tables tabContact and tabRendezvous, slots 1 through
 * dernierContact or dernierRendezvous. Slot 0 is never live, and 0 is returned for none.
 */
#include "store/regles.h"

#include "store/occurrences_agenda.h"

#include "store/textes.h"

#include <algorithm>

// The slot is not checked: callers pass one in range.
QString fctTexteNom(int slot)
{
    return tabContact[slot].Nom + QLatin1Char(' ') + tabContact[slot].Prenom;
}

bool fctContactVivant(int slot)
{
    return slot >= 1 && slot <= dernierContact && !tabContact[slot].estSupprime;
}

bool fctRendezvousVivant(int slot)
{
    return slot >= 1 && slot <= dernierRendezvous && !tabRendezvous[slot].estSupprime;
}

bool fctContactListe(const Contact& contact)
{
    return !contact.estSupprime && !contact.Nom.isEmpty() && !contact.Prenom.isEmpty();
}

int fctSlotContact(qint64 idContact)
{
    if (idContact == 0)
        return 0;
    for (int k = 1; k <= dernierContact; ++k)
        if (!tabContact[k].estSupprime && tabContact[k].Id_contact == idContact)
            return k;
    return 0;
}

// A link to a contact added in this run goes by slot and counts only while that contact is live;
// otherwise it goes by key.
int fctSlotContactLie(const Rendezvous& rv)
{
    if (rv.slotContactAjoute != 0)
        return fctContactVivant(rv.slotContactAjoute) ? rv.slotContactAjoute : 0;
    return fctSlotContact(rv.Id_contact);
}

// Liveness is not checked here; a key of 0 never matches.
bool fctLieAuContact(const Rendezvous& rv, int slotContact)
{
    if (rv.slotContactAjoute != 0)
        return rv.slotContactAjoute == slotContact;
    const qint64 id = tabContact[slotContact].Id_contact;
    return id != 0 && rv.Id_contact == id;
}

int fctContactExistant(const QString& nom, const QString& prenom)
{
    for (int k = 1; k <= dernierContact; ++k) {
        const Contact& c = tabContact[k];
        if (!c.estSupprime && c.Nom == nom && c.Prenom == prenom)
            return k;
    }
    return 0;
}

// Keeps one reading per slot in a static vector grown to at least the table's size. A slot never
// read holds a null text, which compares equal to an empty one; the null test forces its first
// reading.
QDate fctDateRendezvous(int slot)
{
    struct Lecture {
        QString texte;
        QDate date;
    };
    static std::vector<Lecture> lectures;
    if (static_cast<int>(lectures.size()) <= slot)
        lectures.resize(static_cast<std::size_t>(std::max(slot + 1, tabRendezvous.taille())));
    Lecture& l = lectures[slot];
    const QString& texte = tabRendezvous[slot].Date;
    // Equal texts share their data, so this comparison is usually one pointer test.
    if (l.texte != texte || l.texte.isNull()) {
        l.texte = texte;
        l.date = fctTexteDate(texte);
    }
    return l.date;
}

// Slots are taken in the order occurrencesDeLHeure returns them.
std::vector<int> fctRendezvousDeLHeure(const QDate& jour, int heure)
{
    std::vector<int> trouves;
    for (const Occurrence& o : occurrencesDeLHeure(jour, heure))
        trouves.push_back(o.slot);
    return trouves;
}
