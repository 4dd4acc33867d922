#include "editing/operations_rv.h"

#include "store/textes.h"
#include "agenda/vue.h"
#include "editing/operations_contact.h"
#include "editing/panneaux_rv.h"
#include "widgets/saisie.h"
#include "store/ajouts.h"
#include "store/changements.h"
#include "store/index_dates.h"
#include "store/journal.h"
#include "store/operations.h"
#include "store/regles.h"
#include "store/state.h"
#include "ui/etat_fenetre.h"
#include "ui/frm_principal.h"

namespace {

struct ControlesRV {
    SelecteurDate* date;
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
    return {f.dtpFAjout_Date, f.dtpFAjout_Heure1, f.dtpFAjout_Heure2, f.lstFAjout_PrioriteRV,
            f.txtFAjout_Titre, f.txtFAjout_Desciption, f.lstFAjout_ContactRV};
}

ControlesRV modif()
{
    FrmPrincipal& f = *frmPrincipal;
    return {f.dtpFModif_Date, f.dtpFModif_Heure1, f.dtpFModif_Heure2, f.lstFModif_PrioriteRV,
            f.txtFModif_Titre, f.txtFModif_Desciption, f.lstFModif_ContactRV};
}

QString heureCourte(const SelecteurHeure* s)
{
    const QString t = s->texte();
    return fctChamp(t, 1, QStringLiteral(":")) + QLatin1Char(':') + fctChamp(t, 2, QStringLiteral(":"));
}

void lirePanneau(const ControlesRV& p, Rendezvous& rv)
{
    rv.Date = p.date->texte();
    rv.Heure_debut = heureCourte(p.debut);
    rv.Heure_fin = heureCourte(p.fin);
    rv.Priorite = static_cast<qint16>(p.priorite->listIndex());
    p.titre->setTexte(fctCouperTitre(p.titre->texte()));
    rv.Titre = p.titre->texte();
    p.description->setTexte(fctCouperDescription(p.description->texte()));
    rv.Description = p.description->texte();
    // Each item of the list carries its contact's slot, so two contacts of
    // the same name are told apart.
    const int index = p.contact->listIndex();
    if (index < 0)
        return;
    const int slot = p.contact->donnee(index);
    if (slot == 0) {
        rv.Id_contact = 0;
        rv.slotContactAjoute = 0;
    } else if (fctContactVivant(slot)) {
        // A contact added in this run has no identifier yet: the save links
        // to the key its insert returns.
        rv.Id_contact = tabContact[slot].Id_contact;
        rv.slotContactAjoute = rv.Id_contact == 0 ? slot : 0;
    }
}

} // namespace

void subAjouterRV()
{
    Rendezvous rv;
    lirePanneau(ajout(), rv);
    if (!fctAjouterRendezvous(rv).reussi())
        return;  // an empty title: the panel refused it before, with its message
    subViderAjoutRV();
    subInitAgenda();
}

void subModifierRV(bool save, int slot)
{
    if (slot == 0)
        return;
    Rendezvous& rv = tabRendezvous[slot];
    if (!save) {
        const ControlesRV p = modif();
        subPreparerModifRV();
        rvEnModification = slot;
        p.date->setTexte(rv.Date);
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
        return;
    }
    if (!rv.estSupprime) {
        noterModificationRendezvous(slot);
        lirePanneau(modif(), rv);
        reindexerRendezvous(slot);
    } else if (const int nouveau = noterAjoutRendezvous(); nouveau != 0) {
        // Deleted from a menu while its panel was open: what the user
        // validated becomes an appointment of its own instead of being dropped.
        lirePanneau(modif(), tabRendezvous[nouveau]);
        reindexerRendezvous(nouveau);
    }
    subViderModifRV();
    signalerChangement();
    subInitAgenda();
    rvEnModification = 0;
}

void subSupprimerRV(int slot)
{
    fctSupprimerRendezvous(slot);
    subInitAgenda();
}
