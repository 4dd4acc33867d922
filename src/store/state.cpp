#include "store/state.h"

#include "store/index_dates.h"
#include "store/journal.h"

TableExtensible<Contact> tabContact;
TableExtensible<Rendezvous> tabRendezvous;
int dernierContact = 0;
int dernierRendezvous = 0;

int nbContacts = 0;
int rvSelectionne = 0;
int heureSelectionnee = 0;
int iDecalageJour = 0;
int nbRVAujourdhui = 0;
QString strAujourdhui;
int rvEnModification = 0;
bool modeModifContact = false;
bool iconeNormale = false;
bool alerteActive = false;
bool demarrageWindows = false;
bool quitterApplication = false;
bool fenetreReduite = false;
bool panneauOuvert = false;
bool sonDisponible = false;
std::array<int, NB_GROUPES_SURVOL> survol{};
int iMenuActif = 0;
int iJourSemaine = 0;
quintptr hwndPrincipal = 0;
quintptr ancienneProcFenetre = 0;

void resetProgramState()
{
    tabContact.vider();
    tabRendezvous.vider();
    oublierIndexRendezvous();
    dernierContact = 0;
    dernierRendezvous = 0;
    journalContact = Journal{};
    journalRendezvous = Journal{};

    nbContacts = 0;
    rvSelectionne = 0;
    heureSelectionnee = 0;
    iDecalageJour = 0;
    nbRVAujourdhui = 0;
    strAujourdhui.clear();
    rvEnModification = 0;
    modeModifContact = false;
    iconeNormale = false;
    alerteActive = false;
    demarrageWindows = false;
    quitterApplication = false;
    fenetreReduite = false;
    panneauOuvert = false;
    sonDisponible = false;
    survol.fill(0);
    iMenuActif = 0;
    iJourSemaine = 0;
    hwndPrincipal = 0;
    ancienneProcFenetre = 0;
}
