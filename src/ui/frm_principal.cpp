// The main window's design: every control, its place, size, tip and look.
#include "ui/frm_principal.h"

#include "widgets/fenetres.h"
#include "ui/frm_message.h"
#include "widgets/liste_triee.h"
#include "store/occurrences_agenda.h"
#include "store/regles.h"
#include "store/state.h"
#include "ui/noms_controles.h"
#include "ui/navigation.h"
#include "ui/numeros.h"

#include "widgets/calendrier_mois.h"
#include <QCloseEvent>
#include "widgets/palette.h"
#include "widgets/saisie.h"
#include "ui/chrome.h"
#include "ui/etat_fenetre.h"
#include <QSystemTrayIcon>
#include <QTextCharFormat>

using platform::police;
using platform::px;

// Set by the constructor and cleared by the destructor only if it still points here. Other files
// test it for null before use.
FrmPrincipal* frmPrincipal = nullptr;

namespace {

// 368 px × 15 = 5520 twips and 494 px × 15 = 7410 twips: the fixed size is given directly in
// pixels at 15 twips per pixel.
constexpr int LARGEUR = 368;  // 5520 twips
constexpr int HAUTEUR = 494;  // 7410 twips

// Creates a child control at a rectangle given in pixels. A tip is set only when one is given.
Controle* controle(QWidget* parent, int l, int t, int w, int h, const QString& tip = {})
{
    auto* c = new Controle(parent);
    c->placer(l, t, w, h);
    if (!tip.isEmpty())
        c->setTip(tip);
    return c;
}

// Takes the same rectangle in twips and converts each value through px before calling controle.
Controle* controleTwips(QWidget* parent, int l, int t, int w, int h, const QString& tip = {})
{
    return controle(parent, px(l), px(t), px(w), px(h), tip);
}

void couleurTexte(QWidget* w, const QColor& couleur)
{
    platform::colorer(w, QPalette::WindowText, couleur);
}

} // namespace

FrmPrincipal::FrmPrincipal()
{
    frmPrincipal = this;
    sansTray_ = !platform::fenetres().trayDisponible();
    // Without a tray the window must stay reachable through the taskbar.
    Qt::WindowFlags drapeaux = Qt::Window | Qt::FramelessWindowHint;
    if (!sansTray_)
        drapeaux |= Qt::Tool;
    setWindowFlags(drapeaux);
    setWindowTitle(QStringLiteral("Corvane"));
    setFixedSize(LARGEUR, HAUTEUR);
    setMouseTracking(true);
    setAccessibleName(QStringLiteral("Corvane"));
    // The light palette is applied first; the window colour set next is then set on top of it.
    platform::appliquerPaletteClaire();
    platform::colorer(this, QPalette::Window, QColor(0x2b, 0x3a, 0x42));
    setAutoFillBackground(true);

    // The order matters. The banks come first because construireAgenda takes a picture from
    // imgResFlecheBas. construireFond creates pctFond and construirePanneaux creates pctMenu,
    // which later steps use as parents. subNommerControles runs once every control exists.
    chargerBanques();
    construireFond();
    construireBandeJours();
    construirePanneaux();
    construireContacts();
    construireAgenda();
    construirePlanning();
    construireBarreActions();
    construirePanneauxSaisie();
    subNommerControles(*this);

    // A 3000 ms timer whose tick goes to Timer_NewRV_Timer, which stops it again.
    Timer_NewRV = new Minuterie(3000, false, this);
    connect(Timer_NewRV, &Minuterie::tick, this, [] { Timer_NewRV_Timer(); });
    // Called last: raise only orders existing siblings, so panels built after the strip or the
    // calendar would otherwise cover them.
    garderDevant();
}

FrmPrincipal::~FrmPrincipal()
{
    if (frmPrincipal == this)
        frmPrincipal = nullptr;
}

void FrmPrincipal::chargerBanques()
{
    imgResBFermer.charger(QStringLiteral("imgResBFermer"), 2);
    imgResMinimizer.charger(QStringLiteral("imgResMinimizer"), 2);
    imgResMenuPrincipal.charger(QStringLiteral("imgResMenuPrincipal"), 6);
    imgResBAction.charger(QStringLiteral("imgResBAction"), 8);
    imgResChoixJour.charger(QStringLiteral("imgResChoixJour"), 0);
    imgResVide.charger(QStringLiteral("imgResVide"), 0);
    imgResBValider.charger(QStringLiteral("imgResBValider"), 2);
    imgResBAnnuler.charger(QStringLiteral("imgResBAnnuler"), 2);
    imgResBAjouter.charger(QStringLiteral("imgResBAjouter"), 2);
    imgResIcon.charger(QStringLiteral("imgResIcon"), 3);
    imgResPctContact.charger(QStringLiteral("imgResPctContact"), 2);
    imgResFlechePointAgenda.charger(QStringLiteral("imgResFlechePointAgenda"), 0);
    imgResFlecheBas.charger(QStringLiteral("imgResFlecheBas"), 0);
    imgResPrioritecouleur.charger(QStringLiteral("imgResPrioritecouleur"), 3);
}

