/*
 * Tests the identities that persistence keeps beside the contact and appointment tables: companion
 * rows in contact_identite and rendezvous_identite holding a UID and a modification time, and
 * tombstones in suppression. Each test builds a diary file through the CorvaneTest fixture and
 * loads it with subTransfert(false). It then changes memory through the store operations, saves
 * with subTransfert(true) and reads the tables back with SQL. A record without a companion row
 * falls back to the UID fctUidDerive computes from its table and key. The tests also cover copying
 * and upgrading an older file, refusing one with a newer user_version, and rebuilding damaged
 * companion tables.
 */
#include "exchange/echange.h"
#include "persistence/identites.h"
#include "persistence/schema.h"
#include "persistence/transfert.h"
#include "platform/database.h"
#include "store/identite.h"
#include "store/operations.h"
#include "store/state.h"
#include "support/fixture.h"

#include <QFile>
#include <QFileInfo>
#include <QTimeZone>
#include <QUuid>

#include <limits>

namespace {

// A file as the program wrote it before identities: the two described tables.
const char* const TABLES_DECRITES =
    "CREATE TABLE contact (Id_contact INTEGER PRIMARY KEY AUTOINCREMENT, Nom TEXT, Prenom TEXT, Adresse1 TEXT,"
    " Adresse2 TEXT, CP TEXT, Ville TEXT, Pays TEXT, Telephone TEXT, Telecopie TEXT, Societe TEXT, Portable TEXT,"
    " Email TEXT, Note TEXT);"
    "CREATE TABLE rendezvous (Id_rendezvous INTEGER PRIMARY KEY AUTOINCREMENT, Date TEXT, Heure_debut TEXT,"
    " Heure_fin TEXT, Titre TEXT, Description TEXT, Priorite INTEGER, Id_contact INTEGER);"
    "INSERT INTO contact (Nom, Prenom) VALUES ('Hugo', 'Victor'), ('Sand', 'George');"
    "INSERT INTO rendezvous (Date, Heure_debut, Titre, Id_contact) VALUES ('05/03/2004', '10:00', 'Éditeur', 2);";

// Fixture that can also write a pre-identity file and fingerprint the described rows of the
// contact and appointment tables.
class IdentitesTest : public CorvaneTest {
protected:
    void SetUp() override
    {
        CorvaneTest::SetUp();
        strAujourdhui = QStringLiteral("05/03/2004");
    }
    void creerAncienne()
    {
        // Creation mode gives a fresh file with only the two described tables and no user_version
        // set, so the load must treat it as older than version 1.
        platform::Base base(cheminBase(), platform::Base::Mode::Creation);
        base.executer(TABLES_DECRITES);
    }
    QString decrites()
    {
        // Each row's key and described columns become one string, in rowid order, so any record
        // lost, changed or renumbered alters the result; the first contact here gives
        // "1HugoVictor".
        return (lignes("SELECT Id_contact || Nom || Prenom FROM contact ORDER BY rowid")
                + lignes("SELECT Id_rendezvous || Titre || Id_contact FROM rendezvous ORDER BY rowid"))
            .join(',');
    }
};

// The UID derived from a record's table and key is the name-based UUID the
// exports have always given it ("contact/12" in the program's namespace),
// whatever the key and however long the table's name.
TEST(Identites, TheDerivedUidIsTheNameBasedUuidOfTableAndKey)
{
    // The namespace only serves to compute the expectation; the written-out UIDs below pin it
    // independently.
    const QUuid espace(QStringLiteral("{6b1f3c1e-2a57-4c8e-9d4e-5f0c2f6a9b31}"));
    // The long table name makes namespace plus name longer than one SHA-1 input block, so the
    // derivation is checked across block boundaries.
    const char* const tables[] = {"contact", "rendezvous", "une_table_au_nom_assez_long_pour_deux_blocs"};
    // Zero, negative keys, the 32-bit boundary and both qint64 extremes are included, so the key
    // must be rendered as full 64-bit decimal text; -1 gives the name "contact/-1".
    const qint64 cles[] = {0, 1, 12, 999999, 2147483647, 2147483648, -1,
                           std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::min()};
    for (const char* table : tables)
        for (qint64 cle : cles) {
            const QString nom = QLatin1String(table) + u'/' + QString::number(cle);
            // The streamed name tells which table and key failed.
            EXPECT_EQ(fctUidDerive(table, cle),
                      QStringLiteral("urn:uuid:") + QUuid::createUuidV5(espace, nom).toString(QUuid::WithoutBraces))
                << nom.toStdString();
        }
    // Written out, so a change of the namespace cannot pass unseen.
    EXPECT_EQ(fctUidDerive("contact", 1), QStringLiteral("urn:uuid:ea99f793-2c88-5dbc-bc1b-00818a18dd1c"));
    EXPECT_EQ(fctUidDerive("rendezvous", 12), QStringLiteral("urn:uuid:cdc48573-7cd0-5774-b563-f28e877d6c20"));
}

// Many records deleted in one save: each one's companion row goes and each
// leaves exactly one tombstone, with the UID and time it had.
TEST_F(IdentitesTest, ManyDeletesInOneSaveLeaveOneTombstoneEach)
{
    creerBase();
    // Seventy-five contacts, each with a companion row whose Modifie is i * 1000, so every
    // tombstone's time can be matched to its own record: contact 7 gives "u-7|contact|7000".
    sql("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 75)"
        " INSERT INTO contact (Id_contact, Nom, Prenom) SELECT i, 'N' || i, 'P' FROM n;"
        " WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 75)"
        " INSERT INTO contact_identite (Id, Uid, Modifie) SELECT i, 'u-' || i, i * 1000 FROM n");
    subTransfert(false);
    ASSERT_EQ(dernierContact, 75);
    // All seventy deletes are noted before a single save.
    for (int k = 1; k <= 70; ++k)
        noterSuppressionContact(k);
    ASSERT_TRUE(subTransfert(true).reussi);
    // group_concat over the ordered Ids yields a single row: only the five untouched companions
    // remain.
    EXPECT_EQ(lignes("SELECT group_concat(Id) FROM (SELECT Id FROM contact_identite ORDER BY Id)"),
              QStringList{"71,72,73,74,75"});
    QStringList attendues;
    for (int k = 1; k <= 70; ++k)
        attendues << QStringLiteral("u-%1|contact|%2").arg(k).arg(k * 1000);
    // The query orders by the whole concatenated text, so the expectation is sorted the same way,
    // putting "u-10" before "u-2".
    attendues.sort();
    EXPECT_EQ(lignes("SELECT Uid || '|' || Fiche || '|' || Supprime FROM suppression ORDER BY 1"), attendues);
}

TEST_F(IdentitesTest, AnOlderFileIsCopiedThenUpgradedAndKeepsTheUidsItsExportsGave)
{
    creerAncienne();
    // Byte snapshot of the old file, to compare with the copy taken before the upgrade.
    const QByteArray avant = contenuBase();
    subTransfert(false);
    const QString copie = dossier.filePath("bdd-avant-version-1.mdb");
    ASSERT_TRUE(QFileInfo::exists(copie));
    QFile f(copie);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), avant);
    // The upgrade marks the file as version 1.
    EXPECT_EQ(lignes("PRAGMA user_version"), QStringList{"1"});
    EXPECT_EQ(compter("contact_identite"), 0);  // no row: the UID derived from the key
    // The upgrade reports nothing to the user.
    EXPECT_TRUE(messages.empty());
    // The UIDs the exports always gave these records.
    EXPECT_EQ(fctUidContact(2), fctUidDerive("contact", 2));
    EXPECT_EQ(fctUidRendezvous(1), fctUidDerive("rendezvous", 1));

    // A change writes the record's identity; a new record gets a random UID;
    // a delete leaves its tombstone.
    horloge = QDateTime(QDate(2004, 3, 6), QTime(9, 0), QTimeZone::utc());
    // The load places contact key 1 (Hugo) in slot 1.
    Contact c = tabContact[1];
    c.Ville = QStringLiteral("Paris");
    ASSERT_TRUE(fctModifierContact(1, c));
    Contact n;
    n.Nom = QStringLiteral("Zola");
    n.Prenom = QStringLiteral("Émile");
    // The new contact takes key 3; its random UID is then checked against the one derived for key
    // 3.
    const int nouveau = fctAjouterContact(n).slot;
    ASSERT_TRUE(fctSupprimerRendezvous(1));
    const QString uidNouveau = tabContact[nouveau].identite.Uid;
    EXPECT_TRUE(uidNouveau.startsWith(QStringLiteral("urn:uuid:")));
    EXPECT_NE(uidNouveau, fctUidDerive("contact", 3));
    ASSERT_TRUE(subTransfert(true).reussi);
    // Companion rows and the tombstone all carry the clock set above, in milliseconds since the
    // epoch.
    const QString quand = QString::number(horloge.toMSecsSinceEpoch());
    // Contact 2 was never changed, so it gets no row; contact 1 keeps its derived UID, now written
    // out.
    EXPECT_EQ(lignes("SELECT Id || '|' || Uid || '|' || Modifie FROM contact_identite ORDER BY Id"),
              (QStringList{"1|" + fctUidDerive("contact", 1) + "|" + quand, "3|" + uidNouveau + "|" + quand}));
    EXPECT_EQ(lignes("SELECT Uid || '|' || Fiche || '|' || Supprime FROM suppression"),
              QStringList{fctUidDerive("rendezvous", 1) + "|rendezvous|" + quand});

    // The next run reads them back; the copy is taken once.
    resetProgramState();
    // Today's date is set again for the new run.
    strAujourdhui = QStringLiteral("05/03/2004");
    subTransfert(false);
    EXPECT_EQ(tabContact[3].identite.Uid, uidNouveau);
    EXPECT_EQ(tabContact[1].identite.Modifie, horloge.toMSecsSinceEpoch());
    // Contact 2 still has no companion row, so its loaded identity is empty.
    EXPECT_TRUE(tabContact[2].identite.Uid.isEmpty());
    EXPECT_EQ(fctUidContact(3), uidNouveau);
    // The second load leaves the copy holding the same bytes as the original file.
    QFile f2(copie);
    ASSERT_TRUE(f2.open(QIODevice::ReadOnly));
    EXPECT_EQ(f2.readAll(), avant);
}

