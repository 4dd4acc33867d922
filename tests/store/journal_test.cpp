#include "store/journal.h"
#include "store/state.h"
#include "support/fixture.h"

#include <string>

namespace {

using Colonne = std::vector<int>;

class JournalTest : public CorvaneTest {
protected:
    // Loaded records: contacts 1..3 (ids 11..13), appointments 1..3 (ids 21..23).
    void SetUp() override
    {
        CorvaneTest::SetUp();
        for (int k = 1; k <= 3; ++k) {
            tabContact[k].Id_contact = static_cast<qint16>(10 + k);
            tabRendezvous[k].Id_rendezvous = static_cast<qint16>(20 + k);
        }
        dernierContact = 3;
        dernierRendezvous = 3;
    }
};

// Operation script: "+" adds (slot = next), "mN" stores a change to N, "dN" deletes N.
void jouer(const std::string& script, int (*ajout)(), void (*modification)(int), void (*suppression)(int))
{
    for (std::size_t i = 0; i < script.size(); ++i) {
        const char op = script[i];
        if (op == '+') {
            ajout();
        } else if (op == 'm' || op == 'd') {
            const int slot = script[++i] - '0';
            op == 'm' ? modification(slot) : suppression(slot);
        }
    }
}

void jouerContacts(const std::string& script)
{
    jouer(script, noterAjoutContact, noterModificationContact, noterSuppressionContact);
}

void jouerRendezvous(const std::string& script)
{
    jouer(script, noterAjoutRendezvous, noterModificationRendezvous, noterSuppressionRendezvous);
}

struct CasJournal {
    const char* script;
    Colonne ajoute, modifie, supprime;
};

// The journal holds the case's columns, and the other journal stays empty.
void verifier(const Journal& journal, const Journal& autre, const CasJournal& c)
{
    EXPECT_EQ(journal.ajoute.entrees, c.ajoute) << c.script;
    EXPECT_EQ(journal.modifie.entrees, c.modifie) << c.script;
    EXPECT_EQ(journal.supprime.entrees, c.supprime) << c.script;
    EXPECT_EQ(autre, Journal{}) << c.script;
}

TEST_F(JournalTest, ContactOperationsLeaveTheDescribedColumns)
{
    const CasJournal cas[] = {
        {"", {}, {}, {}},
        {"+", {4}, {}, {}},
        {"+d4", {}, {}, {}},                    // added then deleted: no trace
        {"+m4m4d4", {}, {4}, {}},               // one of two modified entries is withdrawn
        {"m1m1", {}, {1, 1}, {}},               // every store appends
        {"m2d2", {}, {2}, {2}},                 // a deleted loaded record keeps its modified entry
        {"+++d4", {6, 5}, {}, {}},              // the last entry moves into the freed row
        {"d3d1", {}, {}, {3, 1}},
        {"+m4", {4}, {4}, {}},                  // a new contact's change is journaled too
    };
    for (const auto& c : cas) {
        SetUp();
        jouerContacts(c.script);
        verifier(journalContact, journalRendezvous, c);
    }
}

TEST_F(JournalTest, AppointmentOperationsLeaveTheDescribedColumns)
{
    const CasJournal cas[] = {
        {"m1m1", {}, {1, 1}, {}},
        {"+m4m4", {4}, {}, {}},                 // changes to a new appointment are not journaled
        {"+d4", {}, {}, {}},
        {"m2d2m2", {}, {2}, {2}},               // no change is noted once deleted
        {"++++d5", {4, 7, 6}, {}, {}},
        {"d1d2d3", {}, {}, {1, 2, 3}},
    };
    for (const auto& c : cas) {
        SetUp();
        jouerRendezvous(c.script);
        verifier(journalRendezvous, journalContact, c);
    }
}

TEST_F(JournalTest, FlagsFollowTheJournal)
{
    jouerContacts("+m4");
    EXPECT_TRUE(tabContact[4].estNouveau);
    EXPECT_TRUE(tabContact[4].estModifie);
    jouerContacts("d4");
    EXPECT_FALSE(tabContact[4].estNouveau);
    EXPECT_FALSE(tabContact[4].estModifie);
    EXPECT_TRUE(tabContact[4].estSupprime);
    // The mark never goes back: the next contact takes a new slot.
    EXPECT_EQ(noterAjoutContact(), 5);
}

TEST_F(JournalTest, WithdrawMovesTheLastEntryAndTakesOneOccurrence)
{
    ColonneJournal c;
    for (int s : {7, 8, 9, 8, 10})
        ajouterEntree(c, s);
    retirerEntree(c, 8);
    EXPECT_EQ(c.entrees, (Colonne{7, 10, 9, 8}));
    retirerEntree(c, 8);  // the slot held by the last entry: just cleared
    EXPECT_EQ(c.entrees, (Colonne{7, 10, 9}));
    retirerEntree(c, 42);
    EXPECT_EQ(c.entrees, (Colonne{7, 10, 9}));
}

TEST_F(JournalTest, DeletingAContactUnlinksItsAppointmentsWithoutJournal)
{
    tabRendezvous[1].Id_contact = 12;
    tabRendezvous[3].Id_contact = 12;
    tabRendezvous[2].Id_contact = 13;
    noterSuppressionContact(2);
    EXPECT_EQ(tabRendezvous[1].Id_contact, 0);
    EXPECT_EQ(tabRendezvous[3].Id_contact, 0);
    EXPECT_TRUE(tabRendezvous[1].estModifie);
    EXPECT_EQ(tabRendezvous[2].Id_contact, 13);
    EXPECT_FALSE(tabRendezvous[2].estModifie);
    EXPECT_EQ(journalContact.supprime.entrees, Colonne{2});
    EXPECT_EQ(journalRendezvous, Journal{});
}

TEST_F(JournalTest, ColumnsKeepGrowingPastTwoHundred)
{
    for (int i = 0; i < 450; ++i)
        noterModificationContact(1 + i % 3);
    EXPECT_EQ(journalContact.modifie.nb(), 450);
}

TEST_F(JournalTest, TablesGrowPastTheOldSizes)
{
    dernierContact = 2000;
    dernierRendezvous = 1000;
    EXPECT_EQ(noterAjoutContact(), 2001);
    EXPECT_EQ(noterAjoutRendezvous(), 1001);
    for (int i = 0; i < 40000; ++i)
        noterAjoutRendezvous();
    EXPECT_EQ(dernierRendezvous, 41001);
    EXPECT_TRUE(tabRendezvous[41001].estNouveau);
    EXPECT_EQ(journalContact.ajoute.entrees, Colonne{2001});
    EXPECT_EQ(journalRendezvous.ajoute.nb(), 40001);
    EXPECT_EQ(journalRendezvous.ajoute.entrees.back(), 41001);
}

TEST_F(JournalTest, ResetPutsEverythingBack)
{
    jouerContacts("+m1");
    static bool remiseFaite = false;
    static const bool enregistree = subEnregistrerRemise([] { remiseFaite = true; });
    ASSERT_TRUE(enregistree);
    remiseFaite = false;
    strAujourdhui = QStringLiteral("05/03/2004");
    resetProgramState();
    EXPECT_EQ(dernierContact, 0);
    EXPECT_EQ(journalContact, Journal{});
    EXPECT_TRUE(strAujourdhui.isEmpty());
    EXPECT_TRUE(remiseFaite);  // the run state other parts of the core registered
    EXPECT_TRUE(tabContact[1].Nom.isEmpty());
    EXPECT_FALSE(tabContact[4].estNouveau);
}

} // namespace