void FrmPrincipal::construireFond()
{
    pctFond = controleTwips(this, 15, 15, 5490, 7380);
    pctFond->setPictureFile(cheminSkin(QStringLiteral("fond.png")));
    pctFond->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // Parented to pctFond, so these twip coordinates are relative to the background, not to the
    // form.
    imgMinimizer = controleTwips(pctFond, 4930, 15, 225, 150, QStringLiteral("Réduire la fenêtre"));
    imgMinimizer->setAccessibleName(QStringLiteral("Réduire"));
    imgBFermer = controleTwips(pctFond, 4845, 240, 405, 405, QStringLiteral("Fermer Corvane"));
    imgBFermer->setAccessibleName(QStringLiteral("Fermer"));
    for (Controle* c : {imgMinimizer, imgBFermer})
        c->setCursor(Qt::PointingHandCursor);

    // Parented to the form rather than to pctFond, so garderDevant can raise it above the sibling
    // panels.
    pctMenuPrincipal = controleTwips(this, 4080, 7080, 1365, 285);
    pctMenuPrincipal->setPictureFile(cheminSkin(QStringLiteral("menu_principal.png")));
    // Twip offsets inside the strip; index k matches tips[k] and is the value passed to
    // imgMenuPrincipal_MouseMove.
    const int xs[] = {120, 520, 930};
    const QString tips[] = {QStringLiteral("Mes Contacts"), QStringLiteral("Mes Rendez-vous"),
                            QStringLiteral("Mon Planning")};
    for (int k = 0; k < 3; ++k) {
        Controle* b = controleTwips(pctMenuPrincipal, xs[k], 30, 345, 240, tips[k]);
        b->setAccessibleName(tips[k]);
        b->setCursor(Qt::PointingHandCursor);
        imgMenuPrincipal.definir(k, b);
    }

    // Press, move and release on pctFond drive fond_MouseDown, fond_MouseMove and
    // terminerDeplacement in turn.
    connect(pctFond, &Controle::mouseDown, this, [this] { fond_MouseDown(); });
    connect(pctFond, &Controle::mouseMove, this, [this] { fond_MouseMove(); });
    connect(pctMenuPrincipal, &Controle::mouseMove, this, [] { subInitImages(); });
    connect(imgBFermer, &Controle::click, this, [this] { imgBFermer_Click(); });
    // Hovering sets picture 1 of the close bank; hovering the minimise button sets picture 0 of
    // its own bank.
    connect(imgBFermer, &Controle::mouseMove, this,
            [this] { imgBFermer->setPicture(imgResBFermer[1]); });
    connect(imgMinimizer, &Controle::click, this, [this] { imgMinimizer_Click(); });
    connect(imgMinimizer, &Controle::mouseMove, this,
            [this] { imgMinimizer->setPicture(imgResMinimizer[0]); });
    for (int k = 0; k < 3; ++k) {
        connect(imgMenuPrincipal[k], &Controle::mouseMove, this,
                [this, k] { imgMenuPrincipal_MouseMove(k); });
    }
    // A mouse release on the background ends whatever fond_MouseDown started.
    for (Controle* c : {pctFond})
        connect(c, &Controle::mouseUp, this, [this] { terminerDeplacement(); });
}

