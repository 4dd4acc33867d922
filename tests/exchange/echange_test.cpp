/*
 * Tests the exchange of the diary with iCalendar and vCard files using GoogleTest. Records go
 * straight into the shared tables tabContact and tabRendezvous, which are filled from index 1 up
 * to dernierContact and dernierRendezvous. They are then exported with fctExporterAgenda or
 * fctExporterContacts and read back with fctImporterContenu or fctImporterFichier, whose counts
 * and summary text are checked word for word. resetProgramState empties the tables between round
 * trips, so an import can land in an empty diary. Re-imports match records by UID: an unchanged
 * file must add and update nothing, and lines a record does not show must be kept and exported
 * again. Fixtures from other programs, malformed inputs and an outside Python reader cover reading
 * foreign files, refusing bad ones and being read by others.
 */
#include "store/textes.h"
#include "exchange/echange.h"
#include "store/horaires.h"
#include "store/occurrences_agenda.h"
#include "persistence/transfert.h"
#include "store/journal.h"
#include "store/operations.h"
#include "store/state.h"
#include "support/fixture.h"

#include <QFile>
#include <QProcess>
#include <QTimeZone>

namespace {

// Reads a named file from the directory given by CORVANE_FIXTURES. A file that cannot be opened
// fails the test through EXPECT_TRUE but the function still returns, giving empty bytes, so the
// caller's own checks report what follows.
QByteArray fixture(const char* nom)
{
    QFile f(QStringLiteral(CORVANE_FIXTURES "/") + QLatin1String(nom));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << nom;
    return f.readAll();
}

// A wall-clock time of a named zone, as the local time the diary stores.
std::pair<QString, QString> local(const char* zone, QDate d, QTime t)
{
    // Converting to the machine's zone makes the expected values match what the import stores,
    // whatever zone the tests run in. For example, 13:30 UTC on 10/03/2004 gives 14:30 on a
    // machine set to Paris, which was one hour ahead of UTC then.
    const QDateTime l = QDateTime(d, t, QTimeZone(zone)).toLocalTime();
    // The date goes through fctDateTexte, the text form the tables hold (such as 05/03/2004), and
    // the time is padded to hh:mm so it compares with occurrence starts.
    return {fctDateTexte(l.date()), l.time().toString(QStringLiteral("hh:mm"))};
}

// Adds lookups over the shared tables and a writer for scratch files. The lookups return 0 when
// nothing matches, which the tests treat as not found since the tables are filled from index 1.
class EchangeTest : public CorvaneTest {
protected:
    // The appointment with this title that happens on that day (a series
    // on each day it covers), at that local hour when one is given.
    int occurrenceDe(const QString& titre, const QString& date, const QString& heure = {})
    {
        // Scans the occurrences computed for that day, so a repeating appointment is found on each
        // date its rule produces, not only on its stored Date. An empty heure accepts any start.
        for (const Occurrence& o : occurrencesDuJour(fctTexteDate(date)))
            if (tabRendezvous[o.slot].Titre == titre
                && (heure.isEmpty() || o.debut.toString(QStringLiteral("hh:mm")) == heure))
                return o.slot;
        return 0;
    }
    // Unlike occurrenceDe, this compares the Date field the record holds, and the lowest matching
    // index wins. trouverContact below likewise takes the first exact match on Nom.
    int trouverRV(const QString& titre, const QString& date = {})
    {
        for (int k = 1; k <= dernierRendezvous; ++k)
            if (tabRendezvous[k].Titre == titre && (date.isEmpty() || tabRendezvous[k].Date == date))
                return k;
        return 0;
    }
    int trouverContact(const QString& nom)
    {
        for (int k = 1; k <= dernierContact; ++k)
            if (tabContact[k].Nom == nom)
                return k;
        return 0;
    }
    QString ecrire(const QString& nom, const QByteArray& contenu)
    {
        // Writes into the fixture's directory dossier and returns the path even when opening
        // failed, after EXPECT_TRUE has marked the test failed.
        const QString chemin = dossier.filePath(nom);
        QFile f(chemin);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenu);
        return chemin;
    }

    // Rich records as they stand after a load: accents, line breaks, long
    // texts, every priority, linked contacts, midnight, 23:59, a year end.
    void remplirRiche()
    {
        // Records are appended after whatever the tables already hold. The last field of each
        // contact is its key, 11 to 13, which the appointments below name as their linked contact.
        const Contact contacts[] = {
            {"Zola", "Émile", "12, rue de Bruxelles", "Bât. A; 2e étage", "75009", "Paris", "France",
             "01 23 45 67 89", "01 23 45 67 90", "Éditions Charpentier", "06 12 34 56 78", "emile@exemple.fr",
             "Écrivain.\nAmi de Cézanne; aime les \\ barres, et les virgules.", 11},
            {"Ng", "Lan", "", "", "", "", "", "", "", "", "", "", QString(249, u'é'), 12},
            {"O'Brien", "Seán", "1 Main Street", "", "D02", "Dublin", "Irlande", "", "", "", "+353 1 234 5678", "",
             "", 13},
        };
        for (const Contact& c : contacts)
            tabContact[++dernierContact] = c;
        // Covers priorities 0 to 2, starts at 00:00 and 23:59, an empty end, an end equal to its
        // start and a leap day. It also holds a description with a literal backslash and n that
        // must not turn into a line break. Minuit pile links to key 11, Réveillon to 13, and 0
        // means no link.
        const Rendezvous rdv[] = {
            {"05/03/2004", "00:00", "01:00", "Minuit pile", "Début de journée", 0, 11, 21},
            {"05/03/2004", "23:59", "", "Tard, très tard ; vraiment", "Ligne 1\nLigne 2\n\nLigne 4", 2, 0, 22},
            {"31/12/2004", "23:30", "23:59", "Réveillon", QString(249, u'x'), 1, 13, 23},
            {"01/01/2005", "10:00", "11:15", QStringLiteral("Un titre de cinquante-sept caractères tout juste, pile !!"), "", 2, 12, 24},
            {"29/02/2004", "12:00", "12:00", "Jour bissextile", "\\n n'est pas un saut", 1, 0, 25},
        };
        for (const Rendezvous& r : rdv)
            tabRendezvous[++dernierRendezvous] = r;
    }
};

