// The action bar under the agenda and under the contacts list.
#include "editing/barre_actions.h"
#include "editing/commandes.h"
#include "editing/aller_a.h"
#include "agenda/vue.h"
#include "editing/operations_contact.h"
#include "editing/operations_rv.h"
#include "editing/panneaux_contact.h"
#include "editing/panneaux_rv.h"
#include "widgets/liste_triee.h"
#include "widgets/saisie.h"
#include "platform/services.h"
#include "ui/etat_fenetre.h"
#include "ui/navigation.h"
#include "ui/frm_principal.h"
#include "ui/numeros.h"
#include "agenda/navigation.h"
#include "store/regles.h"

// Only platform::Reponse::Oui confirms; any other answer gives false.
bool fctConfirmerSuppressionRV()
{
    return platform::messageBox(QStringLiteral("Voulez-vous vraiment supprimer le rendez-vous ?"),
                                platform::Boutons::OuiNon, platform::Icone::Aucune,
                                QStringLiteral("Suppression d'un rendez-vous ?"))
           == platform::Reponse::Oui;
}

bool fctConfirmerSuppressionContact()
{
    return platform::messageBox(QStringLiteral("Voulez-vous vraiment supprimer le contact ?"),
                                platform::Boutons::OuiNon, platform::Icone::Aucune,
                                QStringLiteral("Suppression d'un contact ?"))
           == platform::Reponse::Oui;
}

bool subConfirmerSupprimerContact(int slot)
{
    if (!fctContactVivant(slot))
        return false;
    // This is cleared before the question is asked, so it stays cleared on Non as well as on Oui.
    panneauOuvert = false;
    if (!fctConfirmerSuppressionContact())
        return false;
    subSupprimerContact(slot);
    return true;
}

// A button with no command in commandeDuBouton does nothing. Any other goes through declencher, so
// it runs the same menu action, with its enabled state refreshed first.
void imgBAction_Click(int index)
{
    if (const Commande* commande = commandeDuBouton(index))
        declencher(*commande);
}