void FrmPrincipal::construireBandeJours()
{
    lblDateSelected = controleTwips(pctFond, 120, 930, 1335, 255);
    lblDateSelected->setAlignment(Qt::AlignCenter);
    lblDateSelected->setFont(police(QStringLiteral("Verdana"), 9));
    couleurTexte(lblDateSelected, QColor(0x40, 0x40, 0x40));
    // A screen reader reads a label's text as its name; its purpose goes in the description.
    lblDateSelected->setAccessibleDescription(QStringLiteral("Jour sélectionné"));

    // Twip positions for Monday to Sunday. Index i matches jours[i] and is the index passed to
    // appliquerSurvol.
    const int xs[] = {1760, 2050, 2380, 2680, 2950, 3250, 3560};
    const char* jours[] = {"Lundi", "Mardi", "Mercredi", "Jeudi", "Vendredi", "Samedi", "Dimanche"};
    for (int i = 0; i < 7; ++i) {
        Controle* j = controleTwips(pctFond, xs[i], 900, 195, 255,
                                    i == 1 ? QStringLiteral("Voir les rendez-vous de ce jour !") : QString());
        j->setAccessibleName(QString::fromUtf8(jours[i]));
        j->setCursor(Qt::PointingHandCursor);
        imgChoixJour.definir(i, j);
        connect(j, &Controle::mouseMove, this, [this, i] { appliquerSurvol(SURVOL_CHOIX_JOUR, i); });
    }
    imgChoixFleche.definir(0, controleTwips(pctFond, 4830, 900, 195, 255,
                                            QStringLiteral("Voir les rendez-vous du jour précédent !")));
    imgChoixFleche.definir(1, controleTwips(pctFond, 5070, 900, 195, 255,
                                            QStringLiteral("Voir les rendez-vous du jour suivant !")));
    for (int i = 0; i < 2; ++i) {
        imgChoixFleche[i]->setCursor(Qt::PointingHandCursor);
        imgChoixFleche[i]->setAccessibleName(i == 0 ? QStringLiteral("Jour précédent")
                                                    : QStringLiteral("Jour suivant"));
        connect(imgChoixFleche[i], &Controle::mouseMove, this, [this, i] { appliquerSurvol(SURVOL_CHOIX_FLECHE, i); });
    }

    // Both a click and a hover open the calendar through subAfficherCalendrier(true).
    lblMenuCalendrier = controleTwips(pctFond, 1500, 900, 225, 280,
                                      QStringLiteral("Sélectionner un jour dans le calendrier !"));
    lblMenuCalendrier->setCursor(Qt::PointingHandCursor);
    lblMenuCalendrier->setAccessibleName(QStringLiteral("Calendrier"));
    connect(lblMenuCalendrier, &Controle::click, this, [this] { subAfficherCalendrier(true); });
    connect(lblMenuCalendrier, &Controle::mouseMove, this, [this] { subAfficherCalendrier(true); });

    for (int i = 0; i < 2; ++i) {
        // Two lines at the same x and width: index 0 at y 1335 for the day, index 1 at y 1860 for
        // the week.
        Controle* l = controleTwips(pctFond, 720, i == 0 ? 1335 : 1860, 4500, 255);
        l->setFont(police(QStringLiteral("Tahoma"), 9));
        couleurTexte(l, QColor(0x33, 0x40, 0x48));
        l->setCursor(Qt::PointingHandCursor);
        l->setAccessibleDescription(i == 0 ? QStringLiteral("Rendez-vous du jour")
                                           : QStringLiteral("Rendez-vous de la semaine"));
        lblInfoRendezvous.definir(i, l);
        // Hovering underlines the label; nothing in this file turns the underline off.
        connect(l, &Controle::mouseMove, l, [l] { l->setUnderline(true); });
    }
}