TEST_F(EchangeTest, ExportThenImportIntoAnEmptyDiaryGivesTheSameRecords)
{
    remplirRiche();
    std::vector<Contact> contacts(tabContact[1].Id_contact ? 3 : 0);
    std::vector<Rendezvous> rdv;
    for (int k = 1; k <= 3; ++k)
        contacts[k - 1] = tabContact[k];
    for (int k = 1; k <= dernierRendezvous; ++k)
        rdv.push_back(tabRendezvous[k]);
    // The agenda is exported once, before the loop resets the tables. It is imported only at the
    // end, against the contacts left by the last round trip.
    const ResultatExport agenda = fctExporterAgenda();
    // false exports vCard 4.0 and true exports 3.0, as the failure labels show. Each round trip
    // starts from reset tables, so all three cards are new.
    for (bool v3 : {false, true}) {
        const ResultatExport carnet = fctExporterContacts(v3);
        EXPECT_EQ(carnet.nombre, 3);
        resetProgramState();
        const ResultatImport c = fctImporterContenu(carnet.contenu, QStringLiteral("carnet.vcf"));
        ASSERT_TRUE(c.reussi) << c.message.toStdString();
        EXPECT_EQ(c.message, QStringLiteral("3 contacts importés, 0 déjà présent, 0 ignoré."));
        ASSERT_EQ(dernierContact, 3);
        for (int k = 1; k <= 3; ++k) {
            Contact attendu = contacts[k - 1];
            // An imported contact has no key yet and is marked new. These are set on the expected
            // copy, while the comparison below covers the thirteen text fields.
            attendu.Id_contact = 0;
            attendu.estNouveau = true;
            Contact lu = tabContact[k];
            EXPECT_EQ(lu.Nom, attendu.Nom);
            // Parallel pointer tables let one loop compare the thirteen text fields in the same
            // order, with i naming the field in a failure message.
            const TexteCompact* a[] = {&attendu.Nom, &attendu.Prenom, &attendu.Adresse1, &attendu.Adresse2, &attendu.CP,
                                  &attendu.Ville, &attendu.Pays, &attendu.Telephone, &attendu.Telecopie,
                                  &attendu.Societe, &attendu.Portable, &attendu.Email, &attendu.Note};
            const TexteCompact* b[] = {&lu.Nom, &lu.Prenom, &lu.Adresse1, &lu.Adresse2, &lu.CP, &lu.Ville, &lu.Pays,
                                  &lu.Telephone, &lu.Telecopie, &lu.Societe, &lu.Portable, &lu.Email, &lu.Note};
            for (int i = 0; i < 13; ++i)
                EXPECT_EQ(*b[i], *a[i]) << "contact " << k << " field " << i << (v3 ? " (3.0)" : " (4.0)");
        }
    }
    // After the save and the next start the contacts have their keys: links resolve by name.
    for (int k = 1; k <= 3; ++k)
        tabContact[k].Id_contact = static_cast<qint16>(100 + k);
    // Imported into tables that already hold the three contacts, so appointment links are resolved
    // against them.
    const ResultatImport r = fctImporterContenu(agenda.contenu, QStringLiteral("agenda.ics"));
    ASSERT_TRUE(r.reussi) << r.message.toStdString();
    EXPECT_EQ(r.message, QStringLiteral("5 rendez-vous importés, 0 déjà présent, 0 ignoré."));
    ASSERT_EQ(dernierRendezvous, 5);
    for (int k = 1; k <= 5; ++k) {
        const Rendezvous& a = rdv[k - 1];
        const Rendezvous& b = tabRendezvous[k];
        EXPECT_EQ(b.Date, a.Date) << k;
        EXPECT_EQ(b.Heure_debut, a.Heure_debut) << k;
        EXPECT_EQ(b.Heure_fin, a.Heure_fin) << k;
        EXPECT_EQ(b.Titre, a.Titre) << k;
        EXPECT_EQ(b.Description, a.Description) << k;
        EXPECT_EQ(b.Priorite, a.Priorite) << k;
        // Links follow the contact, not its old key. Réveillon was linked to 13, the third
        // contact, which now carries 103, and 13 - 11 + 101 gives 103. Unlinked appointments stay
        // at 0.
        EXPECT_EQ(b.Id_contact, a.Id_contact == 0 ? 0 : a.Id_contact - 11 + 101) << k;
    }
    // Each added appointment is also counted in the appointments' journal.
    EXPECT_EQ(journalRendezvous.ajoute.nb(), 5);

    // The same files again add nothing.
    const ResultatImport encore = fctImporterContenu(agenda.contenu, QStringLiteral("agenda.ics"));
    // A second import matches all five by UID. The summary puts a count of zero in the singular
    // and five in the plural.
    EXPECT_EQ(encore.message, QStringLiteral("0 rendez-vous importé, 5 déjà présents, 0 ignoré."));
    EXPECT_EQ(dernierRendezvous, 5);
    // Exporting the imported contacts and importing them again also finds all three already
    // present.
    const ResultatImport encoreC = fctImporterContenu(fctExporterContacts().contenu, QStringLiteral("c.vcf"));
    EXPECT_EQ(encoreC.ajoutes, 0);
    EXPECT_EQ(encoreC.dejaPresents, 3);
}

