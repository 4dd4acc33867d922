/*
 * Indexes the diary's live records by the UID the server knows them by. lire() walks every contact
 * and appointment once, grouping appointments under their object's UID with the series first. The
 * run keeps the index current by calling ajouter…() after each add and relire…() after changes or
 * deletes. Fingerprints are built from the current records, so an empty one means no record.
 */
#include "synchro/fiches_locales.h"

#include "exchange/echange.h"
#include "store/regles.h"
#include "store/state.h"
#include "synchro/empreintes.h"

#include <algorithm>

namespace synchro {

// "ABC#2" gives "ABC"; a UID with no "#", or one starting with it, is returned whole.
QString uidObjet(const QString& uidRendezvous)
{
    const qsizetype diese = uidRendezvous.indexOf(u'#');
    return diese > 0 ? uidRendezvous.left(diese) : uidRendezvous;
}

FichesLocales FichesLocales::lire()
{
    FichesLocales f;
    // A second contact with the same UID replaces the first in the index.
    pourChaqueContact([&](int k) { f.contacts_.insert(fctUidContact(k), k); });
    pourChaqueRendezvous([&](int k) { f.ajouterRendezvous(k); });
    return f;
}

void FichesLocales::ajouterRendezvous(int slot)
{
    const QString uid = fctUidRendezvous(slot);
    std::vector<int>& cases = rendezvous_[uidObjet(uid)];
    // When a series arrives after its occurrences, the rotation moves it from the end to the
    // front: [5, 7] plus series 3 gives [5, 7, 3], then [3, 5, 7].
    cases.push_back(slot);
    // The series first: it carries the object's rule.
    if (uid.indexOf(u'#') <= 0 && cases.size() > 1)
        std::rotate(cases.begin(), cases.end() - 1, cases.end());
}

void FichesLocales::ajouterContact(int slot)
{
    contacts_.insert(fctUidContact(slot), slot);
}

const std::vector<int>& FichesLocales::rendezvous(const QString& uid) const
{
    static const std::vector<int> aucun;
    const auto it = rendezvous_.constFind(uid);
    return it == rendezvous_.constEnd() ? aucun : *it;
}

QByteArray FichesLocales::empreinteRendezvous(const QString& uid) const
{
    std::vector<RendezvousLie> parties;
    for (const int k : rendezvous(uid)) {
        const int c = fctSlotContactLie(tabRendezvous[k]);
        parties.push_back({&tabRendezvous[k], fctUidRendezvous(k), c ? fctUidContact(c) : QString()});
    }
    return parties.empty() ? QByteArray() : synchro::empreinteRendezvous(std::move(parties));
}

QByteArray FichesLocales::empreinteContact(const QString& uid) const
{
    const int k = contact(uid);
    return k ? synchro::empreinteContact(tabContact[k]) : QByteArray();
}

void FichesLocales::relireRendezvous(const QString& uid)
{
    std::vector<int> vivants;
    for (const int k : rendezvous(uid))
        if (fctRendezvousVivant(k))
            vivants.push_back(k);
    // An object with no live record left is dropped, so uidsRendezvous() no longer lists it.
    if (vivants.empty())
        rendezvous_.remove(uid);
    else
        rendezvous_[uid] = vivants;
}

void FichesLocales::relireContact(const QString& uid)
{
    if (const int k = contact(uid); k && !fctContactVivant(k))
        contacts_.remove(uid);
}

} // namespace synchro
