#pragma once

// The action bar's commands, and the delete questions it shares with the menus.

bool fctConfirmerSuppressionRV();
bool fctConfirmerSuppressionContact();

// "Confirm and delete", once for every way of asking: the question, then
// the delete on Oui. Nothing for slot 0 or list index -1; true when deleted.
bool subConfirmerSupprimerRV(int slot);
bool subConfirmerSupprimerContact(int listIndex);
