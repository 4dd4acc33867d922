// The synchronisation's memory of each item, kept in the diary file: written
// with the caller's transaction, never lost to a refused save, and a file
// whose tables are not ours costs the state, never the diary.
#include "platform/database.h"
#include "synchro/etat_synchro.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace synchro;

namespace {

const QUrl AGENDA("https://dav.exemple.org/alice/travail/");
const QUrl CARNET("https://dav.exemple.org/alice/contacts/");

EtatElement element(const QString& uid, const QString& nom, const QByteArray& etag)
{
    return {uid, AGENDA.resolved(QUrl(nom)), etag, QByteArray::fromHex("0123456789abcdef")};
}

class EtatSynchroTest : public ::testing::Test {
protected:
    QString chemin() const { return dossier.filePath("bdd.mdb"); }

    // Saves as the diary's save will: one transaction, then committed.
    void sauver(EtatSynchro& etat)
    {
        platform::Base base(chemin(), platform::Base::Mode::Creation);
        platform::Transaction t(base);
        etat.enregistrer(base);
        t.valider();
        etat.enregistrementValide();
    }

    EtatSynchro relire()
    {
        platform::Base base(chemin(), platform::Base::Mode::LectureEcriture);
        EtatSynchro etat;
        QString erreur;
        EXPECT_TRUE(etat.charger(base, erreur)) << erreur.toStdString();
        return etat;
    }

