#include "editing/operations_rv.h"

#include "store/textes.h"
#include "agenda/jour_selectionne.h"
#include "agenda/vue.h"
#include "editing/operations_contact.h"
#include "editing/barre_actions.h"
#include "editing/panneaux_rv.h"
#include "platform/services.h"
#include "widgets/saisie.h"
#include "store/operations.h"
#include "store/operations.h"
#include "store/horaires.h"
#include "store/occurrences_agenda.h"
#include "store/series.h"
#include "store/regles.h"
#include "store/repetition.h"
#include "store/state.h"
#include "ui/etat_fenetre.h"
#include "ui/navigation.h"
#include "ui/frm_principal.h"

#include <optional>

namespace {

struct ControlesRV {
    SelecteurDate* date;
    ListeLigne* repeter;
    SelecteurDateFacultative* jusquau;
    SelecteurHeure* debut;
    SelecteurHeure* fin;
    ListeLigne* priorite;
    ZoneTexte* titre;
    ZoneTexte* description;
    ListeLigne* contact;
};

ControlesRV ajout()
{
    FrmPrincipal& f = *frmPrincipal;
    return {f.dtpFAjout_Date, f.lstFAjout_Repeter, f.dtpFAjout_Jusquau, f.dtpFAjout_Heure1, f.dtpFAjout_Heure2, f.lstFAjout_PrioriteRV,
            f.txtFAjout_Titre, f.txtFAjout_Desciption, f.lstFAjout_ContactRV};
}

ControlesRV modif()
{
    FrmPrincipal& f = *frmPrincipal;
    return {f.dtpFModif_Date, f.lstFModif_Repeter, f.dtpFModif_Jusquau, f.dtpFModif_Heure1, f.dtpFModif_Heure2, f.lstFModif_PrioriteRV,
            f.txtFModif_Titre, f.txtFModif_Desciption, f.lstFModif_ContactRV};
}

QString heureCourte(const SelecteurHeure* s)
{
    const QString t = s->texte();
    return fctChamp(t, 1, QStringLiteral(":")) + QLatin1Char(':') + fctChamp(t, 2, QStringLiteral(":"));
}

// The values the user validated, as a plain record for the core. The panel
// shows the title and description as they will be kept.
Rendezvous lirePanneau(const ControlesRV& p)
{
    Rendezvous rv;
    rv.Date = p.date->texte();
    rv.Heure_debut = heureCourte(p.debut);
    rv.Heure_fin = heureCourte(p.fin);
    rv.Priorite = static_cast<qint16>(p.priorite->listIndex());
    p.titre->setTexte(fctCouperTitre(p.titre->texte()));
    rv.Titre = p.titre->texte();
    p.description->setTexte(fctCouperDescription(p.description->texte()));
    rv.Description = p.description->texte();
    // Each item of the list carries its contact's slot, so two contacts of
    // the same name are told apart; the core turns it into the link.
    const int index = p.contact->listIndex();
    rv.slotContactAjoute = index < 0 ? LIEN_INCHANGE : p.contact->donnee(index);
    return rv;
}

// How the appointment repeats, as the panel's "Répéter" and "Jusqu'au" say,
// from what it had.
Horaire lireRepetition(const ControlesRV& p, const Horaire* avant)
{
    const int index = p.repeter->listIndex();
    const RegleSimple choix{static_cast<Repetition>(index < 0 ? 0 : p.repeter->donnee(index)),
                            p.jusquau->dateChoisie()};
    return fctHoraireChoisi(avant, choix);
}

} // namespace

void subAjouterRV()
{
    const ControlesRV p = ajout();
    const Horaire horaire = lireRepetition(p, nullptr);
    if (!fctAjouterRendezvous(lirePanneau(p), &horaire).reussi())
        return;  // an empty title: the panel refused it before, with its message
    subViderAjoutRV();
    subInitAgenda();
}

