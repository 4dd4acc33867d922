#pragma once

#include "store/ajouts.h"

#include <QString>

// Changes to the contact table, from the contact entry panel.

// The slot of the first live contact whose name text (Nom, space, Prenom)
// is exactly this text; 0 when none is.
int fctSlotContact(const QString& texteNom);
QString fctTexteNom(int slot);

// Adds the entry panel's contact through the core; says why when it is refused.
RefusAjout subAjouterContact();
void subModifierContact(int listIndex, bool save);
void subSupprimerContact(int listIndex);
void subEnregistrerContact(int slot, bool save);

inline const QString MSG_FORMULAIRE = QStringLiteral("Veuillez remplir correctement le formulaire !");
inline const QString MSG_CONTACT_EXISTE = QStringLiteral("Ce contact existe déjà !");
inline const QString TITRE_ATTENTION = QStringLiteral("Attention !");
