/*
 * Exercises the contact and appointment editing panels through the window's click handlers:
 * action-bar buttons, validate and cancel buttons, and list selections. SetUp writes four contacts
 * and three appointments into a base with SQL before demarrer reads them, then opens panel 1, the
 * contacts list, so slots 1-4 and 1-3 are known in every test. Checks read tabContact and
 * tabRendezvous, the journals journalContact and journalRendezvous, and the message boxes shown
 * (messages, answered in order from reponses). After demanderFermeture with quitterApplication
 * set, they also read the rows written back to the base.
 */
#include "agenda/vue.h"
#include "editing/operations_contact.h"
#include "editing/operations_rv.h"
#include "editing/panneaux_contact.h"
#include "editing/panneaux_rv.h"
#include "widgets/liste_triee.h"
#include "widgets/saisie.h"
#include "store/journal.h"
#include "store/state.h"
#include "ui/etat_fenetre.h"
#include "ui/navigation.h"
#include "support/fenetre.h"
#include "ui/frm_menu.h"
#include "ui/frm_principal.h"
#include "agenda/navigation.h"
#include "editing/barre_actions.h"
#include "editing/commandes.h"
#include "store/regles.h"

namespace {

using Colonne = std::vector<int>;

class EditionTest : public FenetreTest {
protected:
    void SetUp() override
    {
        FenetreTest::SetUp();
        // The rows are written before demarrer, so they are read in at start like a stored diary.
        // Contact 3 ('Le', 'Gall Anne') shows the same text as contact 2, and contact 4 is linked
        // to appointments 1 and 2.
        creerBase();
        sql("INSERT INTO contact (Nom, Prenom) VALUES ('Dupont', 'Jean'), ('Le Gall', 'Anne'),"
            " ('Le', 'Gall Anne'), ('Zola', 'Emile')");
        sql("INSERT INTO rendezvous (Date, Heure_debut, Heure_fin, Titre, Priorite, Id_contact) VALUES"
            " ('05/03/2004', '10:00', '11:00', 'Dentiste', 1, 4),"
            " ('05/03/2004', '15:00', '16:00', 'Banque', 0, 4),"
            " ('06/03/2004', '09:00', '10:00', 'Courses', 2, 0)");
        demarrer();
        subOuvrirMenu(1);
    }

