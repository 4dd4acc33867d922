/*
 * Checks that saving the in-memory contact and appointment tables writes exactly what changed back
 * to the database file. Each test first loads the file with subTransfert(false), then records
 * additions, changes and deletions through the noter… and fct… calls, then saves with
 * subTransfert(true) and reads the file back with SQL. Saves are checked against what the load
 * saw: a row changed, deleted or replaced in the file meanwhile makes the save fail with
 * MSG_CONFLIT and leaves the file's bytes untouched. Other tests cover lost locks, a missing or
 * damaged file, declared column types, triggers and views, and rollback of transactions left
 * without valider().
 */
#include "persistence/colonnes.h"
#include "persistence/ecriture_journaux.h"
#include "persistence/requetes.h"
#include "persistence/schema.h"
#include "persistence/transfert.h"
#include "platform/database.h"
#include "store/operations.h"
#include "store/journal.h"
#include "store/regles.h"
#include "store/state.h"
#include "support/fixture.h"

#include <QDir>
#include <QFile>

#include <random>
#include <variant>

namespace {

// Fixture giving each test a fresh database file; the base is created before any load, and the
// current date is fixed so loads and saves see the same day in every run.
class SauvegardeTest : public CorvaneTest {
protected:
    void SetUp() override
    {
        CorvaneTest::SetUp();
        creerBase();
        // Tests that call resetProgramState set this again before reloading.
        strAujourdhui = QStringLiteral("05/03/2004");
    }

    // Puts rows straight into the file, not through the journals, so they are there before the
    // load. Each name is placed between quotes in the SQL, so it must hold no apostrophe.
    void contactsEnBase(std::initializer_list<const char*> noms)
    {
        for (const char* n : noms)
            sql(QStringLiteral("INSERT INTO contact (Nom, Prenom) VALUES ('%1', 'P')").arg(n));
    }

    // Journals the addition first and fills the slot afterwards; the save reads the slot's fields
    // when it runs, not when the addition was noted.
    int ajouterContact(const QString& nom)
    {
        const int slot = noterAjoutContact();
        tabContact[slot].Nom = nom;
        tabContact[slot].Prenom = QStringLiteral("P");
        return slot;
    }