TEST_F(EchangeTest, ExportFixesEndsAndKeepsIdentifiers)
{
    remplirRiche();
    tabRendezvous[1].Heure_fin = QStringLiteral("00:00");  // fine: a zero length
    tabRendezvous[3].Heure_fin = QStringLiteral("22:00");  // before its start
    tabRendezvous[4].Heure_debut = QStringLiteral("9:05");  // stored by other means
    // A sixth record whose date cannot be read, so only five of six are exported.
    tabRendezvous[++dernierRendezvous] = {"jamais", "10:00", "", "Sans date", "", 0, 0, 26};
    const ResultatExport a = fctExporterAgenda();
    EXPECT_EQ(a.nombre, 5);
    // Two remarks come in table order. First is Réveillon, record 3, whose end of 22:00 precedes
    // its 23:30 start, so it gets a one-hour length. Then comes the unreadable record 6. The
    // zero-length record 1 and the 9:05 start raise none.
    ASSERT_EQ(a.remarques.size(), 2);
    EXPECT_EQ(a.remarques[1], QStringLiteral("« Sans date » du jamais à 10:00 : date ou heure illisible, non exporté."));
    EXPECT_TRUE(a.remarques[0].contains(QStringLiteral("« Réveillon » du 31/12/2004"))) << a.remarques[0].toStdString();
    EXPECT_TRUE(a.remarques[0].contains(QStringLiteral("durée d'une heure")));
    // Stored priorities 0, 1 and 2 come out as 9, 5 and 1, as the Python reader check at the end
    // also shows, so all three values must appear.
    EXPECT_TRUE(a.contenu.contains("PRIORITY:1\r\n"));
    EXPECT_TRUE(a.contenu.contains("PRIORITY:5\r\n"));
    EXPECT_TRUE(a.contenu.contains("PRIORITY:9\r\n"));
    // fctUidRendezvous and fctUidContact give the UID for a table index, and Réveillon's link to
    // the third contact appears as a RELATED-TO line.
    EXPECT_TRUE(a.contenu.contains(fctUidRendezvous(2).toUtf8()));
    EXPECT_TRUE(a.contenu.contains("RELATED-TO:" + fctUidContact(3).toUtf8()));
    // The same records give the same identifiers on every export.
    EXPECT_EQ(fctUidRendezvous(2), fctUidRendezvous(2));
    EXPECT_NE(fctUidRendezvous(2), fctUidRendezvous(3));
    // The UID is still in the next export after the title changes, so it does not depend on the
    // title.
    tabRendezvous[2].Titre = QStringLiteral("Changé");
    EXPECT_TRUE(fctExporterAgenda().contenu.contains(fctUidRendezvous(2).toUtf8()));
    // Splitting on LF leaves each CRLF line with its CR, hence the limit of 76: iCalendar folds
    // content lines at 75 octets.
    for (const QByteArray& ligne : a.contenu.split('\n'))
        EXPECT_LE(ligne.size(), 76) << ligne.constData();  // 75 octets and the CR
}

// Re-importing a file finds its records by UID: an export brought back adds
// nothing whatever its fields hold, and a record the file changed is changed.
TEST_F(EchangeTest, ReimportingAnExportFindsItsRecordsByUid)
{
    remplirRiche();
    tabContact[2].Prenom.clear();  // exported as "-"
    // Surrounding spaces and an empty first name do not match what the file holds after export.
    // Finding these records again therefore shows that matching goes by UID, not by field
    // contents.
    tabContact[1].Nom = QStringLiteral(" Zola ");
    tabRendezvous[2].Titre = QStringLiteral("  Tard, avec des espaces  ");
    tabRendezvous[5].Titre = QStringLiteral("Jour bissextile");
    const QByteArray carnet = fctExporterContacts().contenu;
    const QByteArray agenda = fctExporterAgenda().contenu;
    // The cases run in order on the same tables. The third is the agenda with one SUMMARY changed,
    // so record 5 alone is updated.
    const struct {
        const char* nom;
        QByteArray contenu;
        const char* resume;
    } cas[] = {
        {"contacts as exported", carnet, "0 contact importé, 3 déjà présents, 0 ignoré."},
        {"agenda as exported", agenda, "0 rendez-vous importé, 5 déjà présents, 0 ignoré."},
        {"a title changed in the file", QByteArray(agenda).replace("SUMMARY:Jour bissextile", "SUMMARY:Jour de plus"),
         "0 rendez-vous importé, 1 mis à jour, 4 déjà présents, 0 ignoré."},
    };
    for (const auto& c : cas) {
        const int contacts = dernierContact;
        const int rendezvous = dernierRendezvous;
        // The file name gives no hint, so the content alone decides between contacts and agenda.
        const ResultatImport r = fctImporterContenu(c.contenu, QStringLiteral("x"));
        ASSERT_TRUE(r.reussi) << c.nom;
        EXPECT_EQ(r.message, QString::fromUtf8(c.resume)) << c.nom;
        // Neither an unchanged file nor an update may append records.
        EXPECT_EQ(dernierContact, contacts) << c.nom;
        EXPECT_EQ(dernierRendezvous, rendezvous) << c.nom;
    }
    // The updated title is in place, while the untouched fields keep their stored spelling rather
    // than the dash or trimmed forms in the file.
    EXPECT_EQ(tabRendezvous[5].Titre, QStringLiteral("Jour de plus"));
    EXPECT_TRUE(tabContact[2].Prenom.isEmpty());
    EXPECT_EQ(tabContact[1].Nom, QStringLiteral(" Zola "));
}

