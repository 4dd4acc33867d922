#pragma once

// The action bar's commands, and the delete questions it shares with the menus.

// A click on the action bar's button index (ui/numeros.h): its command.
void imgBAction_Click(int index);

bool fctConfirmerSuppressionRV();
bool fctConfirmerSuppressionContact();

// "Confirm and delete", once for every way of asking: the question, then
// the delete on Oui. Nothing for a slot of no live contact; true when deleted. An
// appointment's is subConfirmerSupprimerRV (editing/operations_rv.h), which
// asks how far a repeating one goes.
bool subConfirmerSupprimerContact(int slot);
