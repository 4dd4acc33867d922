#pragma once

#include "widgets/controles.h"
#include "platform/minuterie.h"
#include "widgets/tableau.h"
#include "ui/banque.h"

#include <QPoint>
#include <QWidget>

namespace platform {
class CalendrierMois;
class ZoneTexte;
class SelecteurDate;
class SelecteurDateFacultative;
class SelecteurHeure;
class ListeLigne;
}
using platform::ListeLigne;
using platform::SelecteurDate;
using platform::SelecteurDateFacultative;
using platform::SelecteurHeure;
using platform::ZoneTexte;
namespace platform { class ListeTriee; }
using platform::ListeTriee;

using platform::Controle;
using platform::Minuterie;
using platform::Tableau;

// The main window: a borderless skinned window whose every control is a
// public member under its known name. Its design (controls, places, tips)
// is in frm_principal.cpp, its own looks (hover, dragging) in chrome.cpp.
// It says what happened through its controls' signals and its own;
// app/cablage.h connects them to what they do, app/demarrage.h loads and
// unloads it.
class FrmPrincipal : public QWidget {
    Q_OBJECT
public:
    FrmPrincipal();
    ~FrmPrincipal() override;

    // Background and chrome
    Controle* pctFond;
    Controle* imgBFermer;
    Controle* imgMinimizer;
    Controle* pctMenuPrincipal;
    Tableau<Controle> imgMenuPrincipal;

    // Selected day, week strip, calendar, summary lines
    Controle* lblDateSelected;
    Tableau<Controle> imgChoixJour;
    Tableau<Controle> imgChoixFleche;
    Controle* lblMenuCalendrier;
    platform::CalendrierMois* Calendrier;
    Tableau<Controle> imgMenuCalendrier;
    Tableau<Controle> lblInfoRendezvous;

    // Main panels 1 contacts, 2 day agenda, 3 week planning
    Tableau<Controle> pctMenu;
    ListeTriee* lstFContact;
    Controle* lblNbContact;
    Tableau<Controle> lblAgendaTitre;
    Tableau<Controle> imgAgendaPriorite;
    Tableau<Controle> imgFlecheBasAgenda;
    Tableau<Controle> imgFlechePointAgenda;
    Tableau<Controle> imgBarreAgenda;
    Controle* pctListeAgenda;
    Tableau<Controle> lblListeAgenda;
    Tableau<Controle> imgHeurePlanning[8];  // columns 1..7, Monday..Sunday
    Tableau<Controle> imgBAction;
    Tableau<Controle> imgAction;

    // Entry panels
    Controle* pctMenuAjoutRV;
    Controle* pctMenuModifRV;
    Controle* pctMenuVoirRV;
    Controle* pctMenuAMContact;
    Controle* pctMenuVoirContact;
    Controle* imgFAjout_Bajouter;
    Controle* imgFAjout_BAnnuler;
    Controle* imgFModif_Bvalider;
    Controle* imgFModif_BAnnuler;
    Controle* imgFAM_Bvalider;
    Controle* imgFAM_BAnnuler;
    Controle* imgFVoir_Bvalider;
    Controle* imgFCVoir_Bvalider;

    // Contact panels
    Controle* imgFContact_Titre;
    Tableau<ZoneTexte> txtFContact_Text;
    Tableau<Controle> lblFContact_Text;
    ZoneTexte* txtFContactVoir_Text;