void FrmPrincipal::construirePanneaux()
{
    // Slot 0 holds no picture, so panel numbers 1 to 3 index pctMenu directly. Slot 0 is filled
    // with nullptr after the loop.
    const char* fonds[] = {nullptr, "menu1.png", "menu2.png", "menu3.png"};
    for (int n = 1; n <= 3; ++n) {
        // Both sizes end at the same place: 900 + 6495 = 7395 and 1200 + 6195 = 7395 twips. Panel
        // 1 is simply taller, starting 300 twips higher.
        Controle* p = n == 1 ? controleTwips(this, 15, 900, 5490, 6495)
                             : controleTwips(this, 15, 1200, 5490, 6195);
        p->setPictureFile(cheminSkin(QString::fromLatin1(fonds[n])));
        p->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        p->hide();
        pctMenu.definir(n, p);
        connect(p, &Controle::mouseMove, this, [] { subInitImages(); });
    }
    pctMenu.definir(0, nullptr);

    // The calendar and its frames: one on the form, one in each day panel.
    Controle* cadre = controleTwips(this, 0, 1190, 2355, 2100);
    imgMenuCalendrier.definir(0, cadre);
    imgMenuCalendrier.definir(1, controleTwips(pctMenu[2], 0, 0, 2355, 2100));
    imgMenuCalendrier.definir(2, controleTwips(pctMenu[3], 0, 0, 2355, 2100));
    for (int i = 0; i < 3; ++i) {
        imgMenuCalendrier[i]->setPicture(QPixmap(cheminSkin(QStringLiteral("calendrier.png"))));
        imgMenuCalendrier[i]->setStretch(true);
        imgMenuCalendrier[i]->hide();
        connect(imgMenuCalendrier[i], &Controle::mouseMove, this, [this] { subAfficherCalendrier(true); });
    }
    Calendrier = new platform::CalendrierMois(this);
    // Fits inside frame 0 (0, 1190, 2355 × 2100): 15 + 2325 = 2340 ≤ 2355 and 1215 + 1860 = 3075 ≤
    // 1190 + 2100 = 3290.
    Calendrier->setGeometry(px(15), px(1215), px(2325), px(1860));
    Calendrier->setFont(police(QStringLiteral("DejaVu Sans"), 6.5));
    Calendrier->hide();
    // The days holding an appointment, an occurrence of a series or a part
    // of one over several days are in bold.
    Calendrier->setJoursMarques([](const QDate& jour) { return !occurrencesDuJour(jour).empty(); });
    // The calendar shows the navigation's day; a click on it is read back
    // by its handler.
    navigation().setJour(Calendrier->selectedDate());
    connect(&navigation(), &Navigation::change, Calendrier, [this] {
        // Only a valid date that differs from the calendar's is pushed back. A change that came
        // from the calendar itself therefore does not set it again.
        if (navigation().jour().isValid() && navigation().jour() != Calendrier->selectedDate())
            Calendrier->setSelectedDate(navigation().jour());
    });
    connect(Calendrier, &platform::CalendrierMois::mouseMove, this, [this] { subAfficherCalendrier(true); });
}

void FrmPrincipal::construireContacts()
{
    Controle* panneau = pctMenu[1];
    // This rectangle is in pixels, not twips, unlike the list below it.
    lblNbContact = controle(panneau, 16, 26, 250, 14);
    lblNbContact->setText(QStringLiteral("Nombre de contact : 0"));
    lblNbContact->setFont(police(QStringLiteral("Verdana"), 8));
    couleurTexte(lblNbContact, QColor(0x40, 0x40, 0x40));
    lstFContact = new ListeTriee(panneau);
    lstFContact->setGeometry(px(240), px(645), px(5010), px(4905));
    lstFContact->setFont(police(QStringLiteral("Verdana"), 9));
    lstFContact->setAccessibleName(QStringLiteral("Contacts"));
    platform::colorer(lstFContact, QPalette::Base, QColor(0xE0, 0xE0, 0xE0));
    platform::colorer(lstFContact, QPalette::Text, QColor(0x40, 0x40, 0x40));
    platform::colorer(lstFContact, QPalette::Highlight, QColor(0x2f, 0x7f, 0x86));
    platform::colorer(lstFContact, QPalette::HighlightedText, Qt::white);
    lstFContact->setFrameShape(QFrame::Box);
}

