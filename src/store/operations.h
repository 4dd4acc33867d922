#pragma once

// Deleting records, without any window: the check, the journal and the
// change signal, as store/ajouts.h does for adds. The panels and menus
// call these and then reset themselves.

// Deletes the live contact of this slot; its appointments lose their link.
// False (and nothing done) when the slot holds no live contact.
bool fctSupprimerContact(int slot);
// Deletes the live appointment of this slot; false when there is none.
bool fctSupprimerRendezvous(int slot);