namespace {

// How far a change or a delete of a repeating appointment goes; none when
// the user cancelled.
std::optional<PorteeOccurrence> demanderPortee(const QString& titre)
{
    switch (platform::messageBox(QStringLiteral("Ce rendez-vous se répète."), platform::Boutons::Repetition,
                                 platform::Icone::Aucune, titre)) {
    case platform::Reponse::Seulement:
        return PorteeOccurrence::Seulement;
    case platform::Reponse::Suivants:
        return PorteeOccurrence::Suivants;
    case platform::Reponse::Serie:
        return PorteeOccurrence::Serie;
    default:
        return std::nullopt;
    }
}

} // namespace

QDate fctJourOccurrence(int slot)
{
    // The occurrence the user chose, when this is the selected appointment.
    const Selection choisie = navigation().selection();
    if (choisie.slot == slot && choisie.date.isValid())
        return choisie.date;
    const QDate jour = jourSelectionne();
    for (const Occurrence& o : occurrencesDuJour(jour))
        if (o.slot == slot)
            return o.jour;
    return fctTexteDate(tabRendezvous[slot].Date);
}

bool subModifierRV(bool save, int slot)
{
    if (slot == 0)
        return true;
    if (!save) {
        const Rendezvous& rv = tabRendezvous[slot];
        const ControlesRV p = modif();
        subPreparerModifRV();
        rvEnModification = slot;
        jourRvEnModification = fctJourOccurrence(slot);
        p.date->setTexte(fctDateTexte(jourRvEnModification));
        subMontrerRepetition(p.repeter, p.jusquau, fctLireHoraire(horaireDe(slot)));
        p.debut->setTexte(rv.Heure_debut);
        p.fin->setTexte(rv.Heure_fin);
        // A priority stored by other means outside 0..2 shows as "Faible".
        p.priorite->setListIndex(rv.Priorite >= 0 && rv.Priorite <= 2 ? rv.Priorite : -1);
        p.titre->setTexte(rv.Titre);
        p.description->setTexte(rv.Description);
        if (const int lie = fctSlotContactLie(rv); lie != 0) {
            p.contact->setListIndex(0);
            const int index = p.contact->findData(lie);
            if (index >= 0)
                p.contact->setListIndex(index);
        }
        if (p.contact->listIndex() < 0)
            p.contact->setListIndex(0);
        if (p.priorite->listIndex() < 0)
            p.priorite->setListIndex(0);
        return true;
    }
    // Deleted from a menu while its panel was open: the core makes what the
    // user validated an appointment of its own instead of dropping it.
    const ControlesRV p = modif();
    const Horaire horaire = lireRepetition(p, horaireDe(slot));
    std::optional<PorteeOccurrence> portee = PorteeOccurrence::Serie;
    if (fctRepete(slot) && !(portee = demanderPortee(QStringLiteral("Modification d'un rendez-vous ?"))))
        return false;
    const QDate jour = jourRvEnModification.isValid() ? jourRvEnModification : fctJourOccurrence(slot);
    if (!fctModifierOccurrence(slot, jour, *portee, lirePanneau(p), horaire).reussi())
        return true;  // an empty title: the panel refused it before, with its message
    subViderModifRV();
    subInitAgenda();
    rvEnModification = 0;
    jourRvEnModification = QDate();
    return true;
}

bool subConfirmerSupprimerRV(int slot)
{
    if (slot == 0)
        return false;
    if (!fctRepete(slot)) {
        if (!fctConfirmerSuppressionRV())
            return false;
        subSupprimerRV(slot);
        return true;
    }
    const auto portee = demanderPortee(QStringLiteral("Suppression d'un rendez-vous ?"));
    if (!portee)
        return false;
    fctSupprimerOccurrence(slot, fctJourOccurrence(slot), *portee);
    subInitAgenda();
    return true;
}

void subSupprimerRV(int slot)
{
    fctSupprimerRendezvous(slot);
    subInitAgenda();
}