    void saisirContact(const QString& nom, const QString& prenom, const QString& societe = {})
    {
        // Button 4 opens the contact panel for a new entry. Box 1 takes the name, box 2 the first
        // name and box 0 the company, and the caller validates.
        imgBAction_Click(4);
        f().txtFContact_Text[1]->setTexte(nom);
        f().txtFContact_Text[2]->setTexte(prenom);
        f().txtFContact_Text[0]->setTexte(societe);
    }
    int ligne(const QString& texte)
    {
        // Returns the first index whose text matches exactly, or -1. With twin texts it finds only
        // the first of the two.
        for (int i = 0; i < f().lstFContact->nombre(); ++i)
            if (f().lstFContact->element(i) == texte)
                return i;
        return -1;
    }
    void choisirLigne(const QString& texte) { f().lstFContact->setListIndex(ligne(texte)); }
    void saisirRV(const QString& titre, const QString& contact = TEXTE_AUCUN_CONTACT)
    {
        // Hour 14 is set before button 0 opens the add panel, so the start box opens at 14:00 and
        // the end at 15:00. The contact is picked by its list text, which is TEXTE_AUCUN_CONTACT
        // by default.
        navigation().setHeure(14);
        imgBAction_Click(0);
        f().txtFAjout_Titre->setTexte(titre);
        f().lstFAjout_ContactRV->setListIndex(f().lstFAjout_ContactRV->findText(contact));
    }
};

TEST_F(EditionTest, ContactCommandsActOnTheNavigationsContact)
{
    // The list's line is the navigation's contact, and the commands read it there.
    choisirLigne("Zola Emile");
    // Selecting Zola's line sets the navigation's contact to slot 4, and the view entry becomes
    // enabled.
    EXPECT_EQ(navigation().contact(), 4);
    EXPECT_TRUE(frmMenu->menVoirContact->isEnabled());
    imgBAction_Click(7);
    EXPECT_TRUE(f().pctMenuVoirContact->isVisibleTo(&f()));
    EXPECT_EQ(f().lblFContact_Text[0]->text(), fctTexteNom(4));
    imgFCVoir_Bvalider_Click();

    // A selected contact gone from the diary (another program's change, a
    // synchronisation) is nothing to act on: no question, no panel.
    noterSuppressionContact(4);
    // The navigation is set back onto slot 4 after it is marked deleted, so delete (5) and modify
    // (6) face a deleted contact.
    navigation().setContact(4);
    EXPECT_FALSE(disponible(Commande::SupprimerContact));
    imgBAction_Click(5);
    imgBAction_Click(6);
    EXPECT_TRUE(messages.empty());
    EXPECT_FALSE(f().pctMenuAMContact->isVisibleTo(&f()));

    // Deleted by its command: the navigation follows the list's new line;
    // the list's "Aucun contact" is no contact.
    choisirLigne("Le Gall Anne");
    const int slot = navigation().contact();
    ASSERT_NE(slot, 0);
    // Each Oui deletes the navigation's contact, which then follows the list's new line. Slot 4 is
    // already gone and slots 1-3 go in turn, so the navigation ends on 0 and the modify entry is
    // disabled.
    for (int i = 0; i < 3; ++i) {
        reponses.push_back(platform::Reponse::Oui);
        imgBAction_Click(5);
    }
    EXPECT_TRUE(tabContact[slot].estSupprime);
    EXPECT_EQ(nbContacts, 0);
    EXPECT_EQ(navigation().contact(), 0);
    EXPECT_FALSE(frmMenu->menModifContact->isEnabled());
}

TEST_F(EditionTest, ContactValidationRefusesEmptyNamesAndDuplicates)
{
    // An empty first name is refused with a critical box. The panel stays open and keeps the typed
    // name.
    saisirContact("Dupont", "");
    imgFAM_Bvalider_Click();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].texte, QStringLiteral("Veuillez remplir correctement le formulaire !"));
    EXPECT_EQ(messages[0].titre, QStringLiteral("Attention !"));
    EXPECT_EQ(messages[0].icone, platform::Icone::Critique);
    EXPECT_TRUE(f().pctMenuAMContact->isVisibleTo(&f()));
    EXPECT_EQ(f().txtFContact_Text[1]->texte(), QStringLiteral("Dupont"));

    // With "Jean" the entry matches Dupont Jean: it is refused as a duplicate, nothing is added
    // (still 4), and the panel closes with its boxes emptied.
    f().txtFContact_Text[2]->setTexte(QStringLiteral("Jean"));
    imgFAM_Bvalider_Click();
    EXPECT_EQ(messages.back().texte, QStringLiteral("Ce contact existe déjà !"));
    EXPECT_EQ(dernierContact, 4);
    EXPECT_FALSE(f().pctMenuAMContact->isVisibleTo(&f()));
    EXPECT_TRUE(f().txtFContact_Text[1]->texte().isEmpty());

    // "DUPONT" in capitals is accepted, so the duplicate check minds case. The new contact takes
    // slot 5, is marked new and enters the add journal.
    saisirContact("DUPONT", "Jean");
    imgFAM_Bvalider_Click();
    EXPECT_EQ(dernierContact, 5);
    EXPECT_EQ(journalContact.ajoute.entrees, Colonne{5});
    EXPECT_TRUE(tabContact[5].estNouveau);
    EXPECT_EQ(ligne("DUPONT Jean") >= 0, true);
}

TEST_F(EditionTest, CompanyAndNoteAreCutAndWrittenBackIntoTheirBoxes)
{
    const struct { int societe, note, societeGardee, noteGardee; } cas[] = {
        {59, 249, 59, 249}, {60, 250, 60, 253}, {80, 400, 60, 253}};
    int n = 0;
    for (const auto& c : cas) {
        // Each pass uses a new name (Nom0, Nom1, ...) so that none is refused as a duplicate.
        saisirContact(QStringLiteral("Nom%1").arg(n++), "P", QString(c.societe, u's'));
        f().txtFContact_Text[12]->setTexte(QString(c.note, u'n'));
        imgFAM_Bvalider_Click();
        const Contact& k = tabContact[dernierContact];
        EXPECT_EQ(k.Societe.size(), c.societeGardee);
        EXPECT_EQ(k.Note.size(), c.noteGardee);
        EXPECT_EQ(k.Societe.endsWith("..."), c.societe >= 60);
    }
}

