#include "store/ajouts.h"
#include "store/changements.h"
#include "store/index_dates.h"
#include "store/journal.h"
#include "store/operations.h"
#include "store/state.h"
#include "support/fixture.h"

namespace {

using Slots = std::vector<int>;

class AjoutsTest : public CorvaneTest {
protected:
    void SetUp() override
    {
        CorvaneTest::SetUp();
        connexion = QObject::connect(&changements(), &Changements::tablesChangees, [this] { ++signaux; });
    }
    void TearDown() override
    {
        QObject::disconnect(connexion);
        CorvaneTest::TearDown();
    }
    static Contact contact(const char* nom, const char* prenom)
    {
        Contact c;
        c.Nom = QString::fromUtf8(nom);
        c.Prenom = QString::fromUtf8(prenom);
        return c;
    }
    static Rendezvous rdv(const char* date, const char* titre)
    {
        Rendezvous r;
        r.Date = QString::fromUtf8(date);
        r.Heure_debut = QStringLiteral("10:00");
        r.Titre = QString::fromUtf8(titre);
        return r;
    }
    QMetaObject::Connection connexion;
    int signaux = 0;
};

TEST_F(AjoutsTest, ContactsAreCheckedCutJournalledAndAnnounced)
{
    Contact c = contact("Zola", "Émile");
    c.Societe = QString(70, u's');
    c.Note = QString(300, u'n');
    c.Id_contact = 99;
    c.estSupprime = true;  // bookkeeping of the given record is not taken
    const ResultatAjout r = fctAjouterContact(c);
    ASSERT_TRUE(r.reussi());
    EXPECT_EQ(r.slot, 1);
    const Contact& k = tabContact[1];
    EXPECT_EQ(k.Societe, QString(57, u's') + QStringLiteral("..."));
    EXPECT_EQ(k.Note.size(), 253);
    EXPECT_EQ(k.Id_contact, 0);
    EXPECT_TRUE(k.estNouveau);
    EXPECT_FALSE(k.estSupprime);
    EXPECT_EQ(journalContact.ajoute.entrees, Slots{1});
    EXPECT_EQ(signaux, 1);

    struct Cas {
        Contact contact;
        RefusAjout refus;
    } cas[] = {
        {contact("Zola", "Émile"), RefusAjout::ContactExiste},
        {contact("", "Émile"), RefusAjout::FormulaireIncomplet},
        {contact("Zola", ""), RefusAjout::FormulaireIncomplet},
    };
    for (const Cas& unCas : cas) {
        const ResultatAjout refus = fctAjouterContact(unCas.contact);
        EXPECT_EQ(refus.refus, unCas.refus);
        EXPECT_EQ(refus.slot, 0);
    }
    EXPECT_EQ(dernierContact, 1);
    EXPECT_EQ(signaux, 1);

    // A deleted contact's name is free again.
    noterSuppressionContact(1);
    EXPECT_TRUE(fctAjouterContact(contact("Zola", "Émile")).reussi());
}

TEST_F(AjoutsTest, AppointmentsNeedATitleAndAreFiledUnderTheirDay)
{
    EXPECT_EQ(fctAjouterRendezvous(rdv("05/03/2004", "")).refus, RefusAjout::FormulaireIncomplet);
    EXPECT_EQ(signaux, 0);
    const int a = fctAjouterRendezvous(rdv("05/03/2004", "Dentiste")).slot;
    const int b = fctAjouterRendezvous(rdv("06/03/2004", "Garage")).slot;
    const int c = fctAjouterRendezvous(rdv("05/03/2004", "Banque")).slot;
    EXPECT_EQ(signaux, 3);
    EXPECT_EQ(rendezvousDuJour(QDate(2004, 3, 5)), (Slots{a, c}));
    EXPECT_EQ(rendezvousDuJour(QDate(2004, 3, 6)), Slots{b});
    EXPECT_EQ(journalRendezvous.ajoute.entrees, (Slots{a, b, c}));

    // A change of date moves it; a table emptied and refilled is read again.
    tabRendezvous[a].Date = QStringLiteral("06/03/2004");
    reindexerRendezvous(a);
    EXPECT_EQ(rendezvousDuJour(QDate(2004, 3, 5)), Slots{c});
    EXPECT_EQ(rendezvousDuJour(QDate(2004, 3, 6)), (Slots{a, b}));
    resetProgramState();
    tabRendezvous[1] = rdv("07/03/2004", "Autre");
    tabRendezvous[2] = rdv("07/03/2004", "Encore");
    tabRendezvous[3] = rdv("bientôt", "Sans date");
    dernierRendezvous = 3;
    EXPECT_TRUE(rendezvousDuJour(QDate(2004, 3, 5)).empty());
    EXPECT_EQ(rendezvousDuJour(QDate(2004, 3, 7)), (Slots{1, 2}));
}

// Deleting goes through the same core: only a live record is deleted, the
// journal and the signal follow, a linked appointment loses its link.
TEST_F(AjoutsTest, DeletesTakeOnlyLiveRecordsAndAnnounceThem)
{
    const int hugo = fctAjouterContact(contact("Hugo", "Victor")).slot;
    Rendezvous r = rdv("05/03/2004", "Lecture");
    r.slotContactAjoute = hugo;
    const int lecture = fctAjouterRendezvous(r).slot;
    const int autre = fctAjouterRendezvous(rdv("05/03/2004", "Autre")).slot;
    signaux = 0;
    const struct {
        bool (*supprimer)(int);
        int slot;
        bool fait;
    } cas[] = {
        {fctSupprimerContact, 0, false},   {fctSupprimerContact, 9, false},
        {fctSupprimerContact, hugo, true}, {fctSupprimerContact, hugo, false},  // already deleted
        {fctSupprimerRendezvous, 0, false}, {fctSupprimerRendezvous, autre, true},
        {fctSupprimerRendezvous, autre, false},
    };
    int attendus = 0;
    for (const auto& c : cas) {
        EXPECT_EQ(c.supprimer(c.slot), c.fait) << c.slot;
        attendus += c.fait ? 1 : 0;
        EXPECT_EQ(signaux, attendus) << c.slot;
    }
    EXPECT_TRUE(tabContact[hugo].estSupprime);
    EXPECT_EQ(tabRendezvous[lecture].slotContactAjoute, 0);
    EXPECT_FALSE(tabRendezvous[lecture].estSupprime);
    EXPECT_TRUE(tabRendezvous[autre].estSupprime);
    EXPECT_FALSE(tabRendezvous[0].estSupprime);  // slot 0 never touched
}

// A change keeps the key and the marks; Société and Note are cut only when
// the user changed them.
TEST_F(AjoutsTest, AChangeCutsOnlyTheTextsTheUserChanged)
{
    const int slot = fctAjouterContact(contact("Hugo", "Victor")).slot;
    tabContact[slot].Id_contact = 12;
    tabContact[slot].Societe = QString(70, u's');  // stored long, by other means
    tabContact[slot].Note = QString(300, u'n');
    const struct {
        QString societe, note;
        int longueurSociete, longueurNote;
    } cas[] = {
        {QString(70, u's'), QString(300, u'n'), 70, 300},  // left as they were: whole
        {QString(80, u't'), QString(300, u'n'), 60, 300},  // the company typed: cut
        {QString(60, u't') + QString(20, u't'), QString(260, u'm'), 60, 253},
    };
    for (const auto& c : cas) {
        Contact v = contact("Hugo", "Léopold");
        v.Societe = c.societe;
        v.Note = c.note;
        signaux = 0;
        ASSERT_TRUE(fctModifierContact(slot, v));
        EXPECT_EQ(signaux, 1);
        EXPECT_EQ(tabContact[slot].Prenom, QStringLiteral("Léopold"));
        EXPECT_EQ(tabContact[slot].Societe.size(), c.longueurSociete);
        EXPECT_EQ(tabContact[slot].Note.size(), c.longueurNote);
        EXPECT_EQ(tabContact[slot].Id_contact, 12);
        EXPECT_TRUE(tabContact[slot].estNouveau);
    }
    EXPECT_TRUE(fctSupprimerContact(slot));
    signaux = 0;
    EXPECT_FALSE(fctModifierContact(slot, contact("Zola", "Émile")));
    EXPECT_FALSE(fctModifierContact(0, contact("Zola", "Émile")));
    EXPECT_EQ(signaux, 0);
    EXPECT_EQ(tabContact[slot].Nom, QStringLiteral("Hugo"));
}

} // namespace
