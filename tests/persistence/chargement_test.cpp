/*
 * Checks how `subTransfert(false)` reads the contact and rendezvous tables into `tabContact` and
 * `tabRendezvous`, filled from index 1 up to `dernierContact` and `dernierRendezvous`, and counts
 * today's appointments into `nbRVAujourdhui`. Each test writes rows by SQL into the base made in
 * `SetUp`, loads, then inspects the arrays, the counts and the messages. A file that cannot be
 * read must end the start with `FinDemandee` and one message, and must leave the file byte for
 * byte as it was.
 */
#include "persistence/transfert.h"
#include "store/changements.h"
#include "store/state.h"
#include "support/fixture.h"

#include <QDir>
#include <QFile>

namespace {

class ChargementTest : public CorvaneTest {
protected:
    void SetUp() override
    {
        CorvaneTest::SetUp();
        creerBase();
        // Fixes "today" so the count of today's appointments is compared against 05/03/2004,
        // whatever the real date.
        strAujourdhui = QStringLiteral("05/03/2004");
    }

    // Each argument is pasted as an SQL literal, so text carries its own quotes and NULL is the
    // bare word. `suite` gives `Heure_fin`, `Description`, `Priorite` and `Id_contact` in that
    // order.
    void rdv(const QString& date, const QString& debut, const QString& titre,
             const QString& suite = QStringLiteral("NULL, NULL, NULL, NULL"))
    {
        sql(QStringLiteral("INSERT INTO rendezvous (Date, Heure_debut, Titre, Heure_fin,"
                           " Description, Priorite, Id_contact) VALUES (%1, %2, %3, %4)")
                .arg(date, debut, titre, suite));
    }
};

TEST_F(ChargementTest, EmptyTablesLoadNothing)
{
    int signales = 0;
    // The connection is dropped right after the load, so the lambda never touches the local
    // counter once it is gone.
    const auto lien = QObject::connect(&changements(), &Changements::tablesChangees, [&] { ++signales; });
    subTransfert(false);
    QObject::disconnect(lien);
    EXPECT_EQ(signales, 1);  // the views draw what was read, even nothing
    EXPECT_EQ(dernierContact, 0);
    EXPECT_EQ(dernierRendezvous, 0);
    EXPECT_EQ(nbRVAujourdhui, 0);
    EXPECT_TRUE(messages.empty());
}

TEST_F(ChargementTest, ContactsLoadInRowOrderWithEmptyFieldsLeftEmpty)
{
    sql("INSERT INTO contact (Nom, Prenom, Ville, Note) VALUES ('Martin', 'Paul', NULL, '')");
    sql("INSERT INTO contact (Nom, Prenom, Societe) VALUES (NULL, 'Anne', 'ACME')");
    subTransfert(false);
    ASSERT_EQ(dernierContact, 2);
    EXPECT_EQ(tabContact[1].Nom, QStringLiteral("Martin"));
    // The key comes from the row, so the first contact inserted carries 1.
    EXPECT_EQ(tabContact[1].Id_contact, 1);
    // A NULL `Ville` loads as an empty string, just as the empty `Note` does.
    EXPECT_TRUE(tabContact[1].Ville.isEmpty());
    EXPECT_TRUE(tabContact[2].Nom.isEmpty());
    EXPECT_EQ(tabContact[2].Societe, QStringLiteral("ACME"));
    // Loaded records carry none of the new, modified or deleted flags.
    EXPECT_FALSE(tabContact[2].estNouveau || tabContact[2].estModifie || tabContact[2].estSupprime);
}

TEST_F(ChargementTest, TitlesAreCutAtSixtyDescriptionsLoadWhole)
{
    rdv("'05/03/2004'", "'10:00'", echapper(QString(59, u'a')));
    // This row has an empty `Heure_fin`, a 400-character description and NULL priority and
    // contact.
    rdv("'05/03/2004'", "'10:00'", echapper(QString(60, u'b')),
        echapper(QString()) + ", " + echapper(QString(400, u'd')) + ", NULL, NULL");
    subTransfert(false);
    ASSERT_EQ(dernierRendezvous, 2);
    EXPECT_EQ(tabRendezvous[1].Titre, QString(59, u'a'));
    // Sixty b's become 57 b's plus "...", still 60 characters; the 59-character title is kept
    // whole.
    EXPECT_EQ(tabRendezvous[2].Titre, QString(57, u'b') + "...");
    EXPECT_EQ(tabRendezvous[2].Description.size(), 400);
    EXPECT_EQ(tabRendezvous[2].Priorite, 0);
    // NULL priority and NULL contact both load as 0.
    EXPECT_EQ(tabRendezvous[2].Id_contact, 0);
}

TEST_F(ChargementTest, IncompleteAppointmentRowsArePassedOverAndKept)
{
    rdv("'05/03/2004'", "'10:00'", "'premier'");
    rdv("'05/03/2004'", "'11:00'", "''");
    rdv("NULL", "'11:00'", "'sans date'");
    rdv("'05/03/2004'", "''", "'sans heure'");
    rdv("'06/03/2004'", "'12:00'", "'dernier'", "'13:00', 'desc', 2, 7");
    subTransfert(false);
    // The rows with an empty title, a NULL date and an empty start time are passed over. Only
    // "premier" and "dernier" load, at indices 1 and 2.
    ASSERT_EQ(dernierRendezvous, 2);
    EXPECT_EQ(tabRendezvous[2].Titre, QStringLiteral("dernier"));
    // The key stays the row's own, 5, not the array index 2.
    EXPECT_EQ(tabRendezvous[2].Id_rendezvous, 5);
    EXPECT_EQ(tabRendezvous[2].Heure_fin, QStringLiteral("13:00"));
    EXPECT_EQ(tabRendezvous[2].Priorite, 2);
    EXPECT_EQ(tabRendezvous[2].Id_contact, 7);
    // Passing a row over never deletes it: the table still holds all five.
    EXPECT_EQ(compter("rendezvous"), 5);
}

TEST_F(ChargementTest, EveryRowLoadsPastTheOldSizes)
{
    sql("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i < 5000)"
        " INSERT INTO contact (Nom, Prenom) SELECT 'Nom' || i, 'P' FROM n");
    sql("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i < 3000)"
        " INSERT INTO rendezvous (Date, Heure_debut, Titre) SELECT '01/01/2004', '10:00', 'T' || i FROM n");
    subTransfert(false);
    EXPECT_EQ(dernierContact, 5000);
    EXPECT_EQ(tabContact[5000].Nom, QStringLiteral("Nom5000"));
    // Each array reaches the row count of its table, and the last row lands at the last index.
    EXPECT_EQ(dernierRendezvous, 3000);
    EXPECT_EQ(tabRendezvous[3000].Titre, QStringLiteral("T3000"));
}

TEST_F(ChargementTest, TodaysCountComparesDatesAndTheHourOfTheClock)
{
    // The clock reads 14:20 on 05/03/2004.
    rdv("'05/03/2004'", "'14:00'", "'compté'");
    rdv("'05/03/2004'", "'13:59'", "'passé'");
    rdv("'5/3/2004'", "'23:00'", "'sans zéros'");
    rdv("'06/03/2004'", "'15:00'", "'demain'");
    rdv("'05/03/2004'", "'abc'", "'sans heure lisible'");
    subTransfert(false);
    EXPECT_EQ(dernierRendezvous, 5);
    // Five rows load but two count. "compté" is at hour 14, the clock's hour, so it counts, and
    // "sans zéros" counts too, as its unpadded date matches. "passé" is at hour 13, "demain" is
    // another day, and "abc" has no readable hour.
    EXPECT_EQ(nbRVAujourdhui, 2);
}

TEST_F(ChargementTest, MalformedNumbersNeverStopTheLoad)
{
    // A table without a key constraint, as another tool might have written it.
    sql("DROP TABLE rendezvous");
    // Columns without types or a key keep each value as given, so ids can be text or NULL.
    sql("CREATE TABLE rendezvous (Id_rendezvous, Date, Heure_debut, Heure_fin, Titre,"
        " Description, Priorite, Id_contact)");
    const char* rangees[] = {
        "(1, '05/03/2004', '10:00', NULL, 'bon', NULL, '2', '3')",
        "('x', '05/03/2004', '10:00', NULL, 'id texte', NULL, 0, 0)",
        "(70000, '05/03/2004', '10:00', NULL, 'id trop grand', NULL, 0, 0)",
        "(NULL, '05/03/2004', '10:00', NULL, 'id nul', NULL, 0, 0)",
        "(5, '05/03/2004', '10:00', NULL, 'priorité texte', NULL, 'haute', 99999)",
        "(6, '31/02/2004', '25:70', NULL, 'date impossible', NULL, 1.6, -3)",
    };
    for (const char* r : rangees)
        sql(QStringLiteral("INSERT INTO rendezvous VALUES ") + r);
    subTransfert(false);
    // Of six rows, "id texte" and "id nul" are passed over; the four others load in order, even
    // the impossible date and hour.
    ASSERT_EQ(dernierRendezvous, 4);
    EXPECT_EQ(tabRendezvous[1].Priorite, 2);
    EXPECT_EQ(tabRendezvous[1].Id_contact, 3);
    // Identifiers are 64-bit: one past 32767 is shown like any other.
    EXPECT_EQ(tabRendezvous[2].Titre, QStringLiteral("id trop grand"));
    EXPECT_EQ(tabRendezvous[2].Id_rendezvous, 70000);
    EXPECT_EQ(tabRendezvous[3].Titre, QStringLiteral("priorité texte"));
    // The priority "haute" loads as 0, while the text '2' loads as 2.
    EXPECT_EQ(tabRendezvous[3].Priorite, 0);
    EXPECT_EQ(tabRendezvous[3].Id_contact, 99999);
    EXPECT_EQ(tabRendezvous[4].Priorite, 2);
    // A priority of 1.6 loads as 2, and a negative contact id is kept.
    EXPECT_EQ(tabRendezvous[4].Id_contact, -3);
    EXPECT_TRUE(messages.empty());
}

TEST_F(ChargementTest, MissingFileShowsTheOpeningMessageAndEnds)
{
    QFile::remove(cheminBase());
    // With no file, the load shows one OK message titled Corvane and ends. The system calls come
    // in the order shown, and the file is not recreated.
    EXPECT_THROW(subTransfert(false), FinDemandee);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].texte, MSG_ERREUR_OUVERTURE);
    EXPECT_EQ(messages[0].titre, QStringLiteral("Corvane"));
    EXPECT_EQ(messages[0].boutons, platform::Boutons::OK);
    EXPECT_EQ(appelsSysteme, (QStringList{"iconeTache(,0)", "decrocher", "fin"}));
    EXPECT_FALSE(QFile::exists(cheminBase()));
}