void FrmPrincipal::construireAgenda()
{
    Controle* panneau = pctMenu[2];
    Controle* barre = controleTwips(panneau, 720, 360, 4620, 15);
    barre->setPicture(QPixmap(cheminSkin(QStringLiteral("barre_agenda.png"))));
    barre->setStretch(true);
    imgBarreAgenda.definir(0, barre);
    Controle* priorite = controleTwips(panneau, 5160, 180, 225, 150, QStringLiteral("Priorité du rendez-vous !"));
    priorite->setStretch(true);
    imgAgendaPriorite.definir(0, priorite);
    Controle* titre = controleTwips(panneau, 765, 150, 4200, 210, QStringLiteral("Sélectionner un rendez-vous !"));
    titre->setFont(police(QStringLiteral("Verdana"), 7.5));
    couleurTexte(titre, QColor(0x30, 0x30, 0x30));
    lblAgendaTitre.definir(0, titre);
    Controle* fleche = controleTwips(panneau, 4980, 180, 150, 195,
                                     QStringLiteral("Voir les autres rendez-vous à cette heure !"));
    fleche->setPicture(imgResFlecheBas.image());
    fleche->hide();
    imgFlecheBasAgenda.definir(0, fleche);
    Controle* pointeur = controleTwips(panneau, 615, 180, 135, 135);
    pointeur->setStretch(true);
    imgFlechePointAgenda.definir(0, pointeur);

    // The list's top at 375 twips is just below the bar at 360 with its 15-twip height. The list
    // stays hidden here.
    pctListeAgenda = controleTwips(panneau, 720, 375, 4545, 300);
    pctListeAgenda->setAutoFillBackground(true);
    platform::colorer(pctListeAgenda, QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    pctListeAgenda->hide();
    Controle* entree = controleTwips(pctListeAgenda, 20, 0, 4500, 225, QStringLiteral("Sélectionner un rendez-vous !"));
    // The entry uses the title's font, so the list matches the title above it.
    entree->setFont(titre->font());
    lblListeAgenda.definir(0, entree);
}

void FrmPrincipal::construirePlanning()
{
    Controle* panneau = pctMenu[3];
    // Columns are 300 twips apart and 285 wide, leaving a 15-twip gap. Column 1 sits at 1710 and
    // column 7 at 1710 + 1800 = 3510. The y of 20 is in pixels.
    for (int col = 1; col <= 7; ++col) {
        Controle* cellule = controle(panneau, px(1710 + 300 * (col - 1)), 20, px(285), px(210));
        cellule->setStretch(true);
        // Each column has its own array, indexed 1 to 7; the cell built here is element 0 of it.
        imgHeurePlanning[col].definir(0, cellule);
    }
}

void FrmPrincipal::construireBarreActions()
{
    // panneau indexes pctMenu: 2 is the agenda panel and 1 the contacts panel.
    struct Bouton { int panneau, x, y, w; const char* tip; };
    const Bouton boutons[] = {
        {2, 960, 5880, 255, "Ajouter un rendez-vous !"}, {2, 1320, 5880, 270, "Supprimer ce rendez-vous !"},
        {2, 1680, 5880, 270, "Modifier ce rendez-vous"}, {2, 2040, 5880, 330, "Voir ce rendez-vous !"},
        {1, 960, 6195, 255, "Ajouter un contact"},       {1, 1320, 6195, 270, "Supprimer ce contact"},
        {1, 1680, 6195, 270, "Modifier ce contact"},     {1, 2040, 6195, 330, "Voir ce contact"},
    };
    // Indices 0 to 3 are the agenda buttons and 4 to 7 the contact buttons, in the order passed to
    // appliquerSurvol.
    for (int i = 0; i < 8; ++i) {
        const Bouton& b = boutons[i];
        Controle* c = controleTwips(pctMenu[b.panneau], b.x, b.y, b.w, 285, QString::fromUtf8(b.tip));
        c->setAccessibleName(QString::fromUtf8(b.tip));
        c->setCursor(Qt::PointingHandCursor);
        imgBAction.definir(i, c);
        connect(c, &Controle::mouseMove, this, [this, i] { appliquerSurvol(SURVOL_BARRE_ACTIONS, i); });
    }
    for (int i = 0; i < 2; ++i) {
        // For i = 0 the picture goes on pctMenu[2] at y 5955, for i = 1 on pctMenu[1] at y 6270.
        // Each is 75 twips below its button row (5880 and 6195).
        Controle* deco = controleTwips(pctMenu[2 - i], 120, i == 0 ? 5955 : 6270, 615, 135);
        deco->setPicture(QPixmap(cheminSkin(QStringLiteral("imgAction_%1.png").arg(i))));
        imgAction.definir(i, deco);
    }
}

void FrmPrincipal::construirePanneauxSaisie()
{
    // Each entry holds the address of a member field, so one loop creates all five panels and
    // stores them.
    const struct { Controle** panneau; const char* fond; const char* nom; } panneaux[] = {
        {&pctMenuAjoutRV, "ajoutrv.png", "Ajouter un rendez-vous"},
        {&pctMenuModifRV, "modifrv.png", "Modifier un rendez-vous"},
        {&pctMenuVoirRV, "voirrv.png", "Voir un rendez-vous"},
        {&pctMenuAMContact, "amcontact.png", "Contact"},
        {&pctMenuVoirContact, "voircontact.png", "Voir un contact"},
    };
    for (const auto& p : panneaux) {
        // x = 480 × 15 = 7200 twips, past the form's 5520-twip width, so every entry panel starts
        // outside the visible area.
        Controle* c = controleTwips(this, 480 * 15, 900, 5490, 6495);
        c->setPictureFile(cheminSkin(QString::fromLatin1(p.fond)));
        c->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        c->setAccessibleName(QString::fromUtf8(p.nom));
        c->hide();
        *p.panneau = c;
    }
    const QString ajouter = QStringLiteral("Ajouter le rendez-vous !");
    const QString annuler = QStringLiteral("Annuler l'ajour d'un rendez-vous !");
    imgFAjout_Bajouter = controleTwips(pctMenuAjoutRV, 1425, 6210, 1230, 255, ajouter);
    imgFAjout_BAnnuler = controleTwips(pctMenuAjoutRV, 2760, 6210, 1230, 255, annuler);
    imgFModif_Bvalider = controleTwips(pctMenuModifRV, 1425, 6210, 1230, 255, ajouter);
    imgFModif_BAnnuler = controleTwips(pctMenuModifRV, 2760, 6210, 1230, 255, annuler);
    imgFAM_Bvalider = controleTwips(pctMenuAMContact, 1440, 6210, 1230, 255, ajouter);
    imgFAM_BAnnuler = controleTwips(pctMenuAMContact, 2775, 6210, 1230, 255, annuler);
    imgFVoir_Bvalider = controleTwips(pctMenuVoirRV, 2100, 6210, 1110, 255, annuler);
    imgFCVoir_Bvalider = controleTwips(pctMenuVoirContact, 2160, 6210, 1110, 255, annuler);
    const std::pair<Controle*, const char*> noms[] = {
        {imgFAjout_Bajouter, "Ajouter"}, {imgFAjout_BAnnuler, "Annuler"}, {imgFModif_Bvalider, "Valider"},
        {imgFModif_BAnnuler, "Annuler"}, {imgFAM_Bvalider, "Valider"}, {imgFAM_BAnnuler, "Annuler"},
        {imgFVoir_Bvalider, "Fermer"}, {imgFCVoir_Bvalider, "Fermer"}};
    for (const auto& [bouton, nom] : noms) {
        bouton->setStretch(true);
        bouton->setCursor(Qt::PointingHandCursor);
        bouton->setAccessibleName(QString::fromUtf8(nom));
    }
    // Hovering the appointment entry panels calls subInitImages and hovering the contact panels
    // calls subInitBoutons. pctMenuVoirRV gets no hover handler.
    for (Controle* c : {pctMenuAjoutRV, pctMenuModifRV})
        connect(c, &Controle::mouseMove, this, [] { subInitImages(); });
    for (Controle* c : {pctMenuAMContact, pctMenuVoirContact})
        connect(c, &Controle::mouseMove, this, [] { subInitBoutons(); });

}

// The main-menu strip must stay reachable over every panel, and the pop-up
// calendar over everything.
void FrmPrincipal::garderDevant()
{
    pctMenuPrincipal->raise();
    Calendrier->raise();
}

// The entry panels' boxes, pickers and lists are many and costly widgets;
// they are built while the progress window is up rather than before it.
void FrmPrincipal::construireSaisie()
{
    // The flag is set before anything is built, so a second call, even one made during
    // construction, returns at once and each part is built exactly once.
    if (saisieConstruite_)
        return;
    saisieConstruite_ = true;
    construirePanneauxContact();
    construirePanneauxRV();
    connecterSurvolSaisie();
    subNommerControlesSaisie(*this);
    // The two date fields are filled only if today's date text is known when construction runs.
    if (!strAujourdhui.isEmpty()) {
        dtpFModif_Date->setTexte(strAujourdhui);
        dtpFAjout_Date->setTexte(strAujourdhui);
    }
    // Emitted only after the controls have been built, connected and named.
    emit saisieConstruite();
}

void FrmPrincipal::demanderFermeture()
{
    bool annuler = false;
    emit fermeture(annuler);
}

void FrmPrincipal::closeEvent(QCloseEvent* e)
{
    // Handlers set annuler to true to keep the window open. The value comes back only through
    // direct connections, since the signal passes it by reference.
    bool annuler = false;
    emit fermeture(annuler);
    if (annuler)
        e->ignore();
    else
        e->accept();
}

void FrmPrincipal::Form_Resize()
{
    // fenetreReduite follows the minimised state; on any other state the title is set back to
    // "Corvane".
    if (isMinimized()) {
        fenetreReduite = true;
    } else {
        setWindowTitle(QStringLiteral("Corvane"));
        fenetreReduite = false;
    }
}

void FrmPrincipal::changeEvent(QEvent* e)
{
    // The base handling runs first; only window-state changes go on to Form_Resize.
    QWidget::changeEvent(e);
    if (e->type() == QEvent::WindowStateChange)
        Form_Resize();
}
