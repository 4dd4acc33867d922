// The one view refresh, and the contacts list.
#include "agenda/vue.h"

#include "store/changements.h"
#include "widgets/calendrier_mois.h"
#include "widgets/liste_triee.h"
#include "store/regles.h"
#include "store/state.h"
#include "ui/etat_fenetre.h"
#include "ui/navigation.h"
#include "ui/frm_principal.h"

void subRafraichirVue()
{
    // The weekday strip and both counts are redrawn whatever panel is current; panel 0 draws
    // nothing else.
    subJourSemaine();
    switch (navigation().panneau()) {
    case 1:
        subRemplirContacts();
        break;
    case 2:
        subRemplirAgenda();
        break;
    case 3:
        subAfficherPlanning();  // blanks the grid and fills it in one pass
        break;
    default:
        break;
    }
    subCompterRendezvous();
}

void subRemplirContacts()
{
    FrmPrincipal& f = *frmPrincipal;
    ListeTriee& liste = *f.lstFContact;
    const QString aucun = QStringLiteral("Aucun contact");
    // Updates stay off while the list is emptied and refilled, and every return path turns them
    // back on.
    liste.setUpdatesEnabled(false);
    liste.vider();
    // With no contact stored, the list shows only the placeholder and the count reads 0, without
    // filtering.
    if (dernierContact == 0) {
        liste.ajouter(aucun);
        f.lblNbContact->setText(QStringLiteral("Nombre de contact : 0"));
        liste.setUpdatesEnabled(true);
        return;
    }
    // Only contacts accepted by fctContactListe are counted and listed. Each name is paired with
    // its slot in numeros.
    nbContacts = 0;
    QStringList noms;
    QList<int> numeros;  // each item reaches its own contact, whatever its text
    pourChaqueContact([&](int k) {
        if (fctContactListe(tabContact[k])) {
            noms << fctTexteNom(k);
            numeros << k;
            ++nbContacts;
        }
    });
    liste.remplir(noms, numeros);
    f.lblNbContact->setText(QStringLiteral("Nombre de contact : %1").arg(nbContacts));
    // When the filter keeps none, the placeholder is the only line; suivreListeContacts treats it
    // as no contact because nbContacts is 0.
    if (nbContacts == 0)
        liste.ajouter(aucun);
    liste.setListIndex(0);
    liste.setUpdatesEnabled(true);
}