// What a card or an event brings that Corvane does not show stays with the
// record, is counted in the summary and goes out again in the exports, even
// after the record is changed in Corvane.
TEST_F(EchangeTest, ARecordKeepsWhatItCameWith)
{
    // There are two ADR lines. The work address must end up among the kept lines, since Paris
    // still appears in the export after Ville is changed to Cambridge.
    const QByteArray carte = "BEGIN:VCARD\r\nVERSION:4.0\r\nUID:urn:uuid:0b9e2c1a-1111-4222-8333-444455556666\r\n"
                             "FN:Ada Lovelace\r\nN:Lovelace;Ada;;;\r\nBDAY:18151210\r\nNICKNAME:Enchanteresse\r\n"
                             "URL:https://exemple.org/ada\r\nADR;TYPE=home:;;1 rue A;Londres;;;UK\r\n"
                             "ADR;TYPE=work:;;2 rue B;Paris;;;France\r\nEND:VCARD\r\n";
    const ResultatImport c = fctImporterContenu(carte, QStringLiteral("ada.vcf"));
    ASSERT_TRUE(c.reussi);
    // The summary lists each kept property name once, four here, with the second ADR among them.
    EXPECT_EQ(c.message, QStringLiteral("1 contact importé, 0 déjà présent, 0 ignoré.\n4 propriétés non affichées "
                                        "gardées avec les fiches (BDAY, NICKNAME, URL, ADR)."));
    const QByteArray agenda = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//x//y//FR\r\nBEGIN:VEVENT\r\n"
                              "UID:evenement-1@exemple.org\r\nDTSTAMP:20040301T000000Z\r\n"
                              "DTSTART:20040306T100000\r\nDTEND:20040306T110000\r\nSUMMARY:Conférence\r\n"
                              "LOCATION:Salle 4\r\nCATEGORIES:TRAVAIL\r\n"
                              "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:Rappel\r\nTRIGGER:-PT15M\r\nEND:VALARM\r\n"
                              "END:VEVENT\r\nEND:VCALENDAR\r\n";
    const ResultatImport a = fctImporterContenu(agenda, QStringLiteral("conf.ics"));
    ASSERT_TRUE(a.reussi);
    // VALARM, a whole nested component, is kept and listed like a single property.
    EXPECT_TRUE(a.message.endsWith(QStringLiteral("3 propriétés non affichées gardées avec les fiches "
                                                  "(LOCATION, CATEGORIES, VALARM).")))
        << a.message.toStdString();

    // Changed in Corvane: only the shown field changes.
    Contact v = tabContact[1];
    // Edits made through fctModifierContact and fctModifierRendezvous must leave the kept lines in
    // place.
    v.Ville = QStringLiteral("Cambridge");
    ASSERT_TRUE(fctModifierContact(1, v));
    Rendezvous r = tabRendezvous[1];
    r.Titre = QStringLiteral("Conférence (salle changée)");
    ASSERT_TRUE(fctModifierRendezvous(1, r).reussi());

    // The export carries the card's original UID, its kept lines, the edited Cambridge and the
    // kept Paris address.
    const QByteArray carnet = fctExporterContacts().contenu;
    for (const char* ligne : {"UID:urn:uuid:0b9e2c1a-1111-4222-8333-444455556666", "BDAY:18151210",
                              "NICKNAME:Enchanteresse", "URL:https://exemple.org/ada", "Paris", "Cambridge"})
        EXPECT_TRUE(carnet.contains(ligne)) << ligne;
    const QByteArray sortie = fctExporterAgenda().contenu;
    for (const char* ligne : {"UID:evenement-1@exemple.org", "LOCATION:Salle 4", "CATEGORIES:TRAVAIL",
                              "BEGIN:VALARM", "TRIGGER:-PT15M", "SUMMARY:Conférence (salle changée)"})
        EXPECT_TRUE(sortie.contains(ligne)) << ligne;

    // And the exports, imported again, add nothing.
    EXPECT_EQ(fctImporterContenu(carnet, QStringLiteral("x")).ajoutes, 0);
    EXPECT_EQ(fctImporterContenu(sortie, QStringLiteral("x")).ajoutes, 0);
    // Both exports are matched by their kept UIDs, so each table still holds one record.
    EXPECT_EQ(dernierContact, 1);
    EXPECT_EQ(dernierRendezvous, 1);
}

// A card's phones and e-mails beyond the one of each kind the fields show
// are kept as lines of their own: the note stays the user's, and an export
// gives them back as TEL and EMAIL. A file from the time they went into the
// note brings them back out of it.
TEST_F(EchangeTest, ExtraPhonesAndEmailsAreKeptAsLinesNotInTheNote)
{
    // The start shared by both cards. Its UID is what lets the round trip below match the record.
    const QByteArray debut = "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:carte-curie\r\nN:Curie;Marie;;;\r\n";
    // The first case holds two work phones and two e-mails. The second holds the same data with
    // the extras written as labelled lines in the note. Kept names are listed in the order they
    // are met, so TEL comes first in one summary and EMAIL in the other.
    const struct {
        const char* nom;
        QByteArray lignes;
        const char* resume;
    } cas[] = {
        {"a card with two of each", "TEL;TYPE=work:01 11\r\nTEL;TYPE=work:01 22\r\nTEL;TYPE=cell:06 33\r\n"
                                    "EMAIL:marie@labo.fr\r\nEMAIL;TYPE=home:marie@maison.fr\r\nNOTE:Prix Nobel\r\n",
         "1 contact importé, 0 déjà présent, 0 ignoré.\n2 propriétés non affichées gardées avec les fiches "
         "(TEL, EMAIL)."},
        {"an older export, extras in the note",
         "TEL;TYPE=work:01 11\r\nTEL;TYPE=cell:06 33\r\nEMAIL:marie@labo.fr\r\n"
         "NOTE:Prix Nobel\\nAutre adresse électronique : marie@maison.fr\\nAutre téléphone : 01 22\r\n",
         "1 contact importé, 0 déjà présent, 0 ignoré.\n2 propriétés non affichées gardées avec les fiches "
         "(EMAIL, TEL)."},
    };
    for (const auto& c : cas) {
        // Each case starts from empty tables, so the card becomes contact 1.
        resetProgramState();
        const ResultatImport r = fctImporterContenu(debut + c.lignes + "END:VCARD\r\n", QStringLiteral("curie.vcf"));
        ASSERT_TRUE(r.reussi) << c.nom;
        EXPECT_EQ(r.message, QString::fromUtf8(c.resume)) << c.nom;
        ASSERT_EQ(dernierContact, 1) << c.nom;
        const Contact& marie = tabContact[1];
        EXPECT_EQ(marie.Note, QStringLiteral("Prix Nobel")) << c.nom;
        // The first work TEL fills Telephone and the cell one fills Portable, while the second
        // work number is kept as its own line.
        EXPECT_EQ(marie.Telephone, QStringLiteral("01 11")) << c.nom;
        EXPECT_EQ(marie.Portable, QStringLiteral("06 33")) << c.nom;
        EXPECT_EQ(marie.Email, QStringLiteral("marie@labo.fr")) << c.nom;
        const QByteArray carnet = fctExporterContacts().contenu;
        EXPECT_TRUE(carnet.contains("NOTE:Prix Nobel\r\n")) << c.nom;
        // The extra phone and e-mail come out as property lines ending in these values, not inside
        // the note.
        EXPECT_TRUE(carnet.contains(":01 22\r\n")) << carnet.constData();
        EXPECT_TRUE(carnet.contains(":marie@maison.fr\r\n")) << carnet.constData();
        // Round trip: the export holds the same record, as it is.
        const Contact avant = tabContact[1];
        // Importing the export again finds the record by UID and leaves both the note and the kept
        // lines as they were.
        const ResultatImport retour = fctImporterContenu(carnet, QStringLiteral("x.vcf"));
        EXPECT_EQ(retour.message, QStringLiteral("0 contact importé, 1 déjà présent, 0 ignoré.")) << c.nom;
        EXPECT_EQ(tabContact[1].Note, avant.Note) << c.nom;
        EXPECT_EQ(tabContact[1].identite.Proprietes, avant.identite.Proprietes) << c.nom;
    }
}