    // One "Id:Nom" string per row, in the file's rowid order, so a row written in the wrong place
    // shows as well as a wrong value.
    QStringList noms() { return lignes("SELECT Id_contact || ':' || Nom FROM contact ORDER BY rowid"); }
};

// Saving right after a load with nothing journaled must leave every byte of the file as it was.
TEST_F(SauvegardeTest, EmptyJournalsChangeNothing)
{
    contactsEnBase({"A", "B"});
    subTransfert(false);
    const QByteArray avant = contenuBase();
    EXPECT_TRUE(subTransfert(true).reussi);
    EXPECT_EQ(contenuBase(), avant);
}

// Slots 1, 2 and 3 are added and slot 1 is then deleted, so only two rows reach the file:
// Troisième gets identifier 1 and comes first, Deuxième keeps 2.
TEST_F(SauvegardeTest, AddedRowsFollowTheAddedColumn)
{
    subTransfert(false);
    const int a = ajouterContact("Premier");
    ajouterContact("Deuxième");
    ajouterContact("Troisième");
    noterSuppressionContact(a);  // the third takes the first's row in the column
    ASSERT_TRUE(subTransfert(true).reussi);
    EXPECT_EQ(noms(), (QStringList{"1:Troisième", "2:Deuxième"}));
}

TEST_F(SauvegardeTest, AddedThenDeletedLeavesNoRow)
{
    subTransfert(false);
    noterSuppressionContact(ajouterContact("Éphémère"));
    ASSERT_TRUE(subTransfert(true).reussi);
    EXPECT_EQ(compter("contact"), 0);
}

// Five rows A to E. Slots 4 and 2 are deleted; 5 and 3 are rewritten, 3 noted twice, which must
// still write it once; 1 is changed and then deleted. Only C2 and E2 remain, each on its own
// identifier.
TEST_F(SauvegardeTest, DeletesAndRewritesReachTheirOwnRows)
{
    contactsEnBase({"A", "B", "C", "D", "E"});
    subTransfert(false);
    noterSuppressionContact(4);
    noterSuppressionContact(2);
    tabContact[5].Nom = QStringLiteral("E2");
    noterModificationContact(5);
    tabContact[3].Nom = QStringLiteral("C2");
    noterModificationContact(3);
    noterModificationContact(3);
    // A change to a contact later deleted is not written.
    tabContact[1].Nom = QStringLiteral("A2");
    noterModificationContact(1);
    noterSuppressionContact(1);
    ASSERT_TRUE(subTransfert(true).reussi);
    EXPECT_EQ(noms(), (QStringList{"3:C2", "5:E2"}));
}

// The row with no date and the row with an empty title are not loaded, so slot 2 stands for file
// row 4 and slot 3 for row 5. The skipped rows must come through unchanged, row 3 still with an
// empty title and no priority.
TEST_F(SauvegardeTest, AppointmentRowsAreReachedEvenAfterSkippedRows)
{
    sql("INSERT INTO rendezvous (Date, Heure_debut, Titre) VALUES"
        " ('01/01/2004', '10:00', 'un'), (NULL, '10:00', 'sans date'),"
        " ('01/01/2004', '11:00', ''), ('01/01/2004', '12:00', 'quatre'),"
        " ('01/01/2004', '13:00', 'cinq')");
    subTransfert(false);
    ASSERT_EQ(dernierRendezvous, 3);  // rows 1, 4, 5
    noterSuppressionRendezvous(2);
    tabRendezvous[3].Titre = QStringLiteral("cinq modifié");
    tabRendezvous[3].Priorite = 2;
    noterModificationRendezvous(3);
    ASSERT_TRUE(subTransfert(true).reussi);
    EXPECT_EQ(lignes("SELECT Id_rendezvous || ':' || coalesce(Titre, '<null>') || ':' ||"
                     " coalesce(Priorite, '') FROM rendezvous ORDER BY rowid"),
              (QStringList{"1:un:", "2:sans date:", "3::", "5:cinq modifié:2"}));
}

// A 70-character title becomes 57 characters plus "..." (60), and a 300-character description
// becomes 250 plus "..." (253), both in memory and in the file. Texts already cut to those lengths
// are left as they are.
TEST_F(SauvegardeTest, LongTextsAreCutInTheRecordAndWrittenOnce)
{
    subTransfert(false);
    const int a = noterAjoutRendezvous();
    tabRendezvous[a] = Rendezvous{"05/03/2004", "10:00", "", QString(70, u't'), QString(300, u'd'),
                                  1, 0, 0, true};
    const int b = noterAjoutRendezvous();
    const QString titreCoupe = QString(57, u'x') + "...";
    const QString descCoupee = QString(250, u'y') + "...";
    tabRendezvous[b] = Rendezvous{"05/03/2004", "11:00", "", titreCoupe, descCoupee, 0, 0, 0, true};
    ASSERT_TRUE(subTransfert(true).reussi);
    EXPECT_EQ(tabRendezvous[a].Titre, QString(57, u't') + "...");
    EXPECT_EQ(tabRendezvous[a].Description.size(), 253);
    // The empty Heure_fin is written as an empty text, so each concatenation ends with "/".
    EXPECT_EQ(lignes("SELECT length(Titre) || '/' || length(Description) || '/' || Heure_fin FROM rendezvous"),
              (QStringList{"60/253/", "60/253/"}));
    // The record whose texts were already cut is stored exactly as given, not cut a second time.
    EXPECT_EQ(lignes("SELECT Titre FROM rendezvous WHERE Id_rendezvous = 2").value(0), titreCoupe);
}

// A record keeps its texts as the file's bytes: rewriting the row for a
// change of one field writes the others back byte for byte, even a text that
// is not valid UTF-8 (which, made into characters, would come back with
// replacement marks), and an empty field is written as an empty text.
TEST_F(SauvegardeTest, FieldsTheChangeLeavesAloneKeepTheFilesOwnBytes)
{
    // Adresse1 starts out NULL and Ville as an empty text; after the save both are empty texts.
    // Note holds bytes that are not valid UTF-8 and must keep them.
    sql("INSERT INTO contact (Nom, Prenom, Note, Ville) VALUES ('Martin', 'Zoé', CAST(X'41FF42C3' AS TEXT), '')");
    subTransfert(false);
    ASSERT_EQ(dernierContact, 1);
    // The new name mixes accented letters with a character outside the basic plane, so the written
    // text must survive a full UTF-8 round trip.
    tabContact[1].Nom = QStringLiteral("Martin-Dupré 😀");
    noterModificationContact(1);
    ASSERT_TRUE(subTransfert(true).reussi);
    EXPECT_EQ(lignes("SELECT Nom || '|' || Prenom || '|' || hex(Note) || '|' || typeof(Ville) || quote(Ville)"
                     " || '|' || typeof(Adresse1) FROM contact"),
              QStringList{QStringLiteral("Martin-Dupré 😀|Zoé|41FF42C3|text''|text")});
}

TEST_F(SauvegardeTest, RoundTripLoadChangeSaveLoad)
{
    contactsEnBase({"Martin", "Durand"});
    sql("INSERT INTO rendezvous (Date, Heure_debut, Heure_fin, Titre, Priorite, Id_contact)"
        " VALUES ('05/03/2004', '09:00', '10:00', 'Dentiste', 1, 2)");
    subTransfert(false);
    const int c = ajouterContact("Zola");
    tabContact[c].Email = QStringLiteral("emile@example.org");
    tabContact[1].Ville = QStringLiteral("Lyon");
    noterModificationContact(1);
    const int r = noterAjoutRendezvous();
    tabRendezvous[r] = Rendezvous{"06/03/2004", "14:00", "15:00", "Réunion", "", 2, 1, 0, true};
    // In the file the dentist appointment keeps Id_contact 2 after the save; the reload below
    // checks this.
    noterSuppressionContact(2);  // unlinks the dentist in memory only
    ASSERT_TRUE(subTransfert(true).reussi);

    // A fresh load of the saved file must give back what the run left in memory.
    resetProgramState();
    strAujourdhui = QStringLiteral("05/03/2004");
    subTransfert(false);
    // Martin and Zola remain; Durand was deleted.
    ASSERT_EQ(dernierContact, 2);
    EXPECT_EQ(tabContact[1].Ville, QStringLiteral("Lyon"));
    EXPECT_EQ(tabContact[2].Nom, QStringLiteral("Zola"));
    EXPECT_EQ(tabContact[2].Id_contact, 3);  // identifiers are never given twice
    EXPECT_EQ(tabContact[2].Email, QStringLiteral("emile@example.org"));
    ASSERT_EQ(dernierRendezvous, 2);
    // Link kept in the file although its contact is gone, as the comment above notes.
    EXPECT_EQ(tabRendezvous[1].Id_contact, 2);
    EXPECT_EQ(tabRendezvous[2].Titre, QStringLiteral("Réunion"));
    EXPECT_EQ(tabRendezvous[2].Priorite, 2);
    EXPECT_EQ(tabRendezvous[2].Id_contact, 1);
}

// Every column of the lists reaches its own named column of the file and
// comes back into its own field, whatever column is added next.
template <typename Fiche>
void remplir(const TableBase<Fiche>& t, Fiche& fiche)
{
    // Column numbers start at 1, so every field gets a distinct value: a text field gets its
    // column's name followed by a non-ASCII letter and its number, a numeric field gets the
    // number. Two columns written into each other's places would then differ.
    int n = 0;
    for (const Colonne<Fiche>& c : t.colonnes) {
        ++n;
        // Each column holds a pointer to the record's member; CHAMP_TEXTE picks between a text
        // value and a number for that member's type.
        std::visit([&](auto Fiche::*champ) {
            if constexpr (CHAMP_TEXTE<std::remove_cvref_t<decltype(fiche.*champ)>>)
                fiche.*champ = QStringLiteral("%1 é%2").arg(QLatin1String(c.nom)).arg(n);
            else
                fiche.*champ = n;
        }, c.champ);
    }
}

template <typename Fiche>
QString valeur(const Colonne<Fiche>& c, const Fiche& fiche)
{
    // Gives a field as the text SQLite returns for it when queried, so it can be compared with
    // lignes() output and with another record.
    return std::visit([&](auto Fiche::*champ) {
        if constexpr (CHAMP_TEXTE<std::remove_cvref_t<decltype(fiche.*champ)>>)
            return QString(fiche.*champ);
        else
            return QString::number(fiche.*champ);
    }, c.champ);
}

TEST_F(SauvegardeTest, EveryListedColumnIsWrittenByNameAndReadBack)
{
    // "Lien" exists so the new appointment's link can name a contact the file holds, and the new
    // contact becomes identifier 2.
    contactsEnBase({"Lien"});
    subTransfert(false);
    const int c = noterAjoutContact();
    remplir(TABLE_CONTACT, tabContact[c]);
    const int r = noterAjoutRendezvous();
    remplir(TABLE_RENDEZVOUS, tabRendezvous[r]);
    // These three fields override remplir's values: a readable date and start time for the reload,
    // and a link to contact 1.
    tabRendezvous[r].Date = QStringLiteral("06/03/2004");  // the load wants a date it can read
    tabRendezvous[r].Heure_debut = QStringLiteral("09:00");
    tabRendezvous[r].Id_contact = 1;
    // Copies taken before the save, which may write keys the file gave back into the records in
    // memory.
    const Contact ecrit = tabContact[c];
    const Rendezvous ecritRv = tabRendezvous[r];
    ASSERT_TRUE(subTransfert(true).reussi);

    // Each listed column is read from the file by its own name and must hold what its field held.
    for (const auto& col : TABLE_CONTACT.colonnes)
        EXPECT_EQ(lignes(QStringLiteral("SELECT %1 FROM contact WHERE Id_contact = 2").arg(QLatin1String(col.nom))),
                  QStringList{valeur(col, ecrit)}) << col.nom;
    for (const auto& col : TABLE_RENDEZVOUS.colonnes)
        EXPECT_EQ(lignes(QStringLiteral("SELECT %1 FROM rendezvous").arg(QLatin1String(col.nom))),
                  QStringList{valeur(col, ecritRv)}) << col.nom;

    resetProgramState();
    strAujourdhui = QStringLiteral("05/03/2004");
    subTransfert(false);
    ASSERT_EQ(dernierContact, 2);
    ASSERT_EQ(dernierRendezvous, 1);
    // After the reload, each field must come back from its own column into its own member.
    for (const auto& col : TABLE_CONTACT.colonnes)
        EXPECT_EQ(valeur(col, tabContact[2]), valeur(col, ecrit)) << col.nom;
    for (const auto& col : TABLE_RENDEZVOUS.colonnes)
        EXPECT_EQ(valeur(col, tabRendezvous[1]), valeur(col, ecritRv)) << col.nom;
}

// Journals an addition and a deletion, then makes a second connection hold an exclusive lock while
// the save runs.
TEST_F(SauvegardeTest, ARefusedSaveLeavesTheFileAsItWas)
{
    contactsEnBase({"A", "B"});
    subTransfert(false);
    ajouterContact("C");
    noterSuppressionContact(1);
    const QByteArray avant = contenuBase();

    platform::Base autre(cheminBase(), platform::Base::Mode::LectureEcriture);
    autre.executer("BEGIN EXCLUSIVE");
    const ResultatTransfert r = subTransfert(true);
    // The lock is released only after the failed save has returned.
    autre.executer("ROLLBACK");
    EXPECT_FALSE(r.reussi);
    // The failure reason must say that the base is locked, and the file must not have changed.
    EXPECT_TRUE(r.raison.contains(QStringLiteral("verrouillée")));
    EXPECT_EQ(contenuBase(), avant);

    // Nothing was forgotten: the same journals save once the lock is gone.
    ASSERT_TRUE(subTransfert(true).reussi);
    // A's deletion and C's addition are both applied, and C gets identifier 3.
    EXPECT_EQ(noms(), (QStringList{"2:B", "3:C"}));
}

// After the load the file is overwritten with 4096 bytes that are no database; the save must fail
// with a reason and leave those bytes alone.
TEST_F(SauvegardeTest, AFileThatIsNoLongerADatabaseIsNotOverwritten)
{
    subTransfert(false);
    ajouterContact("C");
    QFile f(cheminBase());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(QByteArray(4096, 'z'));
    f.close();
    const ResultatTransfert r = subTransfert(true);
    EXPECT_FALSE(r.reussi);
    EXPECT_FALSE(r.raison.isEmpty());
    EXPECT_EQ(contenuBase(), QByteArray(4096, 'z'));
}

// With the file gone, a save that has an addition pending ends the program by throwing
// FinDemandee, after two messages: the closing error, then one naming the recovery copy.
TEST_F(SauvegardeTest, MissingFileAtShutdownShowsTheClosingMessageThenKeepsTheRunInARecoveryFile)
{
    contactsEnBase({"A"});
    subTransfert(false);
    ajouterContact("C");
    QFile::remove(cheminBase());
    EXPECT_THROW(subTransfert(true), FinDemandee);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].texte, MSG_ERREUR_FERMETURE);
    // The copy is named from the fixture's fixed date and time, in the test folder.
    const QString copie = dossier.filePath("bdd-recuperation-20040305-142000.mdb");
    EXPECT_TRUE(messages[1].texte.contains(copie));
    // System calls recorded by the fixture, in the order the shutdown made them.
    EXPECT_EQ(appelsSysteme, (QStringList{"iconeTache(,0)", "decrocher", "fin"}));
    EXPECT_FALSE(QFile::exists(cheminBase()));
    // Moving the copy into the base's place shows it holds the loaded row and the unsaved
    // addition.
    QFile::rename(copie, cheminBase());
    EXPECT_EQ(noms(), (QStringList{"1:A", "2:C"}));
}