TEST_F(EditionTest, ModifyAndDeleteActOnTheLowerSlotOfTwins)
{
    // "Le Gall Anne" names slots 2 and 3; the list shows the text twice.
    choisirLigne("Le Gall Anne");
    // Choosing the shared text selects its first occurrence, which opens slot 2 ("Le Gall") for
    // modification. Only slot 2 gets the city and the modify journal entry.
    imgBAction_Click(6);
    EXPECT_TRUE(modeModifContact);
    EXPECT_EQ(f().txtFContact_Text[1]->texte(), QStringLiteral("Le Gall"));
    f().txtFContact_Text[5]->setTexte(QStringLiteral("Brest"));
    imgFAM_Bvalider_Click();
    EXPECT_EQ(tabContact[2].Ville, QStringLiteral("Brest"));
    EXPECT_TRUE(tabContact[3].Ville.isEmpty());
    EXPECT_EQ(journalContact.modifie.entrees, Colonne{2});
    EXPECT_FALSE(modeModifContact);

    choisirLigne("Zola Emile");
    // Answering Non leaves slot 4 as it was; the line is chosen again before the Oui.
    reponses = {platform::Reponse::Non};
    imgBAction_Click(5);
    EXPECT_EQ(messages.back().texte, QStringLiteral("Voulez-vous vraiment supprimer le contact ?"));
    EXPECT_EQ(messages.back().titre, QStringLiteral("Suppression d'un contact ?"));
    EXPECT_FALSE(tabContact[4].estSupprime);
    choisirLigne("Zola Emile");
    reponses = {platform::Reponse::Oui};
    imgBAction_Click(5);
    EXPECT_TRUE(tabContact[4].estSupprime);
    EXPECT_EQ(journalContact.supprime.entrees, Colonne{4});
    // Its two appointments lose their link, without a journal entry.
    EXPECT_EQ(tabRendezvous[1].Id_contact, 0);
    EXPECT_TRUE(tabRendezvous[2].estModifie);
    // journalRendezvous stays empty even though slot 2 is flagged estModifie.
    EXPECT_EQ(journalRendezvous, Journal{});
    EXPECT_EQ(ligne("Zola Emile"), -1);
}

TEST_F(EditionTest, TheContactPanelStoresIntoTheContactItWasOpenedOn)
{
    // The list redraws (menu strip, tray menu) and selects its first line
    // while the panel is open: the change still goes to the contact it shows.
    choisirLigne("Zola Emile");
    imgBAction_Click(6);
    subOuvrirMenu(1);
    imgMenuPrincipal_Click(0);
    imgMenuPrincipal_Click(0);
    ASSERT_EQ(f().lstFContact->listIndex(), 0);
    f().txtFContact_Text[5]->setTexte(QStringLiteral("Médan"));
    imgFAM_Bvalider_Click();
    EXPECT_EQ(tabContact[4].Ville, QStringLiteral("Médan"));
    EXPECT_EQ(tabContact[4].Nom, QStringLiteral("Zola"));
    EXPECT_EQ(tabContact[1].Nom, QStringLiteral("Dupont"));
    EXPECT_TRUE(tabContact[1].Ville.isEmpty());
    EXPECT_EQ(journalContact.modifie.entrees, Colonne{4});

    // Deleted from a menu while its panel was open: what was typed is kept
    // as a contact of its own.
    choisirLigne("Dupont Jean");
    imgBAction_Click(6);
    noterSuppressionContact(1);
    f().txtFContact_Text[5]->setTexte(QStringLiteral("Quimper"));
    // Slot 1 is marked deleted while its panel is open, so validating adds slot 5 holding the
    // panel's name and the new city.
    imgFAM_Bvalider_Click();
    ASSERT_EQ(dernierContact, 5);
    EXPECT_EQ(tabContact[5].Nom, QStringLiteral("Dupont"));
    EXPECT_EQ(tabContact[5].Ville, QStringLiteral("Quimper"));
}