TEST_F(IdentitesTest, AFileFromANewerCorvaneIsRefusedAndLeftUntouched)
{
    creerBase();
    // A version above any the program knows.
    sql("PRAGMA user_version = 7");
    const QByteArray avant = contenuBase();
    // The load ends the program by throwing FinDemandee instead of returning.
    EXPECT_THROW(subTransfert(false), FinDemandee);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].texte.contains(QStringLiteral("version plus récente de Corvane")));
    EXPECT_TRUE(messages[0].texte.contains(cheminBase()));
    // No copy, upgrade or repair touched the file.
    EXPECT_EQ(contenuBase(), avant);
}

TEST_F(IdentitesTest, DamagedOrHostileCompanionsAreSetAsideAndRemadeWithNothingOfTheRecordsLost)
{
    // Each case damages one companion table in a different way, by replacing it, retyping it or
    // dropping it.
    const struct {
        const char* nom;
        const char* degat;
    } cas[] = {
        {"a view in its place", "DROP TABLE contact_identite; CREATE VIEW contact_identite AS SELECT 1 AS Id,"
                                " 'x' AS Uid, 0 AS Modifie, '' AS Proprietes"},
        {"wrong types", "DROP TABLE rendezvous_identite; CREATE TABLE rendezvous_identite (Id TEXT, Uid BLOB,"
                        " Modifie TEXT, Proprietes INTEGER); INSERT INTO rendezvous_identite VALUES ('a', x'00', 'b', 3)"},
        {"duplicate UIDs allowed", "DROP TABLE contact_identite; CREATE TABLE contact_identite (Id INTEGER PRIMARY KEY,"
                                   " Uid TEXT, Modifie INTEGER, Proprietes TEXT); INSERT INTO contact_identite"
                                   " VALUES (1, 'meme', 0, ''), (2, 'meme', 0, '')"},
        {"tombstones missing", "DROP TABLE suppression"},
    };
    for (const auto& c : cas) {
        resetProgramState();
        messages.clear();
        // Removing the file first makes creerBase build a new one for each case.
        QFile::remove(cheminBase());
        creerBase();
        sql("INSERT INTO contact (Nom, Prenom) VALUES ('Hugo', 'Victor'), ('Sand', 'George');"
            "INSERT INTO rendezvous (Date, Heure_debut, Titre, Id_contact) VALUES ('05/03/2004', '10:00', 'Éditeur', 2)");
        sql(QString::fromUtf8(c.degat));
        // Fingerprint taken after the damage and before the load: the described rows must survive
        // the rebuild unchanged.
        const QString attendu = decrites();
        subTransfert(false);
        EXPECT_EQ(decrites(), attendu) << c.nom;
        ASSERT_EQ(dernierContact, 2) << c.nom;
        EXPECT_EQ(dernierRendezvous, 1) << c.nom;
        // Sound again: the same statements as a new file's.
        platform::Base base(cheminBase(), platform::Base::Mode::LectureSeule);
        // The examination run on a read-only connection must find every companion table present
        // and sound.
        EXPECT_TRUE(fctExaminerCompagnes(base).toutesPresentes) << c.nom;
        // A missing tombstone table is recreated without a message; the other cases each report
        // once that the records are intact.
        if (QString::fromUtf8(c.nom) != QLatin1String("tombstones missing")) {
            ASSERT_EQ(messages.size(), 1u) << c.nom;
            EXPECT_TRUE(messages[0].texte.contains(QStringLiteral("intacts"))) << c.nom;
        }
        // And the next save writes identities into it.
        Contact v = tabContact[1];
        v.Ville = QStringLiteral("Guernesey");
        fctModifierContact(1, v);
        ASSERT_TRUE(subTransfert(true).reussi) << c.nom;
        // Contact 1 had no usable companion row, so the save writes its derived UID.
        EXPECT_EQ(lignes("SELECT Uid FROM contact_identite WHERE Id = 1"), QStringList{fctUidDerive("contact", 1)})
            << c.nom;
    }
}

} // namespace
