// The selected day: held by the navigation state, shown by the month
// calendar, moved by days.
#include "agenda/jour_selectionne.h"
#include "agenda/vue.h"

#include "store/textes.h"
#include "ui/etat_fenetre.h"
#include "ui/frm_principal.h"
#include "ui/navigation.h"

#include "widgets/calendrier_mois.h"

QDate jourSelectionne()
{
    return navigation().jour();
}

void setJourSelectionne(const QDate& jour)
{
    navigation().setJour(jour);  // the calendar follows
}

void subDecalerJour(int decalage, bool sansRafraichir)
{
    const QDate jour = jourSelectionne();
    const JourMoisAnnee r = fctDecalerJour({jour.day(), jour.month(), jour.year()}, decalage);
    setJourSelectionne(QDate(r.annee, r.mois, r.jour));
    if (!sansRafraichir) {
        subCompterRendezvous();
        subJourSemaine();
    }
}

void subJourSemaine()
{
    FrmPrincipal& f = *frmPrincipal;
    // The calendar counts Sunday as 1; the week strip starts on Monday.
    const int valeur = f.Calendrier->dayOfWeek();
    iJourSemaine = valeur == 1 ? 7 : valeur - 1;
    f.lblDateSelected->setText(fctDateTexte(jourSelectionne()));
    f.imgChoixJour[iJourSemaine - 1]->setPicture(f.imgResChoixJour.image());
    // The strip's marker is drawn; a screen reader hears it in the day's name.
    static const char* const jours[] = {"Lundi", "Mardi", "Mercredi", "Jeudi", "Vendredi", "Samedi", "Dimanche"};
    for (int i = 0; i < 7; ++i) {
        const QString nom = QString::fromUtf8(jours[i])
                            + (i == iJourSemaine - 1 ? QStringLiteral(", jour sélectionné") : QString());
        if (f.imgChoixJour[i]->accessibleName() != nom)
            f.imgChoixJour[i]->setAccessibleName(nom);
    }
}