TEST_F(ChargementTest, UnreadableFilesEndWithTheirReasonAndStayUntouched)
{
    const struct { const char* nom; std::function<void(const QString&)> preparer; const char* raison; } cas[] = {
        {"texte", [](const QString& p) { QFile f(p); f.open(QIODevice::WriteOnly); f.write("bonjour, ceci n'est pas une base"); }, "n'est pas une base"},
        {"sans table", [this](const QString&) { sql("DROP TABLE rendezvous"); }, "table manque"},
        {"sans colonne", [this](const QString&) { sql("ALTER TABLE contact DROP COLUMN Note"); }, "colonne manque"},
        {"dossier", [](const QString& p) { QDir().mkpath(p); }, "ne peut pas être ouvert"},
    };
    for (const auto& c : cas) {
        // Each case ends in a throw partway through the load, so the state and recorded calls are
        // reset first.
        resetProgramState();
        appelsSysteme.clear();
        QFile::remove(cheminBase());
        // Only the missing table and missing column cases need a real base to damage. The text
        // case writes a file of its own, and the folder case puts a directory at the path.
        if (std::string(c.nom) != "dossier" && std::string(c.nom) != "texte")
            creerBase();
        c.preparer(cheminBase());
        // This snapshot proves the failed load wrote nothing.
        const QByteArray avant = contenuBase();
        EXPECT_THROW(subTransfert(false), FinDemandee) << c.nom;
        ASSERT_EQ(messages.size(), 1u) << c.nom;
        EXPECT_TRUE(messages[0].texte.contains(cheminBase())) << c.nom;
        EXPECT_TRUE(messages[0].texte.contains(QString::fromUtf8(c.raison))) << c.nom << ": " << messages[0].texte.toStdString();
        EXPECT_EQ(messages[0].icone, platform::Icone::Critique);
        EXPECT_EQ(contenuBase(), avant) << c.nom;
        messages.clear();
        // Removes whatever the case left, a directory or a file, before the next case.
        QDir(cheminBase()).removeRecursively();
        QFile::remove(cheminBase());
    }
}