// Same missing file, but with nothing journaled: only the closing message, and no recovery copy is
// made.
TEST_F(SauvegardeTest, MissingFileWithNothingChangedOnlySaysSo)
{
    subTransfert(false);
    QFile::remove(cheminBase());
    EXPECT_THROW(subTransfert(true), FinDemandee);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].texte, MSG_ERREUR_FERMETURE);
    EXPECT_TRUE(QDir(dossier.path()).entryList({"bdd-recuperation-*"}).isEmpty());
}

TEST_F(SauvegardeTest, AFileChangedOrReplacedSinceTheLoadRefusesTheSaveAsAConflict)
{
    // Each case changes the file behind the program's back, then the run
    // changes or deletes a loaded contact; nothing may be written.
    const struct { const char* nom; const char* autreProgramme; bool supprimer; } cas[] = {
        {"row rewritten", "UPDATE contact SET Nom = 'Autre' WHERE Id_contact = 1", false},
        {"row deleted", "DELETE FROM contact WHERE Id_contact = 1", false},
        {"file replaced", "DELETE FROM contact; INSERT INTO contact (Id_contact, Nom, Prenom)"
                          " VALUES (1, 'Étranger', 'X'), (2, 'Inconnu', 'Y')", true},
        {"deleted row rewritten", "UPDATE contact SET Note = 'ajout' WHERE Id_contact = 1", true},
    };
    // Each case starts from the same two loaded rows. It always journals an addition, then either
    // a change to contact 1 or its deletion, and then lets the other program alter the file.
    for (const auto& c : cas) {
        resetProgramState();
        sql("DELETE FROM contact; INSERT INTO contact (Id_contact, Nom, Prenom) VALUES (1, 'A', 'P'), (2, 'B', 'P')");
        subTransfert(false);
        ajouterContact("C");
        if (c.supprimer)
            noterSuppressionContact(1);
        else {
            tabContact[1].Ville = QStringLiteral("Lyon");
            noterModificationContact(1);
        }
        // Runs after the load and the journaling, so the file now differs from what the load saw.
        sql(QString::fromUtf8(c.autreProgramme));
        const QByteArray avant = contenuBase();
        const ResultatTransfert r = subTransfert(true);
        EXPECT_FALSE(r.reussi) << c.nom;
        // The pending addition of C is not written either: the whole save is refused and the
        // file's bytes stay the same.
        EXPECT_EQ(r.raison, MSG_CONFLIT) << c.nom;
        EXPECT_EQ(contenuBase(), avant) << c.nom;
    }
}

