// The appointment panels: add, modify and view.
#include "editing/panneaux_rv.h"

#include "store/textes.h"
#include "agenda/vue.h"
#include "editing/operations_contact.h"
#include "editing/operations_rv.h"
#include "widgets/calendrier_mois.h"
#include "widgets/saisie.h"
#include "platform/services.h"
#include "store/horaires.h"
#include "store/regles.h"
#include "store/repetition.h"
#include "store/state.h"
#include "ui/etat_fenetre.h"
#include "ui/navigation.h"
#include "ui/frm_principal.h"
#include "agenda/navigation.h"

namespace {

void remplirListes(ListeLigne* contacts, ListeLigne* priorites, bool choisirPremier)
{
    // Empties all four lists of both panels first, so reopening a panel never doubles its items.
    subViderListesRV();
    contacts->ajouter(TEXTE_AUCUN_CONTACT);
    for (const char* p : {"Faible", "Moyenne", "Haute"})
        priorites->ajouter(QString::fromLatin1(p));
    // Each listed contact carries its slot k as data; only contacts that fctContactListe accepts
    // appear, after "Aucun contact" at position 0.
    pourChaqueContact([&](int k) {
        if (fctContactListe(tabContact[k]))
            contacts->ajouter(fctTexteNom(k), k);
    });
    // The add panel starts on the first items; the change panel leaves them for subModifierRV to
    // set from the record.
    if (choisirPremier) {
        contacts->setListIndex(0);
        priorites->setListIndex(0);
    }
}

void vider(SelecteurHeure* debut, SelecteurHeure* fin, ListeLigne* priorite, ZoneTexte* titre,
           ZoneTexte* description, ListeLigne* repeter, SelecteurDateFacultative* jusquau)
{
    // An empty rule, with the default times and priority, resets the panel; its date and contact
    // are left as they were.
    subMontrerRepetition(repeter, jusquau, {});
    debut->setTexte(QStringLiteral("08:00:00"));
    fin->setTexte(QStringLiteral("09:00:00"));
    priorite->setListIndex(0);
    titre->setTexte(QString());
    description->setTexte(QString());
}

bool panneauValide(ZoneTexte* titre)
{
    // Only the title is checked; callers return on false, so the panel stays open with what was
    // typed.
    if (!titre->texte().isEmpty())
        return true;
    platform::messageBox(MSG_FORMULAIRE, platform::Boutons::OK, platform::Icone::Critique, TITRE_ATTENTION);
    return false;
}

// The end picker's hour follows the start; past 23 it stops at 23:59.
void suivreDebut(SelecteurHeure* fin, int heure)
{
    // A start of 23 cannot end an hour later, so the end stops at 23:59; a start of 14 gives an
    // end hour of 15.
    if (heure >= 23) {
        fin->setTime(QTime(23, 59));
        return;
    }
    fin->setHeure(heure + 1);
}

} // namespace

void subMontrerRepetition(ListeLigne* repeter, SelecteurDateFacultative* jusquau, const RegleSimple& regle)
{
    // The enum value of each choice is its position in the list, so this is the index at which
    // "Personnalisé" sits when present.
    const int personnalisee = static_cast<int>(Repetition::Personnalisee);
    // "Personnalisé" is there only while it stands for the record's own rule.
    if (repeter->nombre() > personnalisee)
        repeter->removeItem(personnalisee);
    if (regle.repetition == Repetition::Personnalisee)
        repeter->ajouter(fctTextesRepetition()[personnalisee], personnalisee);
    repeter->setListIndex(static_cast<int>(regle.repetition));
    jusquau->setDateChoisie(regle.jusquau);
    // An end date means nothing for an appointment that does not repeat.
    jusquau->setEnabled(regle.repetition != Repetition::Jamais);
}

void subViderListesRV()
{
    FrmPrincipal& f = *frmPrincipal;
    for (ListeLigne* l : {f.lstFAjout_ContactRV, f.lstFModif_ContactRV, f.lstFAjout_PrioriteRV,
                          f.lstFModif_PrioriteRV})
        l->vider();
}

void subPreparerAjoutRV()
{
    remplirListes(frmPrincipal->lstFAjout_ContactRV, frmPrincipal->lstFAjout_PrioriteRV, true);
}

void subPreparerModifRV()
{
    remplirListes(frmPrincipal->lstFModif_ContactRV, frmPrincipal->lstFModif_PrioriteRV, false);
}