TEST_F(EditionTest, TheAppointmentPanelStoresIntoItsAppointmentOrKeepsItWhenDeleted)
{
    navigation().choisir(2);
    imgBAction_Click(2);
    navigation().choisir(1);  // the agenda's selection moves meanwhile
    f().txtFModif_Titre->setTexte(QStringLiteral("Banque (rendez-vous)"));
    imgFModif_Bvalider_Click();
    EXPECT_EQ(tabRendezvous[2].Titre, QStringLiteral("Banque (rendez-vous)"));
    EXPECT_EQ(tabRendezvous[1].Titre, QStringLiteral("Dentiste"));

    navigation().choisir(3);
    imgBAction_Click(2);
    noterSuppressionRendezvous(3);  // from a menu, while the panel is open
    f().txtFModif_Titre->setTexte(QStringLiteral("Courses du samedi"));
    imgFModif_Bvalider_Click();
    // Slot 3 was deleted meanwhile, so validation creates slot 4 with the new title and the
    // panel's date, 06/03/2004, marked new.
    ASSERT_EQ(dernierRendezvous, 4);
    EXPECT_EQ(tabRendezvous[4].Titre, QStringLiteral("Courses du samedi"));
    EXPECT_EQ(tabRendezvous[4].Date, QStringLiteral("06/03/2004"));
    EXPECT_TRUE(tabRendezvous[4].estNouveau);
}

TEST_F(EditionTest, EachLineOfTwinsReachesItsOwnContact)
{
    // "Le Gall Anne" names slots 2 (Nom "Le Gall") and 3 (Nom "Le"), in that order.
    std::vector<int> lignesJumelles;
    for (int i = 0; i < f().lstFContact->nombre(); ++i)
        if (f().lstFContact->element(i) == QStringLiteral("Le Gall Anne"))
            lignesJumelles.push_back(i);
    ASSERT_EQ(lignesJumelles.size(), 2u);
    // The second occurrence must open slot 3 ("Le"), not the first slot that has that text.
    f().lstFContact->setListIndex(lignesJumelles[1]);
    imgBAction_Click(6);
    EXPECT_EQ(f().txtFContact_Text[1]->texte(), QStringLiteral("Le"));
    f().txtFContact_Text[5]->setTexte(QStringLiteral("Vannes"));
    imgFAM_Bvalider_Click();
    EXPECT_EQ(tabContact[3].Ville, QStringLiteral("Vannes"));
    EXPECT_TRUE(tabContact[2].Ville.isEmpty());

    f().lstFContact->setListIndex(lignesJumelles[1]);
    imgBAction_Click(7);
    EXPECT_EQ(f().lblFContact_Text[5]->text(), QString());
    // In the view panel, box 4 joins the postcode and the city with a space. Slot 3 has no
    // postcode, hence " Vannes".
    EXPECT_EQ(f().lblFContact_Text[4]->text(), QStringLiteral(" Vannes"));
    imgFCVoir_Bvalider_Click();

    f().lstFContact->setListIndex(lignesJumelles[1]);
    reponses = {platform::Reponse::Oui};
    imgBAction_Click(5);
    EXPECT_TRUE(tabContact[3].estSupprime);
    EXPECT_FALSE(tabContact[2].estSupprime);

    // The appointment panels' contact lists tell twins apart the same way.
    subViderContact(false);
    // Slot 1 is renamed in the base and in the table alike, which makes slots 1 and 2 twins now
    // that slot 3 is deleted.
    sql("UPDATE contact SET Nom = 'Le Gall', Prenom = 'Anne' WHERE Id_contact = 1");
    tabContact[1].Nom = QStringLiteral("Le Gall");
    tabContact[1].Prenom = QStringLiteral("Anne");
    navigation().setHeure(14);
    imgBAction_Click(0);
    f().txtFAjout_Titre->setTexte(QStringLiteral("Avec la seconde"));
    // Keeps the last matching index, the second twin, which must link slot 2. The modify panel
    // must then reselect that same line.
    int seconde = -1;
    for (int i = 0; i < f().lstFAjout_ContactRV->nombre(); ++i)
        if (f().lstFAjout_ContactRV->element(i) == QStringLiteral("Le Gall Anne"))
            seconde = i;
    f().lstFAjout_ContactRV->setListIndex(seconde);
    imgFAjout_Bajouter_Click();
    EXPECT_EQ(tabRendezvous[dernierRendezvous].Id_contact, 2);
    navigation().choisir(dernierRendezvous);
    imgBAction_Click(2);
    EXPECT_EQ(f().lstFModif_ContactRV->listIndex(), seconde);
}