    // Appointment panels
    SelecteurDate* dtpFAjout_Date;
    ListeLigne* lstFAjout_Repeter;
    SelecteurDateFacultative* dtpFAjout_Jusquau;
    SelecteurHeure* dtpFAjout_Heure1;
    SelecteurHeure* dtpFAjout_Heure2;
    ListeLigne* lstFAjout_PrioriteRV;
    ZoneTexte* txtFAjout_Titre;
    ZoneTexte* txtFAjout_Desciption;
    ListeLigne* lstFAjout_ContactRV;
    SelecteurDate* dtpFModif_Date;
    ListeLigne* lstFModif_Repeter;
    SelecteurDateFacultative* dtpFModif_Jusquau;
    SelecteurHeure* dtpFModif_Heure1;
    SelecteurHeure* dtpFModif_Heure2;
    ListeLigne* lstFModif_PrioriteRV;
    ZoneTexte* txtFModif_Titre;
    ZoneTexte* txtFModif_Desciption;
    ListeLigne* lstFModif_ContactRV;
    Controle* lblFVoir_Date;
    Controle* lblFVoir_Repetition;
    Controle* lblFVoir_Heure1;
    Controle* lblFVoir_Heure2;
    Controle* lblFVoir_Priorite;
    Controle* lblFVoir_Titre;
    ZoneTexte* txtFVoir_Description;
    Controle* lblFVoir_Contact;

    Minuterie* Timer_NewRV;

    // Picture banks
    Banque imgResBFermer, imgResMinimizer, imgResMenuPrincipal, imgResBAction, imgResChoixJour,
        imgResVide, imgResBValider, imgResBAnnuler, imgResBAjouter, imgResIcon, imgResPctContact,
        imgResFlechePointAgenda, imgResFlecheBas, imgResPrioritecouleur;

    int iHeureListe = 0;

    // Start-up and shutdown
    // The minimised state followed (fenetreReduite) and the title put back.
    void Form_Resize();
    // Asks the window to unload, as a close request does (fermeture()).
    void demanderFermeture();
    // Whether the desktop has no tray: the window then stays in the taskbar.
    bool sansTray() const { return sansTray_; }
    void garderDevant();
    // Builds the entry panels' controls, once; saisieConstruite() says so.
    void construireSaisie();
    bool saisiePrete() const { return saisieConstruite_; }

    // Chrome and navigation
    void imgBFermer_Click();
    void imgMinimizer_Click();
    void imgMenuPrincipal_MouseMove(int index);
    void fond_MouseDown();
    void fond_MouseMove();

    // Agenda (the picks on it are editing/interactions.h's)
    void subAfficherCalendrier(bool visible);
    void lblListeAgenda_MouseMove(int index);
    // The agenda rows, overflow entries and cells are all made (made at the
    // load): their hover looks, then lignesCreees().
    void connecterLignes();
    bool lignesPretes() const { return lignesCreees_; }

    // Editing
    // Hover look of an entry-panel button and its partner.
    void survolBouton(Controle* bouton, const QPixmap& dessus, Controle* partenaire, const QPixmap& repos);

signals:
    // An entry panel was brought in front; the keyboard gives it the focus.
    void panneauMontre(QWidget* panneau);
    // The entry panels were put away; the keyboard takes the focus back.
    void panneauxFermes();
    // The entry panels' controls exist: app/ wires their buttons.
    void saisieConstruite();
    // The agenda rows and planning cells exist: app/ wires their picks.
    void lignesCreees();
    // The window is asked to unload (a close request, demanderFermeture()):
    // app/ decides, and sets annuler to keep it.
    void fermeture(bool& annuler);

protected:
    void closeEvent(QCloseEvent* e) override;
    // The form's own one-pixel margin acts as the background does.
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void construireFond();
    void construireBandeJours();
    void construirePanneaux();
    void construireAgenda();
    void construirePlanning();
    void construireContacts();
    void construireBarreActions();
    void construirePanneauxSaisie();
    void construirePanneauxContact();
    void construirePanneauxRV();
    void connecterSurvolSaisie();
    void chargerBanques();
    void appliquerSurvol(int groupe, int index);
    void terminerDeplacement();

    bool sansTray_ = false;
    bool saisieConstruite_ = false;
    bool lignesCreees_ = false;
    bool deplacement_ = false;
    QPoint origineDeplacement_;
};

extern FrmPrincipal* frmPrincipal;

