#include "store/journal.h"
#include "store/regles.h"
#include "store/state.h"
#include "support/fixture.h"

namespace {

using Slots = std::vector<int>;

// A small book: twins by name, a deleted contact sharing a key, a contact
// added in this run (no key yet), and a diary around one day.
class ReglesTest : public CorvaneTest {
protected:
    void SetUp() override
    {
        CorvaneTest::SetUp();
        contact(1, "Hugo", "Victor", 10);
        contact(2, "Sand", "", 20);         // no Prenom: not listed
        contact(3, "Zola", "Émile", 30, true);  // deleted
        contact(4, "Zola", "Émile", 30);    // same key as the deleted one
        contact(5, "Hugo", "Victor", 0);    // added in this run
        dernierContact = 5;
        rdv(1, "05/03/2004", "09:15", false);
        rdv(2, "05/03/2004", "14:00", false);
        rdv(3, "5/3/2004", "14:30", false);   // same day, short form
        rdv(4, "05/03/2004", "14:45", true);  // deleted
        rdv(5, "06/03/2004", "14:00", false);
        rdv(6, "pas une date", "14:00", false);
        dernierRendezvous = 6;
    }
    static void contact(int slot, const char* nom, const char* prenom, qint64 id, bool supprime = false)
    {
        Contact& c = tabContact[slot];
        c.Nom = QString::fromUtf8(nom);
        c.Prenom = QString::fromUtf8(prenom);
        c.Id_contact = id;
        c.estSupprime = supprime;
    }
    static void rdv(int slot, const char* date, const char* debut, bool supprime)
    {
        Rendezvous& r = tabRendezvous[slot];
        r.Date = QString::fromUtf8(date);
        r.Heure_debut = QString::fromUtf8(debut);
        r.estSupprime = supprime;
    }
    static Rendezvous lien(qint64 id, int slotAjoute)
    {
        Rendezvous r;
        r.Id_contact = id;
        r.slotContactAjoute = slotAjoute;
        return r;
    }
};

TEST_F(ReglesTest, ContactPredicatesAndLookups)
{
    EXPECT_EQ(fctTexteNom(1), QStringLiteral("Hugo Victor"));
    EXPECT_EQ(fctTexteNom(2), QStringLiteral("Sand "));

    const struct {
        int slot;
        bool vivant, liste;
    } contacts[] = {{0, false, false}, {1, true, true},  {2, true, false}, {3, false, false},
                    {4, true, true},   {5, true, true},  {6, false, false}, {-1, false, false}};
    for (const auto& c : contacts) {
        SCOPED_TRACE(c.slot);
        EXPECT_EQ(fctContactVivant(c.slot), c.vivant);
        if (c.slot >= 1 && c.slot <= dernierContact) {
            EXPECT_EQ(fctContactListe(tabContact[c.slot]), c.liste);
        }
    }

    const struct {
        qint64 id;
        int slot;
    } cles[] = {{0, 0}, {10, 1}, {30, 4} /* the deleted twin is passed over */, {99, 0}};
    for (const auto& c : cles)
        EXPECT_EQ(fctSlotContact(c.id), c.slot) << c.id;

    const struct {
        const char *nom, *prenom;
        int slot;
    } noms[] = {{"Hugo", "Victor", 1}, {"Zola", "Émile", 4}, {"Sand", "", 2},
                {"hugo", "Victor", 0}, {"Hugo", "", 0},      {"", "", 0}};
    for (const auto& n : noms)
        EXPECT_EQ(fctContactExistant(QString::fromUtf8(n.nom), QString::fromUtf8(n.prenom)), n.slot) << n.nom;
}

TEST_F(ReglesTest, AnAppointmentsLinkNamesOneLiveContact)
{
    const struct {
        qint64 id;
        int slotAjoute;
        int lie;           // fctSlotContactLie
        int contact;       // a slot to test fctLieAuContact against
        bool lieAuContact;
    } cas[] = {
        {0, 0, 0, 1, false},   // no link
        {10, 0, 1, 1, true},   // by key
        {30, 0, 4, 3, true},   // the key of a deleted contact is still its link
        {30, 0, 4, 4, true},
        {0, 5, 5, 5, true},    // to a contact added in this run, by slot
        {0, 5, 5, 1, false},   // ... whatever key another contact has
        {10, 3, 0, 1, false},  // the slot wins over a stale key; the contact there is deleted
        {99, 0, 0, 5, false},  // a key nobody has; contact 5 has none
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(testing::Message() << c.id << '/' << c.slotAjoute);
        const Rendezvous rv = lien(c.id, c.slotAjoute);
        EXPECT_EQ(fctSlotContactLie(rv), c.lie);
        EXPECT_EQ(fctLieAuContact(rv, c.contact), c.lieAuContact);
    }
}

TEST_F(ReglesTest, AppointmentsOfADayAndHour)
{
    EXPECT_EQ(fctDateRendezvous(3), QDate(2004, 3, 5));
    EXPECT_FALSE(fctDateRendezvous(6).isValid());
    // The reading follows a changed text.
    tabRendezvous[6].Date = QStringLiteral("07/03/2004");
    EXPECT_EQ(fctDateRendezvous(6), QDate(2004, 3, 7));
    tabRendezvous[6].Date = QStringLiteral("pas une date");

    EXPECT_FALSE(fctRendezvousVivant(0));
    EXPECT_TRUE(fctRendezvousVivant(1));
    EXPECT_FALSE(fctRendezvousVivant(4));
    EXPECT_FALSE(fctRendezvousVivant(7));

    const QDate jour(2004, 3, 5);
    Slots duJour;
    pourRendezvousDuJour(jour, [&](int k) { duJour.push_back(k); });
    EXPECT_EQ(duJour, (Slots{1, 2, 3}));

    const struct {
        QDate jour;
        int heure;
        Slots attendus;
    } heures[] = {{jour, 14, {2, 3}}, {jour, 9, {1}}, {jour, 10, {}}, {QDate(2004, 3, 6), 14, {5}}, {QDate(), 14, {}}};
    for (const auto& h : heures)
        EXPECT_EQ(fctRendezvousDeLHeure(h.jour, h.heure), h.attendus) << h.jour.toString().toStdString() << ' ' << h.heure;

    // A date changed in place without the index being told: the stale entry
    // is not taken for the old day.
    tabRendezvous[2].Date = QStringLiteral("08/03/2004");
    EXPECT_EQ(fctRendezvousDeLHeure(jour, 14), (Slots{3}));
}

TEST_F(ReglesTest, IterationSkipsTheDeleted)
{
    Slots contacts, rendezvous;
    pourChaqueContact([&](int k) { contacts.push_back(k); });
    pourChaqueRendezvous([&](int k) { rendezvous.push_back(k); });
    EXPECT_EQ(contacts, (Slots{1, 2, 4, 5}));
    EXPECT_EQ(rendezvous, (Slots{1, 2, 3, 5, 6}));
}

} // namespace
