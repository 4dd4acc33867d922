#pragma once

#include "store/horaire.h"
#include "store/records.h"
#include "store/regles.h"

// The operations on records, without any window: the checks, the slot, the
// identity (a new record's UID, each change's time), the journal and the
// change signal. The panels, the menus and the import all go through these,
// so a record gets the same treatment whichever way it arrives.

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
// panel does. The record's bookkeeping fields are ignored; the UID and kept
// properties it brings (an import's) are kept, and a record without a UID
// gets a new one. Its change time is now.
ResultatAjout fctAjouterContact(const Contact& contact);
// The same for a caller that has already made sure no live contact has this
// Nom and Prenom (an import checks its many cards against a set of names,
// where a search per card would grow with the square of their number).
ResultatAjout fctAjouterContactVerifie(const Contact& contact);
// Titre and Description are cut by their rules; the day index follows. The
// link to a contact may be given as its slot (see fctPoserLien). With an
// Horaire, it repeats, lasts all day or covers several days as that says;
// without, as the Horaire text its identity brings says (none: once).
ResultatAjout fctAjouterRendezvous(const Rendezvous& rendezvous, const Horaire* horaire = nullptr);

// Changing and deleting records.

// Gives the live contact of this slot these values (its key, bookkeeping and
// identity stay; its change time becomes now). Société and Note are cut by their rules only when they differ from
// the stored text: a long text the user left as it was stays whole. False
// (and nothing done) when the slot holds no live contact.
bool fctModifierContact(int slot, const Contact& valeurs);

// Deletes the live contact of this slot; its appointments lose their link.
// False (and nothing done) when the slot holds no live contact.
bool fctSupprimerContact(int slot);
// Deletes the live appointment of this slot; false when there is none.
bool fctSupprimerRendezvous(int slot);

// The link to a contact a caller gives an appointment, in the form the
// tables keep it. slotContactAjoute may name any contact's slot: it becomes
// that contact's key, or stays its slot while the contact has none (added in
// this run). With slotContactAjoute 0, Id_contact is taken as given (0: no
// link). A slot that holds no live contact (deleted meanwhile, or
// LIEN_INCHANGE) leaves rv the link it holds.
void fctPoserLien(Rendezvous& rv, const Rendezvous& valeurs);
// For a caller that did not choose a contact: the link stays as it was.
inline constexpr int LIEN_INCHANGE = -1;

// Gives the appointment of this slot these values: Titre and Description cut
// by their rules, the link as fctPoserLien takes it, its key and marks kept,
// filed under its new day. An empty Titre is refused, as is a slot that never
// held an appointment. One deleted meanwhile (from a menu, while its panel
// was open) is not brought back: what the user validated becomes a new
// appointment, whose slot the result gives. With an Horaire, the
// appointment takes it (an empty one: it no longer repeats); without, it
// keeps its own.
ResultatAjout fctModifierRendezvous(int slot, const Rendezvous& valeurs, const Horaire* horaire = nullptr);

// The content lines a record's server copy brings that no field shows (see
// Identite::Proprietes) replace the ones it kept: the next copy sent to the
// server carries them back. False when the slot holds no live record.
bool fctPoserProprietesContact(int slot, const QString& proprietes);
bool fctPoserProprietesRendezvous(int slot, const QString& proprietes);