TEST_F(SauvegardeTest, RowsAreReachedByTheirOwnRowNotByTheirIdentifierColumn)
{
    // A table without a key: two rows share an identifier, one holds it as text.
    sql("DROP TABLE contact");
    // No declared types and no key, so Id_contact is an ordinary column that can repeat or hold
    // text.
    sql("CREATE TABLE contact (Id_contact, Nom, Prenom, Adresse1, Adresse2, CP, Ville, Pays,"
        " Telephone, Telecopie, Societe, Portable, Email, Note)");
    sql("INSERT INTO contact (Id_contact, Nom, Prenom) VALUES (1, 'Premier', 'P'), (1, 'Voisin', 'P'),"
        " ('3', 'Texte', 'P'), (40000, 'Lointain', 'P')");
    subTransfert(false);
    // All four rows are loaded, the duplicate identifier and the text '3' included.
    ASSERT_EQ(dernierContact, 4);
    tabContact[1].Ville = QStringLiteral("Brest");
    noterModificationContact(1);
    tabContact[3].Ville = QStringLiteral("Nantes");
    noterModificationContact(3);
    tabContact[4].Ville = QStringLiteral("Rennes");
    noterModificationContact(4);
    // Deleting slot 2 must remove Voisin alone, not Premier, which has the same identifier.
    noterSuppressionContact(2);
    ASSERT_TRUE(subTransfert(true).reussi);
    // quote() shows '3' still stored as text and 40000 as an integer after their rows were
    // rewritten.
    EXPECT_EQ(lignes("SELECT quote(Id_contact) || ':' || Nom || ':' || coalesce(Ville, '') FROM contact ORDER BY rowid"),
              (QStringList{"1:Premier:Brest", "'3':Texte:Nantes", "40000:Lointain:Rennes"}));
    // The deleted twin's companion row went before the changed one's was
    // written under the same key.
    EXPECT_EQ(lignes("SELECT Id FROM contact_identite ORDER BY Id"), (QStringList{"1", "3", "40000"}));
}