    QTemporaryDir dossier;
};

TEST_F(EtatSynchroTest, TheStateComesBackFromTheFileAsItWasKept)
{
    {
        // A diary never synchronised has no state and no error.
        platform::Base base(chemin(), platform::Base::Mode::Creation);
        EtatSynchro vide;
        QString erreur;
        EXPECT_TRUE(vide.charger(base, erreur));
        EXPECT_FALSE(vide.collection(AGENDA).has_value());
    }
    EtatSynchro etat;
    etat.definirCollection({AGENDA, "http://radicale.org/ns/sync/12", "\"ctag-1\""});
    etat.definirCollection({CARNET, {}, "c2"});
    etat.definir(AGENDA, element("uid-1", "uid-1.ics", "\"e1\""));
    etat.definir(AGENDA, element("uid 2 é", "autre%20nom.ics", "W/\"e2\""));
    etat.definir(CARNET, {"uid-1", CARNET.resolved(QUrl("uid-1.vcf")), "\"c\"", {}});
    sauver(etat);

    const EtatSynchro lu = relire();
    EXPECT_EQ(lu.collection(AGENDA)->jetonSynchro, "http://radicale.org/ns/sync/12");
    EXPECT_EQ(lu.collection(AGENDA)->ctag, "\"ctag-1\"");
    EXPECT_EQ(lu.collection(CARNET)->ctag, "c2");
    ASSERT_TRUE(lu.parUid(AGENDA, "uid 2 é").has_value());
    EXPECT_EQ(lu.parUid(AGENDA, "uid 2 é")->url, AGENDA.resolved(QUrl("autre%20nom.ics")));
    EXPECT_EQ(lu.parUid(AGENDA, "uid 2 é")->etag, "W/\"e2\"");
    EXPECT_EQ(lu.parUid(AGENDA, "uid-1")->empreinte, QByteArray::fromHex("0123456789abcdef"));
    EXPECT_EQ(lu.parUrl(AGENDA, AGENDA.resolved(QUrl("uid-1.ics")))->uid, "uid-1");
    // The same UID in two collections is two items.
    EXPECT_EQ(lu.parUid(CARNET, "uid-1")->url, CARNET.resolved(QUrl("uid-1.vcf")));
    EXPECT_EQ(lu.elements(AGENDA).size(), 2u);
    EXPECT_FALSE(lu.aDesChangements());
}

TEST_F(EtatSynchroTest, ChangesAndForgettingReachTheFileAndOneAddressHoldsOneItem)
{
    EtatSynchro etat;
    etat.definirCollection({AGENDA, "t1", {}});
    etat.definir(AGENDA, element("a", "a.ics", "1"));
    etat.definir(AGENDA, element("b", "b.ics", "1"));
    etat.definir(AGENDA, element("c", "c.ics", "1"));
    sauver(etat);

    etat.definir(AGENDA, element("a", "a.ics", "2"));       // changed on the server
    etat.oublier(AGENDA, "b");                              // deleted on both sides
    etat.definir(AGENDA, element("d", "c.ics", "1"));       // c's address now holds d
    etat.definir(AGENDA, element("a", "a-renomme.ics", "3"));  // moved
    EXPECT_FALSE(etat.parUid(AGENDA, "c").has_value());
    sauver(etat);

    const EtatSynchro lu = relire();
    EXPECT_EQ(lu.parUid(AGENDA, "a")->etag, "3");
    EXPECT_FALSE(lu.parUrl(AGENDA, AGENDA.resolved(QUrl("a.ics"))).has_value());
    EXPECT_FALSE(lu.parUid(AGENDA, "b").has_value());
    EXPECT_FALSE(lu.parUid(AGENDA, "c").has_value());
    EXPECT_EQ(lu.parUrl(AGENDA, AGENDA.resolved(QUrl("c.ics")))->uid, "d");
    EXPECT_EQ(lu.elements(AGENDA).size(), 2u);

    // Another calendar chosen: the old one's state goes entirely.
    etat.oublierCollection(AGENDA);
    sauver(etat);
    const EtatSynchro apres = relire();
    EXPECT_FALSE(apres.collection(AGENDA).has_value());
    EXPECT_TRUE(apres.elements(AGENDA).empty());
}

// A save the database refused (rolled back) keeps the changes to write,
// and a committed save writes nothing again.
TEST_F(EtatSynchroTest, ARefusedSaveLosesNothingAndACommittedOneIsNotWrittenTwice)
{
    EtatSynchro etat;
    etat.definir(AGENDA, element("a", "a.ics", "1"));
    {
        platform::Base base(chemin(), platform::Base::Mode::Creation);
        platform::Transaction t(base);
        etat.enregistrer(base);
        // no valider(): rolled back, as when the disk is full
    }
    EXPECT_TRUE(etat.aDesChangements());
    EXPECT_TRUE(relire().elements(AGENDA).empty());
    sauver(etat);
    EXPECT_EQ(relire().parUid(AGENDA, "a")->etag, "1");
    EXPECT_FALSE(etat.aDesChangements());

    // A change made between the write and the commit stays to be written.
    {
        platform::Base base(chemin(), platform::Base::Mode::LectureEcriture);
        platform::Transaction t(base);
        etat.definir(AGENDA, element("b", "b.ics", "1"));
        etat.enregistrer(base);
        etat.definir(AGENDA, element("b", "b.ics", "2"));
        t.valider();
        etat.enregistrementValide();
    }
    EXPECT_TRUE(etat.aDesChangements());
    sauver(etat);
    EXPECT_EQ(relire().parUid(AGENDA, "b")->etag, "2");

    // Only the changes are written: a row removed behind our back stays removed.
    {
        platform::Base base(chemin(), platform::Base::Mode::LectureEcriture);
        base.executer("DELETE FROM synchro_element WHERE uid = 'a'");
    }
    etat.definir(AGENDA, element("b", "b.ics", "3"));
    sauver(etat);
    EXPECT_FALSE(relire().parUid(AGENDA, "a").has_value());
}

TEST_F(EtatSynchroTest, TablesThatAreNotOursCostTheStateNotTheDiary)
{
    struct Cas {
        const char* nom;
        const char* sql;
        bool charge;
        size_t elements;
    };
    const Cas cas[] = {
        {"a view in place of the table",
         "CREATE TABLE synchro_collection (url TEXT); CREATE VIEW synchro_element AS SELECT 1 AS collection", false, 0},
        {"a missing column",
         "CREATE TABLE synchro_collection (url TEXT, jeton TEXT, ctag TEXT);"
         "CREATE TABLE synchro_element (collection TEXT, uid TEXT)",
         false, 0},
        {"unreadable rows are left out",
         "CREATE TABLE synchro_collection (url TEXT, jeton TEXT, ctag TEXT);"
         "CREATE TABLE synchro_element (collection, uid, url, etag, empreinte);"
         "INSERT INTO synchro_element VALUES (NULL, 'x', 'https://d/a/x.ics', '', '');"
         "INSERT INTO synchro_element VALUES ('https://dav.exemple.org/alice/travail/', '', 'https://d/a/y.ics', '', '');"
         "INSERT INTO synchro_element VALUES ('https://dav.exemple.org/alice/travail/', 'ok', "
         "'https://dav.exemple.org/alice/travail/ok.ics', 42, X'00');",
         true, 1},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        QTemporaryDir d;
        const QString f = d.filePath("bdd.mdb");
        platform::Base base(f, platform::Base::Mode::Creation);
        base.executer("CREATE TABLE contact (id INTEGER PRIMARY KEY, nom TEXT); INSERT INTO contact VALUES (1, 'Martin')");
        base.executer(c.sql);
        EtatSynchro etat;
        QString erreur;
        EXPECT_EQ(etat.charger(base, erreur), c.charge);
        EXPECT_EQ(etat.elements(AGENDA).size(), c.elements);
        if (!c.charge) {
            EXPECT_TRUE(erreur.contains("synchronisation")) << erreur.toStdString();
        }
        platform::Requete r = base.preparer("SELECT nom FROM contact");
        ASSERT_TRUE(r.suivante());
        EXPECT_EQ(r.texte(0), "Martin");
    }
}

} // namespace
