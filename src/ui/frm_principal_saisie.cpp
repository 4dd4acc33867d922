// The main window's design, continued: the controls of the five entry panels.
#include "ui/frm_principal.h"

#include "store/repetition.h"
#include "widgets/saisie.h"

#include <QGuiApplication>

using platform::px;

namespace {

// Verdana at the given size through platform::police; the Voir panel's date and hour labels pass
// true for souligne, every other caller takes the default false.
QFont verdana(qreal taille, bool souligne = false)
{
    return platform::police(QStringLiteral("Verdana"), taille, false, souligne);
}

// Sets one palette role of w through platform::colorer; the panels use it for each control's text
// colour and for the boxes' base colour.
void couleur(QWidget* w, QPalette::ColorRole role, const QColor& c)
{
    platform::colorer(w, role, c);
}

// Sets the geometry with all four design values converted by px, sets the accessible name, and
// hands back the same pointer with its own type. A caller can then store it straight into a typed
// member, as *p.date = place(new SelecteurDate(...)) does.
template <typename T>
T* place(T* w, int l, int t, int largeur, int hauteur, const QString& nom)
{
    w->setGeometry(px(l), px(t), px(largeur), px(hauteur));
    w->setAccessibleName(nom);
    return w;
}

// etiquette sets no text: the label starts empty. Only its place, font, text colour and described
// caption are set here.
Controle* etiquette(QWidget* parent, int l, int t, int largeur, int hauteur, const QFont& police,
                    QColor texte, const QString& nom)
{
    // The label reads as its text; what it holds is its description.
    auto* c = place(new Controle(parent), l, t, largeur, hauteur, QString());
    c->setAccessibleDescription(nom);
    c->setFont(police);
    couleur(c, QPalette::WindowText, texte);
    return c;
}

// multi picks a multi-line box. The font goes on the frame, while the dark grey text on white goes
// on the editor, because the editor is what draws the text.
ZoneTexte* zone(QWidget* parent, bool multi, int l, int t, int largeur, int hauteur, const QString& nom)
{
    // The box a screen reader lands on is the editor inside: it bears the
    // caption, and its frame none, so the caption is not read twice.
    auto* z = place(new ZoneTexte(parent, multi), l, t, largeur, hauteur, QString());
    z->editeur()->setAccessibleName(nom);
    z->setFont(verdana(9));
    couleur(z->editeur(), QPalette::Text, QColor(0x40, 0x40, 0x40));
    couleur(z->editeur(), QPalette::Base, Qt::white);
    return z;
}

// The same grey zone() gives an editor's text, shared by the labels and the appointment lists so
// every panel reads in one colour.
const QColor GRIS(0x40, 0x40, 0x40);

} // namespace