// The fingerprint kept for each row a save writes is the one the file then
// holds, whatever the file declares its columns as: otherwise the next save
// of those records would be refused as a conflict, or a row changed behind
// the program's back could pass for the one written.
// A written row's fingerprint is known from what was bound, whichever way
// its texts were bound (from characters, or from a record's own UTF-8), and
// it is the one the file gives the row.
TEST_F(SauvegardeTest, ARowBoundFromEitherTextFormHasTheFingerprintTheFileGivesIt)
{
    // Writes one row on a separate connection with every kind of binding: text from characters,
    // text from a record's UTF-8, an empty UTF-8 text and an integer.
    platform::Base base(cheminBase(), platform::Base::Mode::LectureEcriture);
    platform::Requete q = base.preparer("INSERT INTO contact (Nom, Prenom, Note, Id_contact) VALUES (?1, ?2, ?3, ?4)");
    const TexteCompact prenom(QStringLiteral("Zoé 😀"));
    q.lierTexte(1, QStringLiteral("Lefèvre"));
    q.lierTexteUtf8(2, prenom.utf8());
    q.lierTexteUtf8(3, {});
    q.lierEntier(4, 7);
    q.executer();
    qint64 liee = 0;
    // Fingerprint computed from the bound values; the file's empreinte() over the same columns
    // must give the same number.
    ASSERT_TRUE(q.empreinteLiee(7, 1, 3, liee));
    EXPECT_EQ(lignes("SELECT empreinte(Id_contact, Nom, Prenom, Note) FROM contact"),
              QStringList{QString::number(liee)});
}

TEST_F(SauvegardeTest, TheFingerprintKeptForARowWrittenIsTheOneTheFileHolds)
{
    // Contact table template: %1 is the key column's type, %2 Nom's and %3 CP's, so a file can
    // store texts written there as numbers.
    const QString contact = QStringLiteral(
        "DROP TABLE contact; CREATE TABLE contact (Id_contact %1, Nom %2, Prenom TEXT, Adresse1 TEXT,"
        " Adresse2 TEXT, CP %3, Ville TEXT, Pays TEXT, Telephone TEXT, Telecopie TEXT, Societe TEXT,"
        " Portable TEXT, Email TEXT, Note TEXT)");
    // Appointment table template whose only variable is Priorite's declared type.
    const QString rendezvous = QStringLiteral(
        "DROP TABLE rendezvous; CREATE TABLE rendezvous (Id_rendezvous INTEGER PRIMARY KEY, Date TEXT,"
        " Heure_debut TEXT, Heure_fin TEXT, Titre TEXT, Description TEXT, Priorite %1, Id_contact INTEGER)");
    const struct { const char* nom; bool utf16; QString tables; } cas[] = {
        {"the program's own file", false, {}},
        {"a file whose texts are UTF-16", true, {}},
        {"a postcode column that keeps numbers", false, contact.arg("INTEGER PRIMARY KEY", "TEXT", "NUMERIC")},
        {"a name column declared as an integer", false, contact.arg("INTEGER PRIMARY KEY", "INT", "TEXT")},
        {"columns without types", false, contact.arg("INTEGER PRIMARY KEY", "", "")},
        {"a key that is not the row's number", false, contact.arg("INTEGER PRIMARY KEY DESC", "TEXT", "TEXT")},
        {"a key column of any kind", false, contact.arg("", "TEXT", "TEXT")},
        {"a priority that keeps reals", false, rendezvous.arg("REAL")},
        {"a priority that keeps texts", false, rendezvous.arg("VARCHAR(4)")},
    };
    // The column lists the save fingerprints, used to compute the same fingerprints in the file.
    const QString colonnesContact = QString::fromUtf8(sqlDe(TABLE_CONTACT).colonnes);
    const QString colonnesRendezvous = QString::fromUtf8(sqlDe(TABLE_RENDEZVOUS).colonnes);
    // Compares, sorted, every fingerprint memory keeps for a loaded or written row with the one
    // the file computes for the same rowid. Entries with a zero rowid are left out.
    const auto empreintesJustes = [&](const char* nom) {
        QStringList fichierContact = lignes("SELECT rowid || ':' || empreinte(" + colonnesContact
                                                  + ") FROM contact ORDER BY rowid");
        QStringList fichierRendezvous = lignes("SELECT rowid || ':' || empreinte(" + colonnesRendezvous
                                                     + ") FROM rendezvous ORDER BY rowid");
        QStringList memoireContact, memoireRendezvous;
        for (const LigneChargee& l : lignesContact)
            if (l.rowid)
                memoireContact << QStringLiteral("%1:%2").arg(l.rowid).arg(l.empreinte);
        for (const LigneChargee& l : lignesRendezvous)
            if (l.rowid)
                memoireRendezvous << QStringLiteral("%1:%2").arg(l.rowid).arg(l.empreinte);
        for (QStringList* l : {&memoireContact, &memoireRendezvous, &fichierContact, &fichierRendezvous})
            l->sort();
        EXPECT_EQ(memoireContact, fichierContact) << nom;
        EXPECT_EQ(memoireRendezvous, fichierRendezvous) << nom;
    };
    for (const auto& c : cas) {
        resetProgramState();
        strAujourdhui = QStringLiteral("05/03/2004");
        // Each case builds a new file, in UTF-16 if asked, from the program's own schema, then
        // replaces tables as the case says.
        QFile::remove(cheminBase());
        {
            platform::Base neuve(cheminBase(), platform::Base::Mode::Creation);
            if (c.utf16)
                neuve.executer("PRAGMA encoding = 'UTF-16le'");
            neuve.executer(schemaBdd().constData());
        }
        if (!c.tables.isEmpty())
            sql(c.tables);
        sql("INSERT INTO contact (Id_contact, Nom, Prenom) VALUES (1, 'Alpha', 'P'), (2, 'Bêta', 'P');"
            " INSERT INTO rendezvous (Date, Heure_debut, Titre, Priorite, Id_contact)"
            " VALUES ('05/03/2004', '10:00', 'Réunion', 1, 2)");
        subTransfert(false);
        ASSERT_EQ(dernierContact, 2) << c.nom;
        ASSERT_EQ(dernierRendezvous, 1) << c.nom;
        // Three saves over the same records, each checking the rows the one
        // before wrote against the fingerprints it kept: the first two write
        // enough rows that the save asks how the file keeps its columns, the
        // last one writes two rows, which are read back.
        for (int tour = 0; tour < 3; ++tour) {
            tabContact[1].Nom = QStringLiteral("%1").arg(1234 + tour);
            tabContact[1].CP = QStringLiteral("6900%1").arg(tour);
            noterModificationContact(1);
            tabRendezvous[1].Priorite = static_cast<qint16>(2 - tour);
            tabRendezvous[1].Titre += QStringLiteral(" ✓");
            noterModificationRendezvous(1);
            // Only the first two rounds add 40 contacts and 40 appointments each; the third writes
            // just the two changed rows.
            for (int n = 0; tour < 2 && n < 40; ++n) {
                // Digit-only names with a leading zero, for the same reason as the names above.
                const int ajoute = ajouterContact(QStringLiteral("0%1").arg(n));
                tabContact[ajoute].CP = QStringLiteral("01000");
                const int rv = noterAjoutRendezvous();
                tabRendezvous[rv].Date = QStringLiteral("06/03/2004");
                tabRendezvous[rv].Heure_debut = QStringLiteral("09:00");
                tabRendezvous[rv].Titre = QStringLiteral("Ajouté");
                tabRendezvous[rv].Priorite = 2;
                tabRendezvous[rv].Id_contact = 1;
            }
            const ResultatTransfert r = subTransfert(true);
            ASSERT_TRUE(r.reussi) << c.nom << " " << tour << " " << r.raison.toStdString();
            // Checked after every save, so any wrong fingerprint kept would make the next round
            // fail as a conflict.
            empreintesJustes(c.nom);
        }
        // A row rewritten behind the program's back is still told apart.
        sql("UPDATE contact SET Ville = 'Ailleurs' WHERE rowid = 1");
        tabContact[1].Note = QStringLiteral("encore");
        noterModificationContact(1);
        const QByteArray avant = contenuBase();
        EXPECT_EQ(subTransfert(true).raison, MSG_CONFLIT) << c.nom;
        EXPECT_EQ(contenuBase(), avant) << c.nom;
    }
}