TEST_F(EditionTest, AnAppointmentLinkedToAContactAddedThisRunShowsAndSavesIt)
{
    saisirContact("Neuf", "Contact");
    imgFAM_Bvalider_Click();
    // The appointment is linked to a contact added in this run. The view panel names it, the
    // modify panel reselects it, and after quitting, the stored row joins to contact "Neuf".
    saisirRV(QStringLiteral("Avec le nouveau"), QStringLiteral("Neuf Contact"));
    imgFAjout_Bajouter_Click();
    const int rv = dernierRendezvous;
    navigation().choisir(rv);
    imgBAction_Click(3);
    EXPECT_EQ(f().lblFVoir_Contact->text(), QStringLiteral("avec Neuf Contact"));
    imgFVoir_Bvalider_Click();
    navigation().choisir(rv);
    imgBAction_Click(2);
    EXPECT_EQ(f().lstFModif_ContactRV->currentText(), QStringLiteral("Neuf Contact"));
    imgFModif_BAnnuler_Click();
    // quitterApplication is set before the close request so that closing ends the run and writes
    // the changes to the base, which lignes then reads.
    quitterApplication = true;
    f().demanderFermeture();
    EXPECT_EQ(lignes("SELECT c.Nom FROM rendezvous r JOIN contact c ON c.Id_contact = r.Id_contact"
                     " WHERE r.Titre = 'Avec le nouveau'"),
              QStringList{"Neuf"});
}

TEST_F(EditionTest, ChangingOneFieldLeavesLongStoredFieldsWhole)
{
    // Only the city is typed. Fields longer than the panel's cuts (40000, 80 and 400 characters)
    // must come back whole rather than cut as new entries are.
    tabContact[4].Adresse1 = QString(40000, u'a');
    tabContact[4].Societe = QString(80, u's');
    tabContact[4].Note = QString(400, u'n');
    choisirLigne("Zola Emile");
    imgBAction_Click(6);
    f().txtFContact_Text[5]->setTexte(QStringLiteral("Médan"));
    imgFAM_Bvalider_Click();
    EXPECT_EQ(tabContact[4].Ville, QStringLiteral("Médan"));
    EXPECT_EQ(tabContact[4].Adresse1.size(), 40000);
    EXPECT_EQ(tabContact[4].Societe.size(), 80);
    EXPECT_EQ(tabContact[4].Note.size(), 400);
}

TEST_F(EditionTest, ViewPanelShowsCompanyOrName)
{
    tabContact[1].Societe = QStringLiteral("ACME");
    tabContact[1].CP = QStringLiteral("29200");
    tabContact[1].Note = QStringLiteral("Appeler le matin");
    choisirLigne("Dupont Jean");
    imgBAction_Click(7);
    // With a company, box 0 reads "Société : " followed by the company and box 1 the name. Box 4
    // joins the postcode 29200 and the empty city with a space.
    EXPECT_EQ(f().lblFContact_Text[0]->text(), QStringLiteral("Société : ACME"));
    EXPECT_EQ(f().lblFContact_Text[1]->text(), QStringLiteral("Dupont Jean"));
    EXPECT_EQ(f().lblFContact_Text[4]->text(), QStringLiteral("29200 "));
    EXPECT_EQ(f().txtFContactVoir_Text->texte(), QStringLiteral("Appeler le matin"));
    EXPECT_TRUE(f().txtFContactVoir_Text->isReadOnly());
    imgFCVoir_Bvalider_Click();
    choisirLigne("Zola Emile");
    imgBAction_Click(7);
    // Without a company the name moves to box 0 and box 1 stays empty.
    EXPECT_EQ(f().lblFContact_Text[0]->text(), QStringLiteral("Zola Emile"));
    EXPECT_TRUE(f().lblFContact_Text[1]->text().isEmpty());
}

