// The action bar under the agenda and under the contacts list, and the
// wiring of the entry panels' buttons.
#include "editing/barre_actions.h"
#include "editing/commandes.h"
#include "editing/aller_a.h"
#include "agenda/vue.h"
#include "editing/operations_contact.h"
#include "editing/operations_rv.h"
#include "editing/panneaux_contact.h"
#include "editing/panneaux_rv.h"
#include "widgets/liste_triee.h"
#include "widgets/saisie.h"
#include "platform/services.h"
#include "ui/etat_fenetre.h"
#include "ui/navigation.h"
#include "ui/frm_principal.h"
#include "ui/numeros.h"
#include "agenda/navigation.h"

bool fctConfirmerSuppressionRV()
{
    return platform::messageBox(QStringLiteral("Voulez-vous vraiment supprimer le rendez-vous ?"),
                                platform::Boutons::OuiNon, platform::Icone::Aucune,
                                QStringLiteral("Suppression d'un rendez-vous ?"))
           == platform::Reponse::Oui;
}

bool fctConfirmerSuppressionContact()
{
    return platform::messageBox(QStringLiteral("Voulez-vous vraiment supprimer le contact ?"),
                                platform::Boutons::OuiNon, platform::Icone::Aucune,
                                QStringLiteral("Suppression d'un contact ?"))
           == platform::Reponse::Oui;
}

bool subConfirmerSupprimerContact(int listIndex)
{
    if (listIndex < 0)
        return false;
    panneauOuvert = false;
    if (!fctConfirmerSuppressionContact())
        return false;
    subSupprimerContact(listIndex);
    return true;
}

void FrmPrincipal::imgBAction_Click(int index)
{
    if (const Commande* commande = commandeDuBouton(index)) {
        declencher(*commande);
        return;
    }
    ajouterRVALHeure();
}

void FrmPrincipal::connecterSaisie()
{
    for (int i = 0; i < 8; ++i)
        connect(imgBAction[i], &Controle::click, this, [this, i] { imgBAction_Click(i); });
    connect(imgFAM_Bvalider, &Controle::click, this, &FrmPrincipal::imgFAM_Bvalider_Click);
    connect(imgFAM_BAnnuler, &Controle::click, this, &FrmPrincipal::imgFAM_BAnnuler_Click);
    connect(imgFCVoir_Bvalider, &Controle::click, this, &FrmPrincipal::imgFCVoir_Bvalider_Click);
    connect(imgFAjout_Bajouter, &Controle::click, this, &FrmPrincipal::imgFAjout_Bajouter_Click);
    connect(imgFAjout_BAnnuler, &Controle::click, this, &FrmPrincipal::imgFAjout_BAnnuler_Click);
    connect(imgFModif_Bvalider, &Controle::click, this, &FrmPrincipal::imgFModif_Bvalider_Click);
    connect(imgFModif_BAnnuler, &Controle::click, this, &FrmPrincipal::imgFModif_BAnnuler_Click);
    connect(imgFVoir_Bvalider, &Controle::click, this, &FrmPrincipal::imgFVoir_Bvalider_Click);
    connect(lstFContact, &ListeTriee::mouseDown, this, &FrmPrincipal::lstFContact_MouseDown);
    connect(dtpFAjout_Heure1, &QTimeEdit::timeChanged, this,
            [this] { dtpHeure1_Change(dtpFAjout_Heure1, dtpFAjout_Heure2); });
    connect(dtpFModif_Heure1, &QTimeEdit::timeChanged, this,
            [this] { dtpHeure1_Change(dtpFModif_Heure1, dtpFModif_Heure2); });

    // Hover looks: a button and its partner in the same panel.
    const struct { Controle* bouton; Banque* banque; Controle* partenaire; Banque* banquePartenaire; } paires[] = {
        {imgFAjout_Bajouter, &imgResBAjouter, imgFAjout_BAnnuler, &imgResBAnnuler},
        {imgFAjout_BAnnuler, &imgResBAnnuler, imgFAjout_Bajouter, &imgResBAjouter},
        {imgFModif_Bvalider, &imgResBValider, imgFModif_BAnnuler, &imgResBAnnuler},
        {imgFModif_BAnnuler, &imgResBAnnuler, imgFModif_Bvalider, &imgResBValider},
        {imgFAM_Bvalider, &imgResBValider, imgFAM_BAnnuler, &imgResBAnnuler},
        {imgFAM_BAnnuler, &imgResBAnnuler, imgFAM_Bvalider, &imgResBValider},
        {imgFVoir_Bvalider, &imgResBValider, nullptr, nullptr},
        {imgFCVoir_Bvalider, &imgResBValider, nullptr, nullptr},
    };
    for (const auto& p : paires)
        connect(p.bouton, &Controle::mouseMove, this, [this, p] {
            survolBouton(p.bouton, (*p.banque)[1], p.partenaire,
                         p.banquePartenaire ? (*p.banquePartenaire)[0] : QPixmap());
        });
}