TEST_F(SauvegardeTest, ALinkToAContactAddedThisRunGetsItsKey)
{
    // A and B take keys 1 and 2, so the contact added here becomes 3.
    contactsEnBase({"A", "B"});
    subTransfert(false);
    const int c = ajouterContact("Nouveau");
    const int r = noterAjoutRendezvous();
    tabRendezvous[r] = Rendezvous{"06/03/2004", "14:00", "15:00", "Avec lui", "", 0, 0, 0, true};
    // Links by the slot of a contact added this run, which has no key until the save writes it.
    tabRendezvous[r].slotContactAjoute = c;
    ASSERT_TRUE(subTransfert(true).reussi);
    // The file holds the new contact's key, not its slot.
    EXPECT_EQ(lignes("SELECT Id_contact FROM rendezvous"), QStringList{"3"});
}

// A link written must name its contact's row as it was read, whether the
// file keeps its contacts in key order (found by halves) or not.
TEST_F(SauvegardeTest, ALinkToAContactChangedElsewhereRefusesTheSave)
{
    const struct {
        const char* nom;
        const char* contacts;
        const char* ailleurs;
        bool reussi;
    } cas[] = {
        {"in key order, unchanged", "(1, 'A', 'P'), (2, 'B', 'P'), (7, 'C', 'P')", "", true},
        {"in key order, changed", "(1, 'A', 'P'), (2, 'B', 'P'), (7, 'C', 'P')",
         "UPDATE contact SET Note = 'x' WHERE Id_contact = 7", false},
        {"out of order, unchanged", "(9, 'A', 'P'), (7, 'C', 'P'), (2, 'B', 'P')", "", true},
        {"out of order, changed", "(9, 'A', 'P'), (7, 'C', 'P'), (2, 'B', 'P')",
         "UPDATE contact SET Note = 'x' WHERE Id_contact = 7", false},
    };
    // Each case reloads contacts in its own order, adds an appointment linked to contact 7, then
    // may change contact 7 in the file before saving.
    for (const auto& c : cas) {
        resetProgramState();
        sql("DELETE FROM contact; DELETE FROM rendezvous");
        sql(QStringLiteral("INSERT INTO contact (Id_contact, Nom, Prenom) VALUES %1").arg(c.contacts));
        subTransfert(false);
        const int r = noterAjoutRendezvous();
        tabRendezvous[r] = Rendezvous{"06/03/2004", "14:00", "15:00", "Avec C", "", 0, 7, 0, true};
        // An empty text means the case leaves the file alone.
        if (*c.ailleurs)
            sql(QString::fromUtf8(c.ailleurs));
        const ResultatTransfert resultat = subTransfert(true);
        EXPECT_EQ(resultat.reussi, c.reussi) << c.nom;
        // A refused save writes no appointment at all.
        EXPECT_EQ(compter("rendezvous"), c.reussi ? 1 : 0) << c.nom;
    }
}

