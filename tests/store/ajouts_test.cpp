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
    // As loaded: contacts with keys 12, 13, ... and one appointment (key 7)
    // linked to the first.
    static void charger(std::initializer_list<Contact> contacts)
    {
        for (Contact c : contacts) {
            c.Id_contact = 12 + dernierContact;
            tabContact[++dernierContact] = c;
        }
        Rendezvous charge = rdv("05/03/2004", "Dentiste");
        charge.Id_rendezvous = 7;
        charge.Id_contact = 12;
        tabRendezvous[++dernierRendezvous] = charge;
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

// The appointment change: cuts, refusals, every form of the link, the
// journal, the day index and one signal per change made.
TEST_F(AjoutsTest, AnAppointmentChangeIsCheckedLinkedJournalledAndAnnounced)
{
    charger({contact("Hugo", "Victor"), contact("Zola", "Émile")});
    ASSERT_TRUE(fctSupprimerContact(2));
    const int neuf = fctAjouterContact(contact("Neuf", "Contact")).slot;  // no key yet

    const struct {
        const char* quoi;
        QString titre;
        int lien;  // as the panel gives it: a contact's slot, 0 or LIEN_INCHANGE
        RefusAjout refus;
        QString titreGarde;
        qint64 idContact;
        int slotContact;
    } cas[] = {
        {"plain change, link untouched", QStringLiteral("Contrôle"), LIEN_INCHANGE, RefusAjout::Aucun,
         QStringLiteral("Contrôle"), 12, 0},
        {"long title cut, no contact", QString(70, u't'), 0, RefusAjout::Aucun,
         QString(57, u't') + QStringLiteral("..."), 0, 0},
        {"live contact: its key", QStringLiteral("Contrôle"), 1, RefusAjout::Aucun, QStringLiteral("Contrôle"), 12, 0},
        {"contact added this run: its slot", QStringLiteral("Contrôle"), neuf, RefusAjout::Aucun,
         QStringLiteral("Contrôle"), 0, neuf},
        {"deleted contact: link as it was", QStringLiteral("Contrôle"), 2, RefusAjout::Aucun,
         QStringLiteral("Contrôle"), 0, neuf},
        {"empty title refused", QString(), 1, RefusAjout::FormulaireIncomplet, QStringLiteral("Contrôle"), 0, neuf},
    };
    for (const auto& c : cas) {
        Rendezvous v = rdv("06/03/2004", "");
        v.Titre = c.titre;
        v.Description = QString(300, u'd');
        v.Priorite = 2;
        v.slotContactAjoute = c.lien;
        signaux = 0;
        const int notes = journalRendezvous.modifie.nb();
        const ResultatAjout r = fctModifierRendezvous(1, v);
        EXPECT_EQ(r.refus, c.refus) << c.quoi;
        EXPECT_EQ(journalRendezvous.modifie.nb() > notes, r.reussi()) << c.quoi;
        EXPECT_EQ(signaux, r.reussi() ? 1 : 0) << c.quoi;
        EXPECT_EQ(r.slot, r.reussi() ? 1 : 0) << c.quoi;
        const Rendezvous& rv = tabRendezvous[1];
        EXPECT_EQ(rv.Titre, c.titreGarde) << c.quoi;
        EXPECT_EQ(rv.Id_contact, c.idContact) << c.quoi;
        EXPECT_EQ(rv.slotContactAjoute, c.slotContact) << c.quoi;
        EXPECT_EQ(rv.Description.size(), 253) << c.quoi;
        EXPECT_EQ(rv.Id_rendezvous, 7) << c.quoi;
        EXPECT_FALSE(rv.estNouveau) << c.quoi;
        EXPECT_TRUE(rv.estModifie) << c.quoi;
    }
    // Filed under its new day only; the journal names only this slot.
    EXPECT_TRUE(rendezvousDuJour(QDate(2004, 3, 5)).empty());
    EXPECT_EQ(rendezvousDuJour(QDate(2004, 3, 6)), Slots{1});
    const int notes = journalRendezvous.modifie.nb();
    for (int k : journalRendezvous.modifie.entrees)
        EXPECT_EQ(k, 1);
    EXPECT_TRUE(journalRendezvous.ajoute.entrees.empty());

    // A slot that never held an appointment is refused.
    signaux = 0;
    for (int slot : {0, -1, 2})
        EXPECT_EQ(fctModifierRendezvous(slot, rdv("06/03/2004", "Rien")).refus, RefusAjout::Introuvable) << slot;
    EXPECT_EQ(dernierRendezvous, 1);
    EXPECT_EQ(signaux, 0);

    // One added in this run is changed in place; its insert writes the latest values.
    const int ajoute = fctAjouterRendezvous(rdv("07/03/2004", "Garage")).slot;
    ASSERT_TRUE(fctModifierRendezvous(ajoute, rdv("07/03/2004", "Garage (vidange)")).reussi());
    EXPECT_EQ(tabRendezvous[ajoute].Titre, QStringLiteral("Garage (vidange)"));
    EXPECT_TRUE(tabRendezvous[ajoute].estNouveau);
    EXPECT_EQ(journalRendezvous.modifie.nb(), notes);
    EXPECT_EQ(journalRendezvous.ajoute.entrees, Slots{ajoute});
}

// Deleted from a menu while its panel was open: the change becomes a new
// appointment with what the user validated; the deleted one stays deleted.
TEST_F(AjoutsTest, ChangingADeletedAppointmentAddsWhatWasValidated)
{
    charger({contact("Hugo", "Victor")});
    ASSERT_TRUE(fctSupprimerRendezvous(1));

    const struct {
        int lien;
        qint64 idContact;
    } cas[] = {{1, 12}, {LIEN_INCHANGE, 0}, {0, 0}};
    int attendu = 1;
    for (const auto& c : cas) {
        Rendezvous v = rdv("06/03/2004", "Dentiste (reporté)");
        v.slotContactAjoute = c.lien;
        signaux = 0;
        const ResultatAjout r = fctModifierRendezvous(1, v);
        ASSERT_TRUE(r.reussi());
        EXPECT_EQ(r.slot, ++attendu);
        EXPECT_EQ(signaux, 1);
        const Rendezvous& nouveau = tabRendezvous[r.slot];
        EXPECT_EQ(nouveau.Titre, QStringLiteral("Dentiste (reporté)"));
        EXPECT_EQ(nouveau.Id_contact, c.idContact) << c.lien;
        EXPECT_EQ(nouveau.slotContactAjoute, 0) << c.lien;
        EXPECT_EQ(nouveau.Id_rendezvous, 0);
        EXPECT_TRUE(nouveau.estNouveau);
        EXPECT_EQ(rendezvousDuJour(QDate(2004, 3, 6)).back(), r.slot);
    }
    EXPECT_TRUE(tabRendezvous[1].estSupprime);
    EXPECT_EQ(tabRendezvous[1].Titre, QStringLiteral("Dentiste"));
    EXPECT_EQ(journalRendezvous.supprime.entrees, Slots{1});
    EXPECT_EQ(journalRendezvous.ajoute.entrees, (Slots{2, 3, 4}));
    EXPECT_TRUE(journalRendezvous.modifie.entrees.empty());
}

} // namespace