// Re-imported by UID, a record takes what the file now keeps beside the
// shown fields (a place, categories, a birthday, the way it repeats), not
// only the shown fields.
TEST_F(EchangeTest, AnUpdateByUidRefreshesWhatTheRecordKeeps)
{
    const QByteArray evenement = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//x//y//FR\r\nBEGIN:VEVENT\r\n"
                                 "UID:conf-1@exemple.org\r\nDTSTAMP:20040301T000000Z\r\n"
                                 "DTSTART:20040306T100000\r\nDTEND:20040306T110000\r\nSUMMARY:Conférence\r\n"
                                 "LOCATION:Salle 4\r\nCATEGORIES:TRAVAIL\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
    const QByteArray carte = "BEGIN:VCARD\r\nVERSION:4.0\r\nUID:carte-ada\r\nN:Lovelace;Ada;;;\r\n"
                             "BDAY:18151210\r\nTEL:01 11\r\nTEL:01 22\r\nEND:VCARD\r\n";
    // Takes its QByteArray by value, so replace works on a copy and the original file stays intact
    // for the other cases.
    const auto remplacer = [](QByteArray t, const char* de, const char* par) { return t.replace(de, par); };
    // present and absent are searched in the Proprietes of record 1: the contact when the file
    // starts with BEGIN:VCARD, otherwise the appointment. An empty string skips the check, as in
    // the repeat case, whose rule is checked after the loop.
    const struct {
        const char* nom;
        QByteArray avant, apres;
        const char* present;  // in the record's kept lines after the re-import; empty: none expected
        const char* absent;
    } cas[] = {
        {"a place changed", evenement, remplacer(evenement, "LOCATION:Salle 4", "LOCATION:Amphi B"), "Amphi B",
         "Salle 4"},
        {"categories gone", evenement, remplacer(evenement, "CATEGORIES:TRAVAIL\r\n", ""), "Salle 4", "TRAVAIL"},
        {"a birthday changed", carte, remplacer(carte, "BDAY:18151210", "BDAY:18151211"), "18151211", "18151210"},
        {"an extra phone changed", carte, remplacer(carte, "TEL:01 22", "TEL:01 33"), "01 33", "01 22"},
        {"now repeats", evenement, remplacer(evenement, "SUMMARY:", "RRULE:FREQ=WEEKLY;COUNT=3\r\nSUMMARY:"), "", ""},
    };
    for (const auto& c : cas) {
        resetProgramState();
        // A fresh import adds the record. The changed file must then update that record in place
        // rather than add a second one.
        ASSERT_EQ(fctImporterContenu(c.avant, QStringLiteral("a")).ajoutes, 1) << c.nom;
        const ResultatImport r = fctImporterContenu(c.apres, QStringLiteral("b"));
        EXPECT_EQ(r.ajoutes, 0) << c.nom;
        EXPECT_EQ(r.misAJour, 1) << c.nom << " " << r.message.toStdString();
        // Proprietes holds the kept lines as text, so the checks are substring searches.
        const QString gardees = c.avant.startsWith("BEGIN:VCARD") ? tabContact[1].identite.Proprietes
                                                                  : tabRendezvous[1].identite.Proprietes;
        if (*c.present)
            EXPECT_TRUE(gardees.contains(QString::fromUtf8(c.present))) << c.nom;
        if (*c.absent)
            EXPECT_FALSE(gardees.contains(QString::fromUtf8(c.absent))) << c.nom;
        // Imported again as it now is, the file changes nothing more.
        EXPECT_EQ(fctImporterContenu(c.apres, QStringLiteral("c")).misAJour, 0) << c.nom;
    }
    // Only the last case's record survives the loop. Its RRULE lands in the record's Horaire, and
    // horaireDe(1) then reports a repeating schedule.
    EXPECT_TRUE(tabRendezvous[1].identite.Horaire.contains(QStringLiteral("FREQ=WEEKLY")));
    ASSERT_NE(horaireDe(1), nullptr);
    EXPECT_TRUE(horaireDe(1)->repete());
}

