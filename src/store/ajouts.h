#pragma once

#include "store/horaire.h"
#include "store/records.h"
#include "store/regles.h"

// Adding records, without any window: the checks, the slot, the journal and
// the change signal. The panels and the import both go through these, so a
// record gets the same treatment whichever way it arrives.

enum class RefusAjout {
    Aucun,
    FormulaireIncomplet,  // a contact without Nom or Prenom, an appointment without Titre
    ContactExiste,        // a live contact already has this Nom and Prenom
    Introuvable,          // a change asked for a slot that never held a record
};

struct ResultatAjout {
    int slot = 0;  // the new record's slot; 0 when refused
    RefusAjout refus = RefusAjout::Aucun;
    bool reussi() const { return refus == RefusAjout::Aucun; }
};

// Société is cut by the title rule and Note by the description rule, as the
// panel does. The record's bookkeeping fields are ignored.
ResultatAjout fctAjouterContact(const Contact& contact);
// The same for a caller that has already made sure no live contact has this
// Nom and Prenom (an import checks its many cards against a set of names,
// where a search per card would grow with the square of their number).
ResultatAjout fctAjouterContactVerifie(const Contact& contact);
// Titre and Description are cut by their rules; the day index follows. The
// link to a contact may be given as its slot (see fctPoserLien). With an
// Horaire, it repeats, lasts all day or covers several days as that says.
ResultatAjout fctAjouterRendezvous(const Rendezvous& rendezvous, const Horaire* horaire = nullptr);
