/*
 * Matches records read from an import file against the live contacts and appointments by UID, and
 * updates a matched record's shown fields when the file's text differs. IndexUid is filled by
 * visiting every live slot of one table with its UID. Each reconcile function copies the stored
 * record, overwrites the fields that differ and passes the copy to the core modify operation only
 * when something changed. A refused modify also returns Identique, so callers count it as already
 * present.
 */
#include "exchange/import_uid.h"

#include "exchange/echange.h"
#include "store/operations.h"
#include "store/regles.h"
#include "store/state.h"
#include "store/textes.h"

#include <array>
#include <optional>

namespace {

// Whether the file's text says something else than the stored one.
bool differe(const QString& stocke, const QString& lu)
{
    // Outer spaces never count: "Dupont " and "Dupont" compare equal.
    const QString a = stocke.trimmed();
    const QString b = lu.trimmed();
    if (a == b)
        return false;
    // An empty name goes out as "-" (vCard needs one) and comes back so.
    return !(a.isEmpty() && b == QLatin1String("-"));
}

} // namespace

IndexUid IndexUid::contacts()
{
    IndexUid i;
    // QHash::insert replaces, so when two live slots share a UID the one visited last is kept.
    pourChaqueContact([&](int k) { i.ajouter(fctUidContact(k), k); });
    return i;
}

IndexUid IndexUid::rendezvous()
{
    IndexUid i;
    pourChaqueRendezvous([&](int k) { i.ajouter(fctUidRendezvous(k), k); });
    return i;
}

Rapprochement fctRapprocherContact(int slot, const Contact& lu)
{
    // Works on a copy; the table itself changes only through fctModifierContact.
    Contact v = tabContact[slot];
    const std::array champs{&Contact::Nom,     &Contact::Prenom,   &Contact::Adresse1, &Contact::Adresse2,
                            &Contact::CP,      &Contact::Ville,    &Contact::Pays,     &Contact::Telephone,
                            &Contact::Telecopie, &Contact::Societe, &Contact::Portable, &Contact::Email,
                            &Contact::Note};
    bool change = false;
    for (TexteCompact Contact::*champ : champs)
        if (differe(v.*champ, lu.*champ)) {
            v.*champ = lu.*champ;
            change = true;
        }
    // What the card keeps beside the shown fields (a birthday, a place,
    // other phones) is the file's too.
    const QString& gardees = lu.identite.Proprietes;
    // Kept properties are compared exactly, without differe's trimming or "-" rule.
    const bool autresGardees = gardees != v.identite.Proprietes;
    // Kept properties are passed only when they differ, otherwise null; a failed modify is
    // reported as Identique, not as an update.
    if ((!change && !autresGardees) || !fctModifierContact(slot, v, autresGardees ? &gardees : nullptr))
        return Rapprochement::Identique;
    return Rapprochement::MisAJour;
}

Rapprochement fctRapprocherRendezvous(int slot, const Rendezvous& lu)
{
    Rendezvous v = tabRendezvous[slot];
    bool change = false;
    const auto prendre = [&](auto Rendezvous::*champ) {
        if (differe(v.*champ, lu.*champ)) {
            v.*champ = lu.*champ;
            change = true;
        }
    };
    prendre(&Rendezvous::Date);
    prendre(&Rendezvous::Heure_debut);
    prendre(&Rendezvous::Heure_fin);
    prendre(&Rendezvous::Description);
    // Titles are compared as the panels cut them, but when they differ the file's full title is
    // stored.
    if (differe(fctCouperTitre(v.Titre.trimmed()), fctCouperTitre(lu.Titre.trimmed()))) {
        v.Titre = lu.Titre;
        change = true;
    }
    if (v.Priorite != lu.Priorite) {
        v.Priorite = lu.Priorite;
        change = true;
    }
    // The kept content and the way it repeats are the file's too.
    const QString& gardees = lu.identite.Proprietes;
    const bool autresGardees = gardees != v.identite.Proprietes;
    std::optional<Horaire> horaire;
    // The schedule text is parsed only when it differs from the stored one; an unset optional
    // sends null, leaving the repetition as it is.
    if (lu.identite.Horaire != v.identite.Horaire)
        horaire = fctLireTexteHoraire(lu.identite.Horaire);
    if ((!change && !autresGardees && !horaire)
        || !fctModifierRendezvous(slot, v, horaire ? &*horaire : nullptr, autresGardees ? &gardees : nullptr)
                .reussi())
        return Rapprochement::Identique;
    return Rapprochement::MisAJour;
}
