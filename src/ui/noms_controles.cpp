/*
 * Sets object names on the main window's controls from fixed strings, in two passes.
 * subNommerControles names the window and the controls built with it; subNommerControlesSaisie
 * names the entry-panel controls. A single control takes its string as is, and a control array
 * gives each existing member its index in parentheses.
 */
#include "ui/noms_controles.h"

#include "widgets/calendrier_mois.h"
#include "widgets/liste_triee.h"
#include "widgets/saisie.h"
#include "ui/frm_principal.h"

namespace {

// A null pointer is skipped, so a control that was never built gets no name rather than crashing
// the pass.
void nommer(QObject* o, const char* nom)
{
    if (o)
        o->setObjectName(QLatin1String(nom));
}

// Walks indices 0 to taille()-1 and names only those existe() reports, leaving gaps unnamed. For
// example, member 3 of "lblAgendaTitre" becomes "lblAgendaTitre(3)".
template <typename T>
void nommer(const Tableau<T>& t, const QString& nom)
{
    for (int i = 0; i < t.taille(); ++i)
        if (t.existe(i))
            t[i]->setObjectName(QStringLiteral("%1(%2)").arg(nom).arg(i));
}

} // namespace

// The planning loop names only columns 1 to 7, so imgHeurePlanning[0] gets no name. A cell there
// reads like "imgHeurePlanning3(5)": column in the array name, row in the parentheses.
void subNommerControles(FrmPrincipal& f)
{
    nommer(&f, "frmPrincipal");
    nommer(f.pctFond, "pctFond");
    nommer(f.imgBFermer, "imgBFermer");
    nommer(f.imgMinimizer, "imgMinimizer");
    nommer(f.pctMenuPrincipal, "pctMenuPrincipal");
    nommer(f.imgMenuPrincipal, QStringLiteral("imgMenuPrincipal"));
    nommer(f.lblDateSelected, "lblDateSelected");
    nommer(f.imgChoixJour, QStringLiteral("imgChoixJour"));
    nommer(f.imgChoixFleche, QStringLiteral("imgChoixFleche"));
    nommer(f.lblMenuCalendrier, "lblMenuCalendrier");
    nommer(f.imgMenuCalendrier, QStringLiteral("imgMenuCalendrier"));
    nommer(f.lblInfoRendezvous, QStringLiteral("lblInfoRendezvous"));
    nommer(f.pctMenu, QStringLiteral("pctMenu"));
    nommer(f.lstFContact, "lstFContact");
    nommer(f.lblNbContact, "lblNbContact");
    nommer(f.lblAgendaTitre, QStringLiteral("lblAgendaTitre"));
    nommer(f.imgAgendaPriorite, QStringLiteral("imgAgendaPriorite"));
    nommer(f.imgFlecheBasAgenda, QStringLiteral("imgFlecheBasAgenda"));
    nommer(f.imgFlechePointAgenda, QStringLiteral("imgFlechePointAgenda"));
    nommer(f.imgBarreAgenda, QStringLiteral("imgBarreAgenda"));
    nommer(f.pctListeAgenda, "pctListeAgenda");
    nommer(f.lblListeAgenda, QStringLiteral("lblListeAgenda"));
    // The planning's seven columns are seven arrays, imgHeurePlanning1..7.
    for (int col = 1; col <= 7; ++col)
        nommer(f.imgHeurePlanning[col], QStringLiteral("imgHeurePlanning%1").arg(col));
    nommer(f.imgBAction, QStringLiteral("imgBAction"));
    nommer(f.imgAction, QStringLiteral("imgAction"));
    nommer(f.pctMenuAjoutRV, "pctMenuAjoutRV");
    nommer(f.pctMenuModifRV, "pctMenuModifRV");
    nommer(f.pctMenuVoirRV, "pctMenuVoirRV");
    nommer(f.pctMenuAMContact, "pctMenuAMContact");
    nommer(f.pctMenuVoirContact, "pctMenuVoirContact");
}

// Covers the buttons, contact boxes, labels and appointment fields of the five entry panels. For
// example, the contact note box becomes "txtFContact_Text(12)".
void subNommerControlesSaisie(FrmPrincipal& f)
{
    nommer(f.imgFAjout_Bajouter, "imgFAjout_Bajouter");
    nommer(f.imgFAjout_BAnnuler, "imgFAjout_BAnnuler");
    nommer(f.imgFModif_Bvalider, "imgFModif_Bvalider");
    nommer(f.imgFModif_BAnnuler, "imgFModif_BAnnuler");
    nommer(f.imgFAM_Bvalider, "imgFAM_Bvalider");
    nommer(f.imgFAM_BAnnuler, "imgFAM_BAnnuler");
    nommer(f.imgFVoir_Bvalider, "imgFVoir_Bvalider");
    nommer(f.imgFCVoir_Bvalider, "imgFCVoir_Bvalider");
    nommer(f.imgFContact_Titre, "imgFContact_Titre");
    nommer(f.txtFContact_Text, QStringLiteral("txtFContact_Text"));
    nommer(f.lblFContact_Text, QStringLiteral("lblFContact_Text"));
    nommer(f.txtFContactVoir_Text, "txtFContactVoir_Text");
    nommer(f.dtpFAjout_Date, "dtpFAjout_Date");
    nommer(f.lstFAjout_Repeter, "lstFAjout_Repeter");
    nommer(f.dtpFAjout_Jusquau, "dtpFAjout_Jusquau");
    nommer(f.dtpFAjout_Heure1, "dtpFAjout_Heure1");
    nommer(f.dtpFAjout_Heure2, "dtpFAjout_Heure2");
    nommer(f.lstFAjout_PrioriteRV, "lstFAjout_PrioriteRV");
    nommer(f.txtFAjout_Titre, "txtFAjout_Titre");
    nommer(f.txtFAjout_Desciption, "txtFAjout_Desciption");
    nommer(f.lstFAjout_ContactRV, "lstFAjout_ContactRV");
    nommer(f.dtpFModif_Date, "dtpFModif_Date");
    nommer(f.lstFModif_Repeter, "lstFModif_Repeter");
    nommer(f.dtpFModif_Jusquau, "dtpFModif_Jusquau");
    nommer(f.dtpFModif_Heure1, "dtpFModif_Heure1");
    nommer(f.dtpFModif_Heure2, "dtpFModif_Heure2");
    nommer(f.lstFModif_PrioriteRV, "lstFModif_PrioriteRV");
    nommer(f.txtFModif_Titre, "txtFModif_Titre");
    nommer(f.txtFModif_Desciption, "txtFModif_Desciption");
    nommer(f.lstFModif_ContactRV, "lstFModif_ContactRV");
    nommer(f.lblFVoir_Date, "lblFVoir_Date");
    nommer(f.lblFVoir_Repetition, "lblFVoir_Repetition");
    nommer(f.lblFVoir_Heure1, "lblFVoir_Heure1");
    nommer(f.lblFVoir_Heure2, "lblFVoir_Heure2");
    nommer(f.lblFVoir_Priorite, "lblFVoir_Priorite");
    nommer(f.lblFVoir_Titre, "lblFVoir_Titre");
    nommer(f.txtFVoir_Description, "txtFVoir_Description");
    nommer(f.lblFVoir_Contact, "lblFVoir_Contact");
}