TEST_F(EchangeTest, CalendarsFromOtherProgramsImport)
{
    // The fixture mixes a repeating meeting with an excluded and a moved date, a dinner, a
    // whole-day event, an event with an unreadable date, a task and a journal note.
    const ResultatImport bureau = fctImporterContenu(fixture("bureau.ics"), QStringLiteral("bureau.ics"));
    ASSERT_TRUE(bureau.reussi) << bureau.message.toStdString();
    // The weekly meeting is one appointment with its rule, whatever the date.
    EXPECT_EQ(bureau.ajoutes, 4) << bureau.message.toStdString();
    EXPECT_EQ(bureau.ignores, 1);
    EXPECT_TRUE(bureau.message.startsWith(
        QStringLiteral("4 rendez-vous importés, 0 déjà présent, 1 ignoré (date illisible : « Date abîmée »)")))
        << bureau.message.toStdString();
    EXPECT_TRUE(bureau.message.contains(QStringLiteral("Dont 1 événement répété, gardé entier avec sa règle")))
        << bureau.message.toStdString();
    EXPECT_TRUE(bureau.message.contains(QStringLiteral("Non importés : 1 tâche et 1 note de journal")));

    // Expected occurrences are given as wall-clock times in the Paris zone, and local() turns each
    // one into the stored form before the search.
    struct Attendu {
        const char* zone;
        QDate jour;
        QTime debut, fin;
        QString titre;
        int priorite;
    } attendus[] = {
        {"Europe/Paris", {2004, 2, 10}, {9, 30}, {10, 30}, QStringLiteral("Réunion d'équipe"), 1},
        {"Europe/Paris", {2004, 3, 9}, {9, 30}, {10, 30}, QStringLiteral("Réunion d'équipe"), 1},
        {"Europe/Paris", {2004, 3, 30}, {9, 30}, {10, 30}, QStringLiteral("Réunion d'équipe"), 1},
        {"Europe/Paris", {2004, 3, 23}, {11, 0}, {12, 0}, QStringLiteral("Réunion d'équipe (déplacée)"), 0},
        {"Europe/Paris", {2004, 3, 5}, {18, 0}, {19, 30}, QStringLiteral("Dîner, chez Paul"), 2},
    };
    for (const Attendu& a : attendus) {
        const auto [date, debut] = local(a.zone, a.jour, a.debut);
        // Found through the day's occurrences, so the three meeting dates come from its rule
        // rather than from stored records.
        const int k = occurrenceDe(a.titre, date, debut);
        ASSERT_NE(k, 0) << a.titre.toStdString() << " " << date.toStdString() << " " << debut.toStdString();
        EXPECT_EQ(tabRendezvous[k].Priorite, a.priorite);
    }
    const auto [exclu, heureExclue] = local("Europe/Paris", {2004, 3, 16}, {9, 30});
    EXPECT_EQ(occurrenceDe(QStringLiteral("Réunion d'équipe"), exclu), 0);  // its EXDATE
    const auto [deplace, heureDeplacee] = local("Europe/Paris", {2004, 3, 23}, {9, 30});
    EXPECT_EQ(occurrenceDe(QStringLiteral("Réunion d'équipe"), deplace, heureDeplacee), 0);  // moved to 11:00
    // Kept whole: far from today's date the meeting still happens, until its UNTIL.
    EXPECT_NE(occurrenceDe(QStringLiteral("Réunion d'équipe"), QStringLiteral("13/01/2004")), 0);
    EXPECT_EQ(occurrenceDe(QStringLiteral("Réunion d'équipe"), QStringLiteral("06/04/2004")), 0);
    // A whole day stays a whole day, with no hour and its own title.
    const int salon = trouverRV(QStringLiteral("Salon de l'agriculture"));
    ASSERT_NE(salon, 0);
    EXPECT_EQ(tabRendezvous[salon].Date, QStringLiteral("15/03/2004"));
    ASSERT_NE(horaireDe(salon), nullptr);
    EXPECT_TRUE(horaireDe(salon)->journee);
    EXPECT_EQ(horaireDe(salon)->joursEnPlus, 0);
    // The escaped semicolon and line breaks in the file come back as a plain semicolon and real
    // line breaks.
    EXPECT_EQ(tabRendezvous[trouverRV(QStringLiteral("Dîner, chez Paul"))].Description,
              QStringLiteral("Apporter le vin; et le fromage"));
    EXPECT_EQ(tabRendezvous[trouverRV(QStringLiteral("Réunion d'équipe"))].Description,
              QStringLiteral("Ordre du jour :\n- budget\n- planning"));

    Contact zola;  // stored, so it can be linked; the file names it by its e-mail only
    zola.Nom = QStringLiteral("Zola");
    zola.Prenom = QStringLiteral("Émile");
    zola.Email = QStringLiteral("emile.zola@exemple.fr");
    zola.Id_contact = 11;
    tabContact[++dernierContact] = zola;
    // This file names its contact by e-mail only, and the link must resolve to the stored
    // contact's key 11.
    const ResultatImport web = fctImporterContenu(fixture("web.ics"), QStringLiteral("web.ics"));
    ASSERT_TRUE(web.reussi) << web.message.toStdString();
    EXPECT_EQ(web.ajoutes, 4);
    // Point hebdo is given in UTC, so both its stored date and hour are converted to local time.
    // The floating time stays 09:00 as written, and the New York call is converted from its own
    // zone.
    const auto [jourUtc, debutUtc] = local("UTC", {2004, 3, 10}, {13, 30});
    const int hebdo = trouverRV(QStringLiteral("Point hebdo"), jourUtc);
    ASSERT_NE(hebdo, 0);
    EXPECT_EQ(tabRendezvous[hebdo].Heure_debut, debutUtc);
    EXPECT_EQ(tabRendezvous[hebdo].Priorite, 1);
    EXPECT_EQ(tabRendezvous[hebdo].Id_contact, 11);
    EXPECT_EQ(tabRendezvous[hebdo].Description,
              QStringLiteral("Point hebdomadaire avec l'équipe commerciale : chiffres de la semaine, prévisions et "
                             "questions diverses."));
    const int flottant = trouverRV(QStringLiteral("Heure flottante"));
    EXPECT_EQ(tabRendezvous[flottant].Heure_debut, QStringLiteral("09:00"));
    const auto [jourNY, debutNY] = local("America/New_York", {2004, 3, 12}, {8, 0});
    const int ny = trouverRV(QStringLiteral("Appel avec New York"), jourNY);
    ASSERT_NE(ny, 0);
    EXPECT_EQ(tabRendezvous[ny].Heure_debut, debutNY);
    // A title too long for the table is stored as fctCouperTitre cuts it, so the record is looked
    // up by the cut title.
    EXPECT_NE(trouverRV(fctCouperTitre(QStringLiteral(
                  "Un titre bien trop long pour l'agenda qui le coupe à soixante caractères"))),
              0);
}

