#pragma once

// The contact entry and view panels.
void subVoirContact(int listIndex);
void subViderContact(bool panneauVoir);
// Opens the entry panel to add a contact (true) or change the selected one.
void subOuvrirContact(bool modification);
