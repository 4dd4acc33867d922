#pragma once

// Changing and deleting records, without any window: the check, the
// record, the journal and the change signal, as store/ajouts.h does for
// adds. The panels and menus call these and then reset themselves.

#include "store/ajouts.h"

struct Contact;
struct Rendezvous;

// Gives the live contact of this slot these values (its key and bookkeeping
// stay). Société and Note are cut by their rules only when they differ from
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