namespace {

// Each operation hands one change set naming its table, its slots and its
// origin; a batch gathers everything made while it lives into one, with the
// batch's origin; the automatic save's set is not followed by a redraw.
TEST_F(AjoutsTest, EachOperationHandsOneChangeSetAndABatchGathersThem)
{
    std::vector<Changement> recus;
    const auto lien = QObject::connect(&changements(), &Changements::changementFait,
                                       [&](const Changement& c) { recus.push_back(c); });
    const int hugo = fctAjouterContact(contact("Hugo", "Victor")).slot;
    Rendezvous r = rdv("05/03/2004", "Lecture");
    r.slotContactAjoute = hugo;
    const int lecture = fctAjouterRendezvous(r).slot;
    ASSERT_EQ(recus.size(), 2u);
    EXPECT_EQ(recus[0].origine, Origine::Utilisateur);
    EXPECT_EQ(recus[0].contacts.ajoutes, Slots{hugo});
    EXPECT_TRUE(recus[0].rendezvous.vide());
    EXPECT_EQ(recus[1].rendezvous.ajoutes, Slots{lecture});

    // Deleting a contact changes the appointments linked to it.
    recus.clear();
    fctSupprimerContact(hugo);
    ASSERT_EQ(recus.size(), 1u);
    EXPECT_EQ(recus[0].contacts.supprimes, Slots{hugo});
    EXPECT_EQ(recus[0].rendezvous.modifies, Slots{lecture});

    recus.clear();
    signaux = 0;
    int autre = 0;
    {
        const LotChangements lot(Origine::Import);
        autre = fctAjouterRendezvous(rdv("06/03/2004", "Autre")).slot;
        {
            const LotChangements interieur(Origine::Utilisateur);  // adds to the outer one
            Rendezvous v = tabRendezvous[autre];
            v.Titre = QStringLiteral("Autre, changé");
            fctModifierRendezvous(autre, v);
            fctSupprimerRendezvous(lecture);
        }
        EXPECT_TRUE(recus.empty());
        EXPECT_EQ(signaux, 0);
    }
    ASSERT_EQ(recus.size(), 1u);
    EXPECT_EQ(signaux, 1);  // one redraw for the batch
    EXPECT_EQ(recus[0].origine, Origine::Import);
    EXPECT_EQ(recus[0].rendezvous.ajoutes, Slots{autre});
    EXPECT_TRUE(recus[0].rendezvous.modifies.empty());  // added in the same set
    EXPECT_EQ(recus[0].rendezvous.supprimes, Slots{lecture});

    recus.clear();
    signaux = 0;
    Changement cles = Changement::modification(TableChangee::Contact, 1);
    cles.origine = Origine::SauvegardeAuto;
    signalerChangement(cles);
    EXPECT_EQ(recus.size(), 1u);
    EXPECT_EQ(signaux, 0);
    QObject::disconnect(lien);
}

} // namespace