TEST_F(EditionTest, ContactListRightClickOpensTheRightMenu)
{
    choisirLigne("Zola Emile");
    lstFContact_MouseDown(Qt::RightButton);
    // A selected contact opens "Menu Contact", and an empty list opens "Menu Contact 2".
    EXPECT_EQ(menusAffiches, QStringList{"Menu Contact"});
    for (int k = 1; k <= dernierContact; ++k)
        tabContact[k].estSupprime = true;
    subRafraichirVue();
    lstFContact_MouseDown(Qt::RightButton);
    EXPECT_EQ(menusAffiches.last(), QStringLiteral("Menu Contact 2"));
    // Without contacts the bar's delete, modify and view do nothing.
    const auto avant = journalContact;
    // Delete, modify and view leave the journal as it was and open no panel.
    for (int i : {5, 6, 7})
        imgBAction_Click(i);
    EXPECT_EQ(journalContact, avant);
    EXPECT_FALSE(f().pctMenuAMContact->isVisibleTo(&f()));
}

TEST_F(EditionTest, AppointmentAddReadsThePanelWithItsCutsAndLink)
{
    saisirRV(QString(70, u't'), QStringLiteral("Zola Emile"));
    EXPECT_EQ(f().dtpFAjout_Heure1->texte(), QStringLiteral("14:00:00"));
    EXPECT_EQ(f().dtpFAjout_Heure2->texte(), QStringLiteral("15:00:00"));
    EXPECT_EQ(f().dtpFAjout_Date->texte(), QStringLiteral("05/03/2004"));
    f().txtFAjout_Desciption->setTexte(QString(250, u'd'));
    f().lstFAjout_PrioriteRV->setListIndex(2);
    imgFAjout_Bajouter_Click();
    ASSERT_EQ(dernierRendezvous, 4);
    const Rendezvous& rv = tabRendezvous[4];
    // The 70-character title is cut to 57 plus "...", and the 250-character description keeps 250
    // plus "...".
    EXPECT_EQ(rv.Titre, QString(57, u't') + "...");
    EXPECT_EQ(rv.Description.size(), 253);
    // The boxes show seconds, but times are stored as HH:MM. List index 2 is stored as priority 2,
    // and Zola's line links slot 4.
    EXPECT_EQ(rv.Heure_debut, QStringLiteral("14:00"));
    EXPECT_EQ(rv.Heure_fin, QStringLiteral("15:00"));
    EXPECT_EQ(rv.Priorite, 2);
    EXPECT_EQ(rv.Id_contact, 4);
    EXPECT_EQ(journalRendezvous.ajoute.entrees, Colonne{4});
    EXPECT_FALSE(f().pctMenuAjoutRV->isVisibleTo(&f()));
    EXPECT_EQ(f().dtpFAjout_Heure1->texte(), QStringLiteral("08:00:00"));  // reset after adding
}

TEST_F(EditionTest, AppointmentValidationAndContactsAddedThisRun)
{
    // An empty title is refused: the panel stays open and there are still three appointments.
    saisirRV(QString());
    imgFAjout_Bajouter_Click();
    EXPECT_EQ(messages.back().texte, QStringLiteral("Veuillez remplir correctement le formulaire !"));
    EXPECT_TRUE(f().pctMenuAjoutRV->isVisibleTo(&f()));
    EXPECT_EQ(dernierRendezvous, 3);

    saisirContact("Neuf", "Contact");
    imgFAM_Bvalider_Click();
    saisirRV(QStringLiteral("Avec le nouveau"), QStringLiteral("Neuf Contact"));
    EXPECT_EQ(f().lstFAjout_ContactRV->element(0), TEXTE_AUCUN_CONTACT);
    imgFAjout_Bajouter_Click();
    EXPECT_EQ(tabRendezvous[dernierRendezvous].Id_contact, 0);  // it has no identifier yet
}