// Builds two contact panels. The add/modify panel pctMenuAMContact gets a title picture over
// thirteen boxes, and the view panel pctMenuVoirContact gets ten labels over a read-only note.
// Each control's index in its Tableau is its position in the tables below.
void FrmPrincipal::construirePanneauxContact()
{
    imgFContact_Titre = place(new Controle(pctMenuAMContact), 0, 0, 5490, 300, QStringLiteral("Contact"));
    imgFContact_Titre->setStretch(true);
    // The title takes the first picture of imgResPctContact as that bank holds it when this runs.
    imgFContact_Titre->setPicture(imgResPctContact[0]);
    struct Boite { int l, t, w, h; const char* nom; };
    // The table order is the box index in txtFContact_Text: 0 is Société and 12 is Note. Only
    // index 12 is made multi-line (i == 12 below), so the loop's bound 13 must stay equal to the
    // table's size.
    const Boite boites[13] = {
        {450, 675, 2595, 225, "Société"},   {450, 1320, 1770, 225, "Nom"},
        {3210, 1320, 1770, 225, "Prénom"},  {450, 1950, 4530, 225, "Adresse"},
        {450, 2595, 4530, 225, "Complément d'adresse"}, {450, 3240, 1770, 225, "Ville"},
        {3195, 3240, 1770, 225, "Code postal"}, {450, 3885, 1770, 225, "Pays"},
        {3195, 3885, 1770, 225, "Portable"}, {450, 4545, 1770, 225, "Téléphone"},
        {3195, 4545, 1770, 225, "Télécopie"}, {450, 5205, 4530, 225, "Email"},
        {450, 5805, 4530, 300, "Note"},
    };
    for (int i = 0; i < 13; ++i) {
        const Boite& b = boites[i];
        txtFContact_Text.definir(i, zone(pctMenuAMContact, i == 12, b.l, b.t, b.w, b.h,
                                         QString::fromUtf8(b.nom)));
    }

    // Ten labels, all at x 840 and 4215 wide, with hauts[i] as each one's top. Indices 0 and 1
    // both carry "Contact" and are drawn in the system Highlight colour; the rest are GRIS.
    const int hauts[10] = {795, 1080, 1560, 1920, 2280, 2640, 3000, 3240, 3480, 3870};
    const char* contenus[10] = {"Contact", "Contact", "Adresse", "Complément d'adresse", "Code postal et ville",
                                "Pays", "Téléphone", "Télécopie", "Portable", "Email"};
    for (int i = 0; i < 10; ++i)
        lblFContact_Text.definir(i, etiquette(pctMenuVoirContact, 840, hauts[i], 4215, 225, verdana(9),
                                              i <= 1 ? QGuiApplication::palette().color(QPalette::Highlight) : GRIS,
                                              QString::fromUtf8(contenus[i])));
    txtFContactVoir_Text = zone(pctMenuVoirContact, true, 360, 4560, 4770, 1335, QStringLiteral("Note"));
    txtFContactVoir_Text->setReadOnly(true);
    // The viewing note is read-only and capped at 253 characters.
    txtFContactVoir_Text->setMaxLength(253);
}