TEST_F(EchangeTest, ALinkToAContactImportedThisRunSurvivesTheSave)
{
    // The contact comes from an earlier import of the same run, so it has no key yet.
    creerBase();
    // The transfer with false runs before the imports, and the one with true is the save whose
    // result the SQL query below checks, on the base creerBase made.
    subTransfert(false);
    const ResultatImport carnet = fctImporterContenu(
        "BEGIN:VCARD\r\nVERSION:4.0\r\nN:Zola;\xC3\x89mile;;;\r\nFN:\xC3\x89mile Zola\r\n"
        "EMAIL:emile.zola@exemple.fr\r\nEND:VCARD\r\n",
        QStringLiteral("zola.vcf"));
    // The new contact has no key yet, but web.ics still links its Point hebdo to it by e-mail.
    ASSERT_EQ(carnet.ajoutes, 1) << carnet.message.toStdString();
    const ResultatImport web = fctImporterContenu(fixture("web.ics"), QStringLiteral("web.ics"));
    ASSERT_EQ(web.ajoutes, 4) << web.message.toStdString();
    // Exported before the save, the appointment names its contact too.
    EXPECT_TRUE(fctExporterAgenda().contenu.contains("mailto:emile.zola@exemple.fr"));
    // After the save, the SQL join shows that the link reached the contact's stored row, and that
    // Point hebdo is the only appointment linked to it.
    ASSERT_TRUE(subTransfert(true).reussi);
    EXPECT_EQ(lignes("SELECT r.Titre FROM rendezvous r JOIN contact c ON c.Id_contact = r.Id_contact"
                     " WHERE c.Nom = 'Zola'"),
              QStringList{"Point hebdo"});
}

TEST_F(EchangeTest, ContactsFromPhonesAndContactsAppsImport)
{
    // A phone's export: three cards, with one extra e-mail kept beside the shown fields.
    const ResultatImport tel = fctImporterContenu(fixture("telephone.vcf"), QStringLiteral("telephone.vcf"));
    ASSERT_TRUE(tel.reussi) << tel.message.toStdString();
    EXPECT_EQ(tel.message, QStringLiteral("3 contacts importés, 0 déjà présent, 0 ignoré.\n"
                                          "1 propriété non affichée gardée avec les fiches (EMAIL)."));
    const Contact& andre = tabContact[trouverContact(QStringLiteral("Lévy"))];
    EXPECT_EQ(andre.Prenom, QStringLiteral("André"));
    EXPECT_EQ(andre.Portable, QStringLiteral("+33612345678"));
    EXPECT_EQ(andre.Telephone, QStringLiteral("0478123456"));
    EXPECT_EQ(andre.Telecopie, QStringLiteral("0478123457"));
    EXPECT_EQ(andre.Email, QStringLiteral("andre@exemple.fr"));
    // Escaped line breaks in the note come back as real ones.
    EXPECT_EQ(andre.Note, QStringLiteral("Rencontré au salon, préfère le matin.\nDeuxième ligne"));
    // The second e-mail is kept as the whole property line, with its parameters.
    EXPECT_EQ(andre.identite.Proprietes, QStringLiteral("EMAIL;TYPE=INTERNET:andre.levy@travail.fr"));
    EXPECT_EQ(andre.Adresse1, QStringLiteral("3 rue de la République"));
    EXPECT_EQ(andre.Ville, QStringLiteral("Lyon"));
    EXPECT_EQ(andre.CP, QStringLiteral("69002"));
    EXPECT_EQ(andre.Pays, QStringLiteral("France"));
    const Contact& jurgen = tabContact[trouverContact(QStringLiteral("Müller"))];
    EXPECT_EQ(jurgen.Prenom, QStringLiteral("Jürgen"));
    EXPECT_EQ(jurgen.Telephone, QStringLiteral("+49301234567"));
    const Contact& plombier = tabContact[trouverContact(QStringLiteral("Plombier"))];
    EXPECT_EQ(plombier.Prenom, QStringLiteral("-"));
    EXPECT_EQ(plombier.Note, QStringLiteral("Appelé le lundi"));  // a phone's own 8-bit code page

    // A contacts app's 4.0 file. It has commas in the company name, an extra home e-mail that is
    // kept, and a note line longer than 75 octets that must come back in one piece.
    const ResultatImport app = fctImporterContenu(fixture("contacts4.vcf"), QStringLiteral("contacts4.vcf"));
    ASSERT_TRUE(app.reussi) << app.message.toStdString();
    const Contact& mh = tabContact[trouverContact(QStringLiteral("d'Arcy"))];
    EXPECT_EQ(mh.Prenom, QStringLiteral("Marie-Hélène"));
    EXPECT_EQ(mh.Societe, QStringLiteral("Atelier, Arts & Métiers"));
    EXPECT_EQ(mh.Email, QStringLiteral("mh@atelier.example"));
    EXPECT_EQ(mh.Telephone, QStringLiteral("+33-1-23-45-67-89"));
    EXPECT_EQ(mh.Portable, QStringLiteral("+33-6-12-34-56-78"));
    EXPECT_EQ(mh.Adresse1, QStringLiteral("12 avenue Foch"));
    EXPECT_EQ(mh.Adresse2, QStringLiteral("Bât. C"));
    EXPECT_EQ(mh.Note, QStringLiteral("Première ligne\nDeuxième ligne très longue qui dépasse soixante-quinze "
                                      "octets pour être pliée"));
    EXPECT_TRUE(mh.identite.Proprietes.contains(QStringLiteral("EMAIL;TYPE=home:marie@maison.example")));
}