// Links to many contacts are all checked: whichever of them was changed or
// deleted behind the program's back refuses the save.
TEST_F(SauvegardeTest, EveryOneOfManyLinkedContactsIsChecked)
{
    // 70 contacts, enough that the linked contacts cannot be checked one at a time.
    constexpr int NOMBRE = 70;
    // Loads 70 contacts, adds one appointment for each key from 70 down to 1, applies the outside
    // change, and returns whether the save succeeded.
    const auto essayer = [&](const QString& ailleurs) {
        resetProgramState();
        sql(QStringLiteral("DELETE FROM contact; DELETE FROM rendezvous;"
                           " WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)"
                           " INSERT INTO contact (Id_contact, Nom, Prenom) SELECT i, 'N' || i, 'P' FROM n")
                .arg(NOMBRE));
        subTransfert(false);
        for (int cle = NOMBRE; cle >= 1; --cle) {
            const int r = noterAjoutRendezvous();
            tabRendezvous[r].Date = QStringLiteral("06/03/2004");
            tabRendezvous[r].Heure_debut = QStringLiteral("14:00");
            tabRendezvous[r].Titre = QStringLiteral("Avec %1").arg(cle);
            tabRendezvous[r].Id_contact = cle;
        }
        if (!ailleurs.isEmpty())
            sql(ailleurs);
        return subTransfert(true).reussi;
    };
    // Odd keys are rewritten and even keys deleted behind the program's back; whichever contact it
    // is, the save must fail and write no appointment.
    for (int cle = 1; cle <= NOMBRE; ++cle) {
        const QString ailleurs = cle % 2 ? QStringLiteral("UPDATE contact SET Note = 'x' WHERE Id_contact = %1")
                                         : QStringLiteral("DELETE FROM contact WHERE Id_contact = %1");
        EXPECT_FALSE(essayer(ailleurs.arg(cle))) << cle;
        EXPECT_EQ(compter("rendezvous"), 0) << cle;
    }
    // With no outside change, all 70 linked appointments are written.
    EXPECT_TRUE(essayer(QString()));
    EXPECT_EQ(compter("rendezvous"), NOMBRE);
}

TEST_F(SauvegardeTest, TriggersAndViewsOfTheFileNeverAct)
{
    contactsEnBase({"A", "B"});
    sql("INSERT INTO rendezvous (Date, Heure_debut, Titre) VALUES ('05/03/2004', '10:00', 'Gardé')");
    // Fires on any update of contact and would empty rendezvous; the saved change to contact 1
    // must not make it act.
    sql("CREATE TRIGGER efface AFTER UPDATE ON contact BEGIN DELETE FROM rendezvous; END");
    subTransfert(false);
    tabContact[1].Ville = QStringLiteral("Lyon");
    noterModificationContact(1);
    ASSERT_TRUE(subTransfert(true).reussi);
    EXPECT_EQ(lignes("SELECT Titre FROM rendezvous"), QStringList{"Gardé"});
    EXPECT_EQ(lignes("SELECT Ville FROM contact WHERE Id_contact = 1"), QStringList{"Lyon"});

    // A view in a table's place: the load refuses the file, in French.
    resetProgramState();
    // The real table is kept under another name and a view takes its place. The view's recursive
    // query has no end, so reading all of it would never finish.
    sql("ALTER TABLE contact RENAME TO vrai");
    sql("CREATE VIEW contact AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n)"
        " SELECT i AS Id_contact, '' AS Nom, '' AS Prenom, '' AS Adresse1, '' AS Adresse2, '' AS CP,"
        " '' AS Ville, '' AS Pays, '' AS Telephone, '' AS Telecopie, '' AS Societe, '' AS Portable,"
        " '' AS Email, '' AS Note FROM n");
    // The load ends the program instead, and its last message refuses the file.
    EXPECT_THROW(subTransfert(false), FinDemandee);
    ASSERT_FALSE(messages.empty());
    EXPECT_TRUE(messages.back().texte.contains(QStringLiteral("digne de confiance")));
}

TEST_F(SauvegardeTest, LongJournalsAreReplayedWhole)
{
    subTransfert(false);
    // 300 additions plus 250 notes of the same change to slot 1 must all be replayed by a single
    // save.
    for (int i = 0; i < 300; ++i)
        ajouterContact(QStringLiteral("N%1").arg(i));
    for (int i = 0; i < 250; ++i)
        noterModificationContact(1);
    ASSERT_TRUE(subTransfert(true).reussi);
    EXPECT_EQ(compter("contact"), 300);
}