// The add and modify appointment panels share one layout, so a single loop builds both through a
// table of member addresses. The view panel is then built from labels at matching places.
void FrmPrincipal::construirePanneauxRV()
{
    struct Panneau {
        Controle* fond;
        SelecteurDate** date;
        ListeLigne** repeter;
        SelecteurDateFacultative** jusquau;
        SelecteurHeure **debut, **fin;
        ListeLigne **priorite, **contact;
        ZoneTexte **titre, **description;
    };
    // Each entry holds addresses of FrmPrincipal's own pointers, so *p.date = ... fills that
    // member. The initialiser order must follow the struct's field order: fond, date, repeter,
    // jusquau, debut, fin, priorite, contact, titre, description.
    const Panneau panneaux[2] = {
        {pctMenuAjoutRV, &dtpFAjout_Date, &lstFAjout_Repeter, &dtpFAjout_Jusquau, &dtpFAjout_Heure1, &dtpFAjout_Heure2, &lstFAjout_PrioriteRV,
         &lstFAjout_ContactRV, &txtFAjout_Titre, &txtFAjout_Desciption},
        {pctMenuModifRV, &dtpFModif_Date, &lstFModif_Repeter, &dtpFModif_Jusquau, &dtpFModif_Heure1, &dtpFModif_Heure2, &lstFModif_PrioriteRV,
         &lstFModif_ContactRV, &txtFModif_Titre, &txtFModif_Desciption},
    };
    for (const Panneau& p : panneaux) {
        *p.date = place(new SelecteurDate(p.fond), 495, 1020, 1350, 285, QStringLiteral("Date"));
        *p.repeter = place(new ListeLigne(p.fond, false), 2850, 1020, 2100, 225, QStringLiteral("Répéter"));
        *p.jusquau = place(new SelecteurDateFacultative(p.fond, QStringLiteral("Sans fin")), 2850, 1725, 1350, 285,
                           QStringLiteral("Jusqu'au"));
        (*p.jusquau)->setToolTip(QStringLiteral("Dernier jour où il se répète (Suppr : sans fin)"));
        (*p.jusquau)->setAccessibleDescription((*p.jusquau)->toolTip());
        // "Personnalisé" joins the list only while a record's own rule shows.
        for (int i = 0; i < static_cast<int>(Repetition::Personnalisee); ++i)
            (*p.repeter)->ajouter(fctTextesRepetition()[i], i);
        (*p.repeter)->setListIndex(0);
        (*p.jusquau)->setEnabled(false);
        // Only a date can end a repetition: "Jamais" leaves nothing to end.
        SelecteurDateFacultative* jusquau = *p.jusquau;
        // The connection is made after setListIndex(0), so the starting state comes from the
        // explicit setEnabled(false) above. From then on, index 0 disables the end date and any
        // later entry enables it. The lambda captures the local pointer, not p, because p refers
        // into a table that dies when this function returns.
        connect(*p.repeter, &QComboBox::currentIndexChanged, jusquau,
                [jusquau](int index) { jusquau->setEnabled(index > 0); });
        *p.debut = place(new SelecteurHeure(p.fond), 495, 1725, 1350, 285, QStringLiteral("Début"));
        *p.fin = place(new SelecteurHeure(p.fond), 495, 2400, 1350, 285, QStringLiteral("Fin"));
        (*p.debut)->setTime(QTime(8, 0));
        (*p.fin)->setTime(QTime(9, 0));
        *p.priorite = place(new ListeLigne(p.fond, false), 2850, 2400, 1350, 225, QStringLiteral("Priorité"));
        *p.titre = zone(p.fond, false, 480, 3120, 4440, 225, QStringLiteral("Titre"));
        *p.description = zone(p.fond, true, 495, 3810, 4440, 1560, QStringLiteral("Description"));
        *p.contact = place(new ListeLigne(p.fond, true), 495, 5790, 2655, 225, QStringLiteral("Contact"));
        // On the accessibility bus a list reads as its chosen item: its caption goes in the description.
        for (QWidget* w : std::initializer_list<QWidget*>{*p.priorite, *p.contact, *p.repeter})
            w->setAccessibleDescription(w->accessibleName());
        // The date, time and list controls share Verdana 8.5 and GRIS. The title and description
        // boxes keep zone()'s Verdana 9.
        for (QWidget* w : std::initializer_list<QWidget*>{*p.date, *p.repeter, *p.jusquau, *p.debut, *p.fin,
                                                          *p.priorite, *p.contact}) {
            w->setFont(verdana(8.5));
            couleur(w, QPalette::Text, GRIS);
        }
    }

    Controle* v = pctMenuVoirRV;
    // The view panel's labels sit at nearly the add panel's places (date at 480/1020 against
    // 495/1020). Only the date is red.
    lblFVoir_Date = etiquette(v, 480, 1020, 1575, 255, verdana(9, true), QColor(0xFF, 0, 0), QStringLiteral("Date"));
    lblFVoir_Repetition = etiquette(v, 2820, 1020, 2355, 255, verdana(9), GRIS, QStringLiteral("Répétition"));
    lblFVoir_Heure1 = etiquette(v, 480, 1725, 1575, 255, verdana(9, true), GRIS, QStringLiteral("Début"));
    lblFVoir_Heure2 = etiquette(v, 480, 2400, 1695, 255, verdana(9, true), GRIS, QStringLiteral("Fin"));
    lblFVoir_Priorite = etiquette(v, 2820, 2400, 1455, 255, verdana(9, true), GRIS, QStringLiteral("Priorité"));
    lblFVoir_Titre = etiquette(v, 480, 3120, 4455, 255, verdana(9.75, true), GRIS, QStringLiteral("Titre"));
    txtFVoir_Description = zone(v, true, 480, 3840, 4695, 1575, QStringLiteral("Description"));
    // This comes after zone(), so the light green base replaces the white that zone() set.
    couleur(txtFVoir_Description->editeur(), QPalette::Base, QColor(0xC0, 0xFF, 0xC0));
    lblFVoir_Contact = etiquette(v, 480, 5760, 4695, 255, verdana(9), GRIS, QStringLiteral("Contact"));
}

// Each button, on mouse move, shows picture 1 of its own bank and puts its partner back to picture
// 0 of the partner's bank. The two view buttons have no partner, so they pass a null partner and
// an empty pixmap. The buttons must already exist when this runs. p is captured by value because
// the table is local.
void FrmPrincipal::connecterSurvolSaisie()
{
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

// A null partner is left as it is, so a lone button only changes its own picture.
void FrmPrincipal::survolBouton(Controle* bouton, const QPixmap& dessus, Controle* partenaire, const QPixmap& repos)
{
    bouton->setPicture(dessus);
    if (partenaire)
        partenaire->setPicture(repos);
}
