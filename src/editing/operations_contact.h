#pragma once

#include "store/operations.h"

#include <QString>

struct Rendezvous;

// Changes to the contact table, from the contact entry panel.

// The slot of the live contact a line of the contacts list stands for; 0
// when the line stands for none.
int fctSlotLigne(int listIndex);


// Adds the entry panel's contact through the core; says why when it is refused.
RefusAjout subAjouterContact();
// Loads (save false) or stores (save true) the contact of that slot.
void subModifierContact(int slot, bool save);
// Deletes the contact of this slot; nothing for one not in the diary.
void subSupprimerContact(int slot);
void subEnregistrerContact(int slot, bool save);

inline const QString MSG_FORMULAIRE = QStringLiteral("Veuillez remplir correctement le formulaire !");
inline const QString MSG_CONTACT_EXISTE = QStringLiteral("Ce contact existe déjà !");
inline const QString TITRE_ATTENTION = QStringLiteral("Attention !");