TEST_F(EditionTest, ModifyPanelLoadsAndStoresWithTheJournal)
{
    navigation().choisir(1);
    imgBAction_Click(2);
    // rvEnModification holds slot 1 while the panel is open and is back to 0 after validation,
    // which also clears the navigation's selection.
    EXPECT_EQ(rvEnModification, 1);
    EXPECT_EQ(f().txtFModif_Titre->texte(), QStringLiteral("Dentiste"));
    EXPECT_EQ(f().lstFModif_ContactRV->currentText(), QStringLiteral("Zola Emile"));
    EXPECT_EQ(f().lstFModif_PrioriteRV->listIndex(), 1);
    EXPECT_EQ(f().dtpFModif_Heure1->texte(), QStringLiteral("10:00:00"));
    f().txtFModif_Titre->setTexte(QStringLiteral("Dentiste (contrôle)"));
    f().lstFModif_ContactRV->setListIndex(0);
    imgFModif_Bvalider_Click();
    EXPECT_EQ(tabRendezvous[1].Titre, QStringLiteral("Dentiste (contrôle)"));
    EXPECT_EQ(tabRendezvous[1].Id_contact, 0);
    EXPECT_EQ(journalRendezvous.modifie.entrees, Colonne{1});
    EXPECT_EQ(rvEnModification, 0);
    EXPECT_EQ(navigation().selection().slot, 0);

    // A stored priority outside 0..2 shows as "Faible" and is kept unless validated.
    tabRendezvous[3].Priorite = 7;
    subModifierRV(false, 3);
    EXPECT_EQ(f().lstFModif_PrioriteRV->currentText(), QStringLiteral("Faible"));
    imgFModif_BAnnuler_Click();
    EXPECT_EQ(tabRendezvous[3].Priorite, 7);
    subModifierRV(true, 0);  // slot 0 changes nothing
    EXPECT_EQ(journalRendezvous.modifie.nb(), 1);
}

TEST_F(EditionTest, AMovedAppointmentShowsOnItsNewDayOnly)
{
    subOuvrirMenu(2);
    setJourSelectionne(QDate(2004, 3, 5));
    subRafraichirVue();
    ASSERT_EQ(f().lblAgendaTitre[10]->text(), QStringLiteral("Dentiste"));
    // subModifierRV(false, 1) opens slot 1 for editing. Moving it to 06/03 redraws the current
    // day: row 10 on 05/03 empties, and on 06/03 Dentiste joins Courses at 9 h.
    subModifierRV(false, 1);
    f().dtpFModif_Date->setTexte(QStringLiteral("06/03/2004"));
    imgFModif_Bvalider_Click();
    EXPECT_TRUE(f().lblAgendaTitre[10]->text().isEmpty());
    setJourSelectionne(QDate(2004, 3, 6));
    subRafraichirVue();
    EXPECT_EQ(f().lblAgendaTitre[10]->text(), QStringLiteral("Dentiste"));
    EXPECT_EQ(f().lblAgendaTitre[9]->text(), QStringLiteral("Courses"));
}

TEST_F(EditionTest, ViewPanelNamesTheContactOrSaysItIsGone)
{
    // Contact 99 is in no slot, so slot 2 reads that its contact no longer exists. Slot 3 has
    // contact 0 and reads "Aucun Contact". Priorities 1, 0 and 2 read Moyenne, Faible and Haute.
    tabRendezvous[2].Id_contact = 99;
    const struct { int slot; const char* contact; const char* priorite; } cas[] = {
        {1, "avec Zola Emile", "Moyenne"}, {2, "Le contact n'existe plus !", "Faible"},
        {3, "Aucun Contact", "Haute"}};
    for (const auto& c : cas) {
        navigation().choisir(c.slot);
        imgBAction_Click(3);
        EXPECT_EQ(f().lblFVoir_Contact->text(), QString::fromUtf8(c.contact));
        EXPECT_EQ(f().lblFVoir_Priorite->text(), QString::fromUtf8(c.priorite));
        EXPECT_TRUE(f().txtFVoir_Description->isReadOnly());
    }
    // The loop ends on slot 3, whose times are 09:00 to 10:00.
    EXPECT_EQ(f().lblFVoir_Heure1->text(), QStringLiteral("09:00:00"));
    EXPECT_EQ(f().lblFVoir_Heure2->text(), QStringLiteral("10:00:00"));
    // No end time: nothing shows, not a lone ":00".
    tabRendezvous[3].Heure_fin.clear();
    imgBAction_Click(3);
    EXPECT_EQ(f().lblFVoir_Heure2->text(), QString());
}

