// The day agenda: 24 hour rows of the selected day.
#include "agenda/agenda_jour.h"
#include "agenda/vue.h"

#include "store/textes.h"
#include "store/occurrences_agenda.h"
#include "store/regles.h"
#include "store/state.h"
#include "ui/etat_fenetre.h"
#include "ui/navigation.h"
#include "ui/frm_principal.h"

namespace {

Controle* copieSous(Tableau<Controle>& tableau, int index)
{
    Controle* c = tableau.charger(index);
    c->move(c->x(), tableau[index - 1]->y() + 15);
    return c;
}

} // namespace

void subCreerLignes()
{
    FrmPrincipal& f = *frmPrincipal;
    for (int r = 1; r <= 23; ++r) {
        for (Tableau<Controle>* t : {&f.imgBarreAgenda, &f.imgAgendaPriorite, &f.lblAgendaTitre,
                                     &f.imgFlecheBasAgenda, &f.imgFlechePointAgenda})
            copieSous(*t, r)->setVisible(t != &f.imgFlecheBasAgenda);
        for (int col = 1; col <= 7; ++col)
            copieSous(f.imgHeurePlanning[col], r)->show();
        if (r <= 10)
            copieSous(f.lblListeAgenda, r)->show();
    }
    f.connecterLignes();
}

namespace {

// What a row shows, drawn hour and priority square included, as one text a
// screen reader can read: "10 h : Réunion équipe, priorité Haute".
QString fctNomLigneAgenda(int heure, const QString& titre, int priorite, bool autres)
{
    QString nom = QStringLiteral("%1 h").arg(heure);
    if (titre.isEmpty() && priorite < 0)
        return nom;
    nom += QStringLiteral(" : ") + titre;
    if (priorite >= 0)
        nom += QStringLiteral(", priorité ") + QString::fromUtf8(priorite == 2 ? "Haute" : priorite == 1 ? "Moyenne" : "Faible");
    if (autres)
        nom += QStringLiteral(", autres rendez-vous à cette heure");
    return nom;
}

} // namespace

void subInitAgenda()
{
    FrmPrincipal& f = *frmPrincipal;
    navigation().choisir(0);
    navigation().setHeure(8);
    for (int h = 0; h <= 23; ++h)
        f.imgFlechePointAgenda[h]->setPicture(f.imgResVide.image());
}

void subRemplirAgenda()
{
    // The rows' final content is worked out first and then applied, so a
    // redraw touches only the rows that change.
    struct Ligne {
        QString titre, tag;
        int priorite = -1;
        bool fleche = false;
    } lignes[24];
    const QDate jour = jourSelectionne();
    // What covers the day without starting at one of its hours (a whole
    // day, or the rest of one begun the day before) heads the first row,
    // before what starts at midnight.
    const std::vector<Occurrence> occurrences = occurrencesDuJour(jour);
    for (const bool sansHeure : {true, false}) {
        for (const Occurrence& o : occurrences) {
            if ((o.journee || o.jour != jour) != sansHeure)
                continue;
            const Rendezvous& rv = tabRendezvous[o.slot];
            Ligne& l = lignes[sansHeure ? 0 : o.debut.hour()];
            l.priorite = rv.Priorite;
            if (!l.titre.isEmpty() || !l.tag.isEmpty()) {
                l.fleche = true;
                continue;
            }
            l.titre = !sansHeure   ? rv.Titre.texte()
                      : o.journee ? QStringLiteral("Journée : ") + rv.Titre
                                  : QStringLiteral("Suite : ") + rv.Titre;
            l.tag = QString::number(o.slot);
        }
    }
    FrmPrincipal& f = *frmPrincipal;
    for (int h = 0; h <= 23; ++h) {
        const Ligne& l = lignes[h];
        f.lblAgendaTitre[h]->setTexte(l.titre);
        f.lblAgendaTitre[h]->Tag = l.tag;
        const QString nom = fctNomLigneAgenda(h, l.titre, l.priorite, l.fleche);
        if (f.lblAgendaTitre[h]->accessibleName() != nom)
            f.lblAgendaTitre[h]->setAccessibleName(nom);
        f.imgAgendaPriorite[h]->setPicture(l.priorite < 0 ? f.imgResVide.image()
                                                          : f.imgResPrioritecouleur[l.priorite]);
        const QString priorite = l.priorite < 0 ? QString() : nom.section(QStringLiteral(", "), 1, 1);
        if (f.imgAgendaPriorite[h]->accessibleName() != priorite)
            f.imgAgendaPriorite[h]->setAccessibleName(priorite);
        if (l.fleche)
            f.imgFlecheBasAgenda[h]->setPicture(f.imgResFlecheBas.image());
        f.imgFlecheBasAgenda[h]->setVisible(l.fleche);
    }
}
