// The contact entry panel, the contact view panel and the list's menus.
#include "editing/panneaux_contact.h"

#include "editing/operations_contact.h"
#include "widgets/fenetres.h"
#include "widgets/liste_triee.h"
#include "widgets/saisie.h"
#include "platform/services.h"
#include "store/state.h"
#include "ui/etat_fenetre.h"
#include "ui/frm_menu.h"
#include "ui/frm_principal.h"
#include "agenda/navigation.h"
#include "store/regles.h"
#include "ui/navigation.h"

#include <algorithm>

// With panneauVoir true, empties the view panel's labels and its note box and returns before
// touching the entry panel; with false, empties the entry panel's boxes only.
void subViderContact(bool panneauVoir)
{
    FrmPrincipal& f = *frmPrincipal;
    if (panneauVoir) {
        for (int i = 0; i <= 8; ++i)
            f.lblFContact_Text[i]->clear();
        f.txtFContactVoir_Text->setTexte(QString());
        return;
    }
    // Thirteen boxes, one per field of CHAMPS_PANNEAU_CONTACT, in the same order.
    for (int i = 0; i <= 12; ++i)
        f.txtFContact_Text[i]->setTexte(QString());
}

void subVoirContact(int slot)
{
    FrmPrincipal& f = *frmPrincipal;
    // Emptied first, so a slot that fctContactVivant rejects leaves a blank panel rather than the
    // previous contact.
    subViderContact(true);
    if (!fctContactVivant(slot))
        return;
    const Contact& c = tabContact[slot];
    auto& l = f.lblFContact_Text;
    if (!c.Societe.isEmpty()) {
        l[0]->setText(QStringLiteral("Société : ") + c.Societe);
        l[1]->setText(fctTexteNom(slot));
    } else {
        l[0]->setText(fctTexteNom(slot));
    }
    l[2]->setText(c.Adresse1);
    l[3]->setText(c.Adresse2);
    // Postcode and city share one line, joined by a space.
    l[4]->setText(c.CP + QLatin1Char(' ') + c.Ville);
    l[5]->setText(c.Pays);
    l[6]->setText(c.Telephone);
    l[7]->setText(c.Telecopie);
    l[8]->setText(c.Portable);
    l[9]->setText(c.Email);
    f.txtFContactVoir_Text->setTexte(c.Note);
}

void subOuvrirContact(bool modification)
{
    FrmPrincipal& f = *frmPrincipal;
    subOuvrirPanneau(f.pctMenuAMContact);
    modeModifContact = modification;
    // Set to the selected contact only when changing and when that contact is still alive; adding,
    // or a dead selection, gives 0.
    contactEnModification = modification && fctContactVivant(navigation().contact()) ? navigation().contact() : 0;
    if (modification)
        subModifierContact(contactEnModification, false);
    // Picture 1 titles the change panel, picture 0 the add panel.
    f.imgFContact_Titre->setPicture(f.imgResPctContact[modification ? 1 : 0]);
}

void imgFAM_Bvalider_Click()
{
    const QString nom = frmPrincipal->txtFContact_Text[1]->texte();
    const QString prenom = frmPrincipal->txtFContact_Text[2]->texte();
    // Boxes 1 and 2 hold the surname and first name (CHAMPS_PANNEAU_CONTACT order); either one
    // empty shows the message and leaves the panel open.
    if (nom.isEmpty() || prenom.isEmpty()) {
        platform::messageBox(MSG_FORMULAIRE, platform::Boutons::OK, platform::Icone::Critique, TITRE_ATTENTION);
        return;
    }
    if (modeModifContact && fctContactVivant(contactEnModification)) {
        subModifierContact(contactEnModification, true);
        modeModifContact = false;
        contactEnModification = 0;
    } else {
        // A contact deleted (from a menu) while its panel was open: what was
        // typed becomes a contact of its own instead of being dropped.
        modeModifContact = false;
        contactEnModification = 0;
        // When the add is refused because the contact exists, the message shows, but the panel is
        // still emptied and closed below.
        if (subAjouterContact() == RefusAjout::ContactExiste)
            platform::messageBox(MSG_CONTACT_EXISTE, platform::Boutons::OK, platform::Icone::Critique,
                                 TITRE_ATTENTION);
    }
    subViderContact(false);
    subFermerPanneaux();
}

void imgFAM_BAnnuler_Click()
{
    // contactEnModification is left as is; subOuvrirContact sets it again at the next opening.
    modeModifContact = false;
    subViderContact(false);
    subFermerPanneaux();
}

void imgFCVoir_Bvalider_Click()
{
    subViderContact(true);
    subFermerPanneaux();
}

void lstFContact_MouseDown(Qt::MouseButton bouton)
{
    if (bouton != Qt::RightButton)
        return;
    const FrmPrincipal& f = *frmPrincipal;
    const int index = std::max(f.lstFContact->listIndex(), 0);
    // The contact menu opens when a contact is selected, the short menu only when the list is
    // empty; otherwise a right click does nothing.
    if (navigation().contact() != 0)
        platform::fenetres().afficherMenu(frmMenu->rubMenu3, f.mapToGlobal(QPoint(100, 115 + 15 * index)));
    else if (nbContacts == 0)
        platform::fenetres().afficherMenu(frmMenu->rubMenu3b, f.mapToGlobal(QPoint(100, 115)));
}
