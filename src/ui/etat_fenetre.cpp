/*
 * Defines the shared window flags and counters with their start values. resetEtatFenetre writes
 * those same values back. It also resets the badge's and loading bar's counters and the navigation
 * state.
 */
#include "ui/etat_fenetre.h"

#include "ui/frm_chargement.h"
#include "ui/frm_message.h"
#include "ui/navigation.h"

int nbContacts = 0;
int rvEnModification = 0;
QDate jourRvEnModification;
int contactEnModification = 0;
bool modeModifContact = false;
bool iconeNormale = false;
bool alerteActive = false;
bool demarrageWindows = false;
bool quitterApplication = false;
bool fenetreReduite = false;
bool panneauOuvert = false;
bool sonDisponible = false;
// One slot per hover family, holding the index of that family's last hovered member.
std::array<int, NB_GROUPES_SURVOL> survol{};
int iJourSemaine = 0;
int essaisZoneNotification = 0;
// While 0, fctProcFenetre ignores every tray notification.
quintptr ancienneProcFenetre = 0;

void resetEtatFenetre()
{
    nbContacts = 0;
    rvEnModification = 0;
    jourRvEnModification = QDate();
    contactEnModification = 0;
    modeModifContact = false;
    iconeNormale = false;
    alerteActive = false;
    demarrageWindows = false;
    quitterApplication = false;
    fenetreReduite = false;
    panneauOuvert = false;
    sonDisponible = false;
    survol.fill(0);
    iJourSemaine = 0;
    essaisZoneNotification = 0;
    ancienneProcFenetre = 0;
    FrmMessage::compteurClignotement = 0;
    FrmMessage::fermerBadge = false;
    FrmChargement::segmentAffiche = 0;
    navigation().remettre();
}