TEST_F(EchangeTest, BadFilesAreRefusedWholeNamingTheLine)
{
    // One appointment exists first, so the checks after the loop show that no refused file added
    // to or changed the tables or journals.
    tabRendezvous[++dernierRendezvous] = {"05/03/2004", "10:00", "", "Déjà là", "", 0, 0, 1};
    const QByteArray bureau = fixture("bureau.ics");
    // bureau.ics cut just before its task: the events are complete but the calendar is never
    // closed.
    QByteArray tronque = bureau.left(bureau.indexOf("BEGIN:VTODO"));
    const struct Cas {
        const char* nom;
        QByteArray contenu;
        const char* raison;
        int ligne;
    } cas[] = {
        {"notes.txt", "Liste de courses\npain\nlait\n", "ni un agenda", 1},
        {"vide.ics", "\r\n  \r\n", "vide", 1},
        {"tronque.ics", tronque, "tronqué", 1},
        {"binaire.ics", QByteArray("BEGIN:VCALENDAR\r\nVERSION:2.0\r\n\0\x01\x02", 34), "binaires", 3},
        {"ouvert.vcf", "BEGIN:VCARD\r\nVERSION:4.0\r\nN:Durand;Paul;;;\r\n", "tronqué", 1},
        {"sans-fin.ics", "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nSUMMARY:A\r\nEND:VCALENDAR\r\n", "tronqué", 2},
    };
    for (const Cas& c : cas) {
        const ResultatImport r = fctImporterContenu(c.contenu, QString::fromLatin1(c.nom));
        EXPECT_FALSE(r.reussi) << c.nom;
        EXPECT_TRUE(r.message.contains(QStringLiteral("« %1 »").arg(QLatin1String(c.nom)))) << r.message.toStdString();
        EXPECT_TRUE(r.message.contains(QString::fromUtf8(c.raison))) << c.nom << ": " << r.message.toStdString();
        EXPECT_TRUE(r.message.contains(QStringLiteral("(ligne %1)").arg(c.ligne))) << c.nom << ": " << r.message.toStdString();
        EXPECT_TRUE(r.message.contains(QStringLiteral("Rien n'a été importé.")));
    }
    // Nothing from any of the six files was kept, and both journals still equal a default Journal.
    EXPECT_EQ(dernierRendezvous, 1);
    EXPECT_EQ(dernierContact, 0);
    EXPECT_EQ(journalRendezvous, Journal{});
    EXPECT_EQ(journalContact, Journal{});

    // 50 MB of something else, read from disk, and a missing file.
    const QString gros = ecrire(QStringLiteral("gros.ics"), QByteArray(50 * 1024 * 1024, 'A'));
    const ResultatImport r = fctImporterFichier(gros);
    EXPECT_FALSE(r.reussi);
    EXPECT_TRUE(r.message.contains(QStringLiteral("« gros.ics »"))) << r.message.toStdString();
    QFile::remove(gros);
    // A path that does not exist is refused as well, and the table is left untouched.
    EXPECT_FALSE(fctImporterFichier(dossier.filePath(QStringLiteral("absent.ics"))).reussi);
    EXPECT_EQ(dernierRendezvous, 1);
}

TEST_F(EchangeTest, IndependentReadersReadWhatWeWrite)
{
    remplirRiche();
    const QString ics = ecrire(QStringLiteral("agenda.ics"), fctExporterAgenda().contenu);
    const QString vcf4 = ecrire(QStringLiteral("c4.vcf"), fctExporterContacts().contenu);
    const QString vcf3 = ecrire(QStringLiteral("c3.vcf"), fctExporterContacts(true).contenu);
    // For the event file, the script prints the event count, then the summary, start hour and
    // priority of each event. For each card file, it prints the card count, then each card's
    // family, given and formatted names, and its note with line breaks shown as slashes.
    const QString script = QStringLiteral(R"(
import sys, icalendar, vobject
cal = icalendar.Calendar.from_ical(open(sys.argv[1], 'rb').read())
evs = [c for c in cal.walk('VEVENT')]
print(len(evs))
for e in evs:
    print(str(e['SUMMARY']) + '|' + e.decoded('DTSTART').strftime('%H:%M') + '|' + str(int(e['PRIORITY'])))
for chemin in sys.argv[2:]:
    cartes = list(vobject.readComponents(open(chemin, encoding='utf-8').read()))
    print(len(cartes))
    for c in cartes:
        print(c.n.value.family + '|' + c.n.value.given + '|' + c.fn.value + '|' + (c.note.value.replace('\n', '/') if hasattr(c, 'note') else ''))
)");
    QProcess p;
    // Needs python3 with the icalendar and vobject modules, and waits up to 60 seconds.
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, ics, vcf4, vcf3});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString sortie = QString::fromUtf8(p.readAllStandardOutput());
    // On a nonzero exit, stderr is printed so the Python error shows in the failure.
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    QStringList lignes = sortie.split(u'\n');
    // The first output line is the event count: the five readable records.
    EXPECT_EQ(lignes.value(0), QStringLiteral("5"));
    // Events come out in table order, and their priorities show the mapping: 0 to 9, 1 to 5 and 2
    // to 1.
    EXPECT_EQ(lignes.value(2), QStringLiteral("Tard, très tard ; vraiment|23:59|1"));
    EXPECT_EQ(lignes.value(3), QStringLiteral("Réveillon|23:30|5"));
    EXPECT_EQ(lignes.value(1), QStringLiteral("Minuit pile|00:00|9"));
    // Five event lines follow the count, so the 4.0 file's card count is at index 6 and the 3.0
    // file's at 10. Each count is followed by its three cards, the first being checked.
    for (int i : {6, 10}) {
        EXPECT_EQ(lignes.value(i), QStringLiteral("3"));
        EXPECT_EQ(lignes.value(i + 1),
                  QStringLiteral("Zola|Émile|Émile Zola|Écrivain./Ami de Cézanne; aime les \\ barres, et les virgules."))
            << i;
    }
}

} // namespace