void subVoirRV(int slot)
{
    FrmPrincipal& f = *frmPrincipal;
    const Rendezvous& rv = tabRendezvous[slot];
    // The day of the occurrence the user is on, so a repeating appointment shows that day rather
    // than its first.
    f.lblFVoir_Date->setText(fctDateTexte(fctJourOccurrence(slot)));
    f.lblFVoir_Repetition->setText(fctTexteRepetition(horaireDe(slot)));
    // The end may be left empty: then nothing shows, not a lone ":00".
    const auto heure = [](const QString& h) { return h.trimmed().isEmpty() ? QString() : h + QStringLiteral(":00"); };
    f.lblFVoir_Heure1->setText(heure(rv.Heure_debut));
    f.lblFVoir_Heure2->setText(heure(rv.Heure_fin));
    // Any value other than 1 or 2, out of range ones included, shows as "Faible".
    f.lblFVoir_Priorite->setText(rv.Priorite == 1   ? QStringLiteral("Moyenne")
                                 : rv.Priorite == 2 ? QStringLiteral("Haute")
                                                    : QStringLiteral("Faible"));
    f.lblFVoir_Titre->setText(rv.Titre);
    f.txtFVoir_Description->setReadOnly(true);
    f.txtFVoir_Description->setTexte(rv.Description);
    // No contact at all shows "Aucun Contact"; a link that fctSlotContactLie no longer resolves
    // (0) shows that the contact is gone.
    if (rv.Id_contact == 0 && rv.slotContactAjoute == 0) {
        f.lblFVoir_Contact->setText(QStringLiteral("Aucun Contact"));
        return;
    }
    const int lie = fctSlotContactLie(rv);
    f.lblFVoir_Contact->setText(lie != 0 ? QStringLiteral("avec ") + fctTexteNom(lie)
                                         : QStringLiteral("Le contact n'existe plus !"));
}

void subViderVoirRV()
{
    FrmPrincipal& f = *frmPrincipal;
    for (Controle* l : {f.lblFVoir_Date, f.lblFVoir_Repetition, f.lblFVoir_Heure1, f.lblFVoir_Heure2, f.lblFVoir_Priorite,
                        f.lblFVoir_Titre, f.lblFVoir_Contact})
        l->clear();
    f.txtFVoir_Description->setTexte(QString());
}

void subViderAjoutRV()
{
    FrmPrincipal& f = *frmPrincipal;
    vider(f.dtpFAjout_Heure1, f.dtpFAjout_Heure2, f.lstFAjout_PrioriteRV, f.txtFAjout_Titre,
          f.txtFAjout_Desciption, f.lstFAjout_Repeter, f.dtpFAjout_Jusquau);
}

void subViderModifRV()
{
    FrmPrincipal& f = *frmPrincipal;
    vider(f.dtpFModif_Heure1, f.dtpFModif_Heure2, f.lstFModif_PrioriteRV, f.txtFModif_Titre,
          f.txtFModif_Desciption, f.lstFModif_Repeter, f.dtpFModif_Jusquau);
}

void subOuvrirAjoutRVPanneau()
{
    FrmPrincipal& f = *frmPrincipal;
    subOuvrirPanneau(f.pctMenuAjoutRV);
    // The lists are filled before the times are set; the date is the selected day.
    subPreparerAjoutRV();
    f.dtpFAjout_Date->setTexte(fctDateTexte(jourSelectionne()));
    f.dtpFAjout_Heure1->setTexte(fctHeureEntiere(navigation().heure()));
    // The end is one hour after the selected hour (9 gives 10), or 23:59 from 23, the same rule as
    // suivreDebut.
    if (navigation().heure() + 1 <= 23)
        f.dtpFAjout_Heure2->setTexte(fctHeureEntiere(navigation().heure() + 1));
    else
        f.dtpFAjout_Heure2->setTime(QTime(23, 59));
}

void imgFAjout_Bajouter_Click()
{
    if (!panneauValide(frmPrincipal->txtFAjout_Titre))
        return;
    // subAjouterRV returns nothing, so the panel closes once the title has passed.
    subAjouterRV();
    subFermerPanneaux();
}

void imgFModif_Bvalider_Click()
{
    if (!panneauValide(frmPrincipal->txtFModif_Titre))
        return;
    // Closes only when subModifierRV reports true; false means the question about a repeating
    // appointment was cancelled.
    if (!subModifierRV(true, rvEnModification))
        return;  // the question of a repeating one was cancelled: the panel stays
    subFermerPanneaux();
}

void imgFAjout_BAnnuler_Click()
{
    subViderAjoutRV();
    subFermerPanneaux();
}

void imgFModif_BAnnuler_Click()
{
    subViderModifRV();
    subFermerPanneaux();
}

void imgFVoir_Bvalider_Click()
{
    subViderVoirRV();
    subFermerPanneaux();
}

// Shared by both panels: each passes its own start and end pickers.
void dtpHeure1_Change(SelecteurHeure* debut, SelecteurHeure* fin)
{
    suivreDebut(fin, debut->heure());
}
