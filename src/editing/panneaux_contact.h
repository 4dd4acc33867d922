#pragma once

#include "store/records.h"

#include <Qt>
#include <array>

// The contact's fields in the order of the entry panel's boxes
// (txtFContact_Text[0..12]): a field the panel shows is one line here.
inline constexpr std::array<TexteCompact Contact::*, 13> CHAMPS_PANNEAU_CONTACT = {
    &Contact::Societe, &Contact::Nom,       &Contact::Prenom,    &Contact::Adresse1, &Contact::Adresse2,
    &Contact::Ville,   &Contact::CP,        &Contact::Pays,      &Contact::Portable, &Contact::Telephone,
    &Contact::Telecopie, &Contact::Email,   &Contact::Note,
};

// The contact entry and view panels.
// The view panel shows the contact of this slot (emptied for none).
void subVoirContact(int slot);
void subViderContact(bool panneauVoir);
// Opens the entry panel to add a contact (false) or change the selected
// one (navigation().contact()).
void subOuvrirContact(bool modification);

// The contact panels' buttons and the list's right click.
void imgFAM_Bvalider_Click();
void imgFAM_BAnnuler_Click();
void imgFCVoir_Bvalider_Click();
void lstFContact_MouseDown(Qt::MouseButton bouton);