TEST_F(EditionTest, EndTimeFollowsStartAndStopsAtMidnight)
{
    navigation().setHeure(23);
    imgBAction_Click(0);
    EXPECT_EQ(f().dtpFAjout_Heure1->texte(), QStringLiteral("23:00:00"));
    // At 23 h the end stops at 23:59 instead of passing midnight.
    EXPECT_EQ(f().dtpFAjout_Heure2->texte(), QStringLiteral("23:59:00"));
    f().dtpFAjout_Heure2->setTexte(QStringLiteral("16:45"));
    f().dtpFAjout_Heure1->setTexte(QStringLiteral("14:30"));
    // Changing the start to 14:30 rewrites the end that was typed, here from 16:45 to 15:45.
    EXPECT_EQ(f().dtpFAjout_Heure2->texte(), QStringLiteral("15:45:00"));
}

TEST_F(EditionTest, ActionBarDeleteAsksAndTouchesOnlyTheSelectedAppointment)
{
    // Button 1 with nothing selected asks nothing.
    imgBAction_Click(1);
    EXPECT_TRUE(messages.empty());  // nothing selected: nothing asked
    navigation().choisir(2);
    reponses = {platform::Reponse::Non};
    imgBAction_Click(1);
    EXPECT_EQ(messages.back().titre, QStringLiteral("Suppression d'un rendez-vous ?"));
    EXPECT_FALSE(tabRendezvous[2].estSupprime);
    // The selection is set again before Oui. Only slot 2 is deleted and journaled, the contact
    // journal stays empty, and no panel is left open.
    navigation().choisir(2);
    reponses = {platform::Reponse::Oui};
    imgBAction_Click(1);
    EXPECT_TRUE(tabRendezvous[2].estSupprime);
    EXPECT_EQ(journalRendezvous.supprime.entrees, Colonne{2});
    EXPECT_EQ(journalContact, Journal{});
    EXPECT_FALSE(panneauOuvert);
}

TEST_F(EditionTest, TablesTakeNewRecordsPastTheOldSizes)
{
    // The counters are forced to 2000 and 1000. The next records land in slots 2001 and 1001 with
    // no message, so the tables grow past those counts.
    dernierContact = 2000;
    const auto avant = messages.size();
    saisirContact("Nouveau", "Venu");
    imgFAM_Bvalider_Click();
    EXPECT_EQ(messages.size(), avant);
    EXPECT_EQ(tabContact[2001].Nom, QStringLiteral("Nouveau"));
    EXPECT_EQ(journalContact.ajoute.entrees, Colonne{2001});

    dernierRendezvous = 1000;
    saisirRV(QStringLiteral("Un de plus"));
    imgFAjout_Bajouter_Click();
    EXPECT_EQ(messages.size(), avant);
    EXPECT_EQ(tabRendezvous[1001].Titre, QStringLiteral("Un de plus"));
    EXPECT_EQ(journalRendezvous.ajoute.entrees, Colonne{1001});
}

TEST_F(EditionTest, ChangesReachTheFileAtQuit)
{
    saisirContact("Martin", "Paul");
    imgFAM_Bvalider_Click();
    saisirRV(QStringLiteral("Réunion"), QStringLiteral("Zola Emile"));
    imgFAjout_Bajouter_Click();
    navigation().choisir(3);
    reponses = {platform::Reponse::Oui};
    imgBAction_Click(1);
    quitterApplication = true;
    f().demanderFermeture();
    // At quit the new contact is row 5 in the base and the new appointment row is linked to
    // contact 4. Courses, deleted from slot 3, is gone from the rows.
    EXPECT_EQ(lignes("SELECT Nom FROM contact WHERE Id_contact = 5"), QStringList{"Martin"});
    EXPECT_EQ(lignes("SELECT Titre || '|' || Heure_debut || '|' || Id_contact FROM rendezvous ORDER BY rowid"),
              (QStringList{"Dentiste|10:00|4", "Banque|15:00|4", "Réunion|14:00|4"}));
}

} // namespace