// Saves run any number of times in a run: each writes what changed since
// the last one, the keys the file gave come back into the records, links to
// contacts added this run become keys, and the file then holds each record
// once, as memory holds it.
TEST_F(SauvegardeTest, AHundredSavesInOneRunLeaveTheFileEqualToMemory)
{
    contactsEnBase({"A", "B", "C"});
    sql("INSERT INTO rendezvous (Date, Heure_debut, Titre, Id_contact) VALUES ('05/03/2004', '10:00', 'Ancien', 1)");
    subTransfert(false);
    // Memory as sorted strings, one per live contact and live appointment; a link counts as 0 when
    // fctSlotContact finds no slot for it.
    auto memoire = [] {
        QStringList l;
        pourChaqueContact([&](int k) {
            l << QStringLiteral("c%1:%2:%3").arg(tabContact[k].Id_contact).arg(tabContact[k].Nom, tabContact[k].Ville);
        });
        pourChaqueRendezvous([&](int k) {
            const Rendezvous& rv = tabRendezvous[k];
            const qint64 lien = fctSlotContact(rv.Id_contact) ? rv.Id_contact : 0;
            l << QStringLiteral("r%1:%2:%3").arg(rv.Id_rendezvous).arg(rv.Titre).arg(lien);
        });
        l.sort();
        return l;
    };
    // The file seen the same way: a link to no existing contact is read as 0, matching memory.
    auto fichier = [this] {
        QStringList l = lignes("SELECT 'c' || Id_contact || ':' || Nom || ':' || coalesce(Ville, '') FROM contact");
        // A deleted contact's appointments lose their link in memory only.
        l << lignes("SELECT 'r' || Id_rendezvous || ':' || Titre || ':' || coalesce((SELECT c.Id_contact FROM contact c"
                    " WHERE c.Id_contact = r.Id_contact), 0) FROM rendezvous r");
        l.sort();
        return l;
    };
    // Fixed seed, so every run draws the same sequence of edits.
    std::mt19937 alea(19);
    // Draws up to 20 slots from 1 to dernier and returns the first that vivant accepts, or 0 when
    // none was. dernier must be at least 1.
    auto auHasard = [&](auto vivant, int dernier) {
        for (int essai = 0; essai < 20; ++essai)
            if (const int k = 1 + static_cast<int>(alea() % static_cast<unsigned>(dernier)); vivant(k))
                return k;
        return 0;
    };
    // Each round adds a contact and an appointment, linked to that contact in odd rounds, changes
    // a random live contact and appointment, deletes a contact every third round and an
    // appointment when the round leaves 1 modulo 4, then saves and compares.
    for (int tour = 0; tour < 100; ++tour) {
        Contact c;
        c.Nom = QStringLiteral("N%1").arg(tour);
        c.Prenom = QStringLiteral("P");
        const int nouveau = fctAjouterContact(c).slot;
        Rendezvous rv;
        rv.Date = QStringLiteral("06/03/2004");
        rv.Heure_debut = QStringLiteral("09:00");
        rv.Titre = QStringLiteral("T%1").arg(tour);
        // A slot of 0 leaves the appointment without a link to a new contact.
        rv.slotContactAjoute = tour % 2 ? nouveau : 0;  // linked to the contact added just now
        fctAjouterRendezvous(rv);
        if (const int k = auHasard(fctContactVivant, dernierContact)) {
            Contact v = tabContact[k];
            v.Ville = QStringLiteral("V%1").arg(tour);
            fctModifierContact(k, v);
        }
        if (const int k = auHasard(fctRendezvousVivant, dernierRendezvous)) {
            Rendezvous v = tabRendezvous[k];
            v.Titre += QStringLiteral("+");
            fctModifierRendezvous(k, v);
        }
        if (tour % 3 == 0)
            if (const int k = auHasard(fctContactVivant, dernierContact))
                fctSupprimerContact(k);
        if (tour % 4 == 1)
            if (const int k = auHasard(fctRendezvousVivant, dernierRendezvous))
                fctSupprimerRendezvous(k);
        ASSERT_TRUE(subTransfert(true).reussi) << tour;
        ASSERT_EQ(fichier(), memoire()) << tour;
    }
    // A link to a contact added in a run and saved names it by its key.
    const QString lies = "SELECT count(*) FROM rendezvous r JOIN contact c ON c.Id_contact = r.Id_contact"
                         " WHERE r.Titre LIKE 'T%'";
    EXPECT_NE(lignes(lies), QStringList{"0"});
    EXPECT_EQ(lignes(lies + " AND rtrim(substr(r.Titre, 2), '+') <> substr(c.Nom, 2)"), QStringList{"0"});
    // A fresh load must show the same records, keys and links.
    const QStringList avant = memoire();
    resetProgramState();
    strAujourdhui = QStringLiteral("05/03/2004");
    subTransfert(false);
    EXPECT_EQ(memoire(), avant);
}

} // namespace

namespace {

// A transaction left without valider(), by an early return or an error
// thrown through it, leaves the file as it was; a validated one keeps its rows.
TEST_F(SauvegardeTest, ATransactionNotValidatedIsRolledBack)
{
    // Three cases: left without valider(), left by an error, and validated; only the last keeps
    // the inserted row.
    const struct {
        bool valider, lever;
        int lignes;
    } cas[] = {{false, false, 0}, {false, true, 0}, {true, false, 1}};
    for (const auto& c : cas) {
        sql(QStringLiteral("DELETE FROM contact"));
        platform::Base base(cheminBase(), platform::Base::Mode::LectureEcriture);
        try {
            // The transaction is a local inside the try, so leaving the block by either path ends
            // it before the checks below.
            platform::Transaction t(base, "BEGIN IMMEDIATE");
            base.executer("INSERT INTO contact (Nom, Prenom) VALUES ('Hugo', 'Victor')");
            if (c.lever)
                base.executer("INSERT INTO pas_de_table VALUES (1)");
            if (c.valider)
                t.valider();
        } catch (const platform::ErreurBase&) {
            EXPECT_TRUE(c.lever);
        }
        // The connection is free again: a new transaction can begin on it.
        platform::Transaction suivante(base);
        suivante.valider();
        EXPECT_EQ(compter(QStringLiteral("contact")), c.lignes) << c.valider << c.lever;
    }
}

} // namespace