TEST_F(ChargementTest, ExtraColumnsAndTablesAreIgnored)
{
    sql("ALTER TABLE contact ADD COLUMN Anniversaire TEXT");
    sql("CREATE TABLE notes (x)");
    sql("INSERT INTO contact (Nom, Prenom, Anniversaire) VALUES ('Zola', 'Emile', '02/04')");
    subTransfert(false);
    EXPECT_EQ(dernierContact, 1);
    // An extra column and an extra table neither stop the load nor raise a message.
    EXPECT_TRUE(messages.empty());
}

// The texts many rows repeat are read once and shared, whatever their
// length; each row still reads exactly what it holds, among rows that repeat
// a text, rows whose text is new, empty and null.
TEST_F(ChargementTest, RepeatedTextsShareOneCopyAndEachRowReadsItsOwn)
{
    const QString longue = QStringLiteral("Préparer le compte rendu, apporter les devis signés. ").repeated(8);
    // `i % 3` gives three dates and `i % 2` two hours; `i % 4` gives a NULL, an empty or a 12:00
    // end. Multiples of 7 get their own description, then multiples of 11 get NULL, and all the
    // rest share the long text. For example, row 77 reads "seul 77".
    sql(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i < 1500)"
                       " INSERT INTO rendezvous (Date, Heure_debut, Heure_fin, Titre, Description, Priorite)"
                       " SELECT printf('%02d/03/2004', 1 + i % 3), printf('%02d:00', i % 2),"
                       " CASE i % 4 WHEN 0 THEN NULL WHEN 1 THEN '' ELSE '12:00' END, 'rdv ' || i,"
                       " CASE WHEN i % 7 = 0 THEN 'seul ' || i WHEN i % 11 = 0 THEN NULL ELSE %1 END, 1 FROM n")
            .arg(echapper(longue)));
    subTransfert(false);
    ASSERT_EQ(dernierRendezvous, 1500);
    for (int i = 1; i <= 1500; ++i) {
        const Rendezvous& rv = tabRendezvous[i];
        EXPECT_EQ(rv.Date, QStringLiteral("%1/03/2004").arg(1 + i % 3, 2, 10, QLatin1Char('0'))) << i;
        EXPECT_EQ(rv.Heure_debut, QStringLiteral("%1:00").arg(i % 2, 2, 10, QLatin1Char('0'))) << i;
        // Both NULL and '' ends load as empty, which is `i % 4` of 0 or 1.
        EXPECT_EQ(rv.Heure_fin, i % 4 < 2 ? QString() : QStringLiteral("12:00")) << i;
        EXPECT_EQ(rv.Titre, QStringLiteral("rdv %1").arg(i)) << i;
        EXPECT_EQ(rv.Description, i % 7 == 0    ? QStringLiteral("seul %1").arg(i)
                                  : i % 11 == 0 ? QString()
                                                : longue)
            << i;
    }
    // Rows 1 and 1498 both have `i % 3` of 1 (02/03/2004), rows 2 and 1500 both start at 00:00,
    // and rows 1 and 1499 both hold the long text.
    EXPECT_TRUE(tabRendezvous[1].Date.partageAvec(tabRendezvous[1498].Date));
    EXPECT_TRUE(tabRendezvous[2].Heure_debut.partageAvec(tabRendezvous[1500].Heure_debut));
    EXPECT_TRUE(tabRendezvous[1].Description.partageAvec(tabRendezvous[1499].Description));
}

} // namespace
