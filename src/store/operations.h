#pragma once

// Changing and deleting records, without any window: the check, the
// record, the journal and the change signal, as store/ajouts.h does for
// adds. The panels and menus call these and then reset themselves.

struct Contact;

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
