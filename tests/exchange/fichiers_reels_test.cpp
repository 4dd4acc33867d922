// Files as real calendars and contacts apps write them, and hostile ones:
// stray lines are skipped and counted, cancelled events left out, zones
// read as the system knows them, repeated events bounded, fields kept as
// written and free of control characters. Each case is the smallest file
// that showed the fault.
#include "store/textes.h"
#include "exchange/echange.h"
#include "store/state.h"
#include "store/horaires.h"
#include "store/occurrences.h"
#include "store/occurrences_agenda.h"
#include "support/fixture.h"

#include <QTimeZone>

namespace {

QByteArray calendrier(const QByteArray& corps)
{
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Essai//FR\r\n" + corps + "END:VCALENDAR\r\n";
}

QByteArray evenement(const QByteArray& lignes)
{
    return "BEGIN:VEVENT\r\nUID:e@essai\r\nDTSTAMP:20040101T000000Z\r\n" + lignes + "END:VEVENT\r\n";
}

// The local date and time the diary stores for an instant.
std::pair<QString, QString> enLocal(const QDateTime& instant)
{
    const QDateTime l = instant.toLocalTime();
    return {fctDateTexte(l.date()), l.time().toString(QStringLiteral("hh:mm"))};
}

class FichiersReelsTest : public CorvaneTest {
protected:
    int trouverRV(const QString& titre)
    {
        for (int k = 1; k <= dernierRendezvous; ++k)
            if (tabRendezvous[k].Titre == titre)
                return k;
        return 0;
    }
    int compterRV(const QString& titre)
    {
        int n = 0;
        for (int k = 1; k <= dernierRendezvous; ++k)
            n += tabRendezvous[k].Titre == titre;
        return n;
    }
};

TEST_F(FichiersReelsTest, AStrayLineIsSkippedAndCountedWithItsLineNotTheWholeFile)
{
    const QByteArray bon = evenement("DTSTART:20040310T090000Z\r\nSUMMARY:Garde\r\n");
    const struct Cas {
        const char* nom;
        QByteArray contenu;
        int ajoutes;
        const char* raison;
        int ligne;
    } cas[] = {
        // A line with no colon (a wiki export's wrapped text), and a stray comment.
        {"sans-deux-points.ics", calendrier(evenement("DTSTART:20040310T090000Z\r\nSUMMARY:Garde\r\nTexte perdu\r\n")),
         1, "ligne illisible", 9},
        {"commentaire.ics", calendrier(bon) + "# exporté par un téléphone\r\n", 1, "ligne illisible", 11},
        {"apres-la-fin.ics", calendrier(bon) + "X-FIN:oui\r\n", 1, "hors du calendrier", 11},
        // One byte that is not UTF-8: only its line is lost.
        {"octet.ics", calendrier(evenement("DTSTART:20040310T090000Z\r\nSUMMARY:Garde\r\nDESCRIPTION:f\xFCr\r\n")),
         1, "UTF-8", 9},
        {"fin-seule.ics", calendrier("END:VTODO\r\n" + bon), 1, "« END:VTODO » inattendu", 4},
        // A value libical cannot read: the end is lost, not the event.
        {"fin-abimee.ics", calendrier(evenement("DTSTART:20040310T090000Z\r\nDTEND:bientôt\r\nSUMMARY:Garde\r\n")),
         1, "valeur illisible pour DTEND", 8},
        // vCards: an app's bare FN, a messaging field with a slash, a line outside a card, a stray byte.
        {"fn-nu.vcf", "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Durand;Paul;;;\r\nFN\r\nEND:VCARD\r\n", 1, "ligne illisible", 4},
        {"messagerie.vcf", "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Durand;Paul;;;\r\nX-messaging/aim-All:paul\r\nEND:VCARD\r\n",
         1, "ligne illisible", 4},
        {"orphelin.vcf", "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:A\r\nEND:VCARD\r\nFN:B\r\n", 1, "hors d'une fiche", 5},
        {"latin1.vcf", "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:J M\r\nN:M;J;;;\r\nNOTE:f\xFCr\r\nEND:VCARD\r\n", 1, "UTF-8", 5},
    };
    for (const Cas& c : cas) {
        resetProgramState();
        const ResultatImport r = fctImporterContenu(c.contenu, QString::fromLatin1(c.nom));
        ASSERT_TRUE(r.reussi) << c.nom << ": " << r.message.toStdString();
        EXPECT_EQ(r.ajoutes, c.ajoutes) << c.nom << ": " << r.message.toStdString();
        EXPECT_TRUE(r.message.contains(QStringLiteral("1 ligne ignorée : "))) << c.nom << ": " << r.message.toStdString();
        EXPECT_TRUE(r.message.contains(QString::fromUtf8(c.raison))) << c.nom << ": " << r.message.toStdString();
        EXPECT_TRUE(r.message.contains(QStringLiteral("(ligne %1)").arg(c.ligne))) << c.nom << ": " << r.message.toStdString();
    }
}

TEST_F(FichiersReelsTest, ALargeAddressBookIsReadInSlicesAndItsLinesKeepTheirNumbers)
{
    // Past the first slices of the reading, a stray line is still named by its line in the file.
    QByteArray carnet;
    for (int i = 0; i < 40000; ++i) {
        carnet += "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Nom" + QByteArray::number(i) + ";Jean;;;\r\nNOTE:"
                  + QByteArray(100, 'n') + "\r\nEND:VCARD\r\n";
        if (i == 34999)
            carnet += "ligne perdue\r\n";
    }
    ASSERT_GT(carnet.size(), 5 * 1024 * 1024);
    const ResultatImport r = fctImporterContenu(carnet, QStringLiteral("carnet.vcf"));
    ASSERT_TRUE(r.reussi) << r.message.left(300).toStdString();
    EXPECT_EQ(r.ajoutes, 40000);
    EXPECT_TRUE(r.message.contains(QStringLiteral("1 ligne ignorée : ligne illisible, ni nom ni « : » (ligne 175001)")))
        << r.message.toStdString();
}

TEST_F(FichiersReelsTest, CancelledEventsAndOccurrencesAreLeftOutAndCounted)
{
    const QByteArray f = calendrier(
        evenement("DTSTART:20040310T090000Z\r\nSUMMARY:Annulé\r\nSTATUS:CANCELLED\r\n")
        + "BEGIN:VEVENT\r\nUID:serie@essai\r\nDTSTAMP:20040101T000000Z\r\nDTSTART:20040301T100000Z\r\n"
          "DURATION:PT1H\r\nRRULE:FREQ=DAILY;COUNT=5\r\nSUMMARY:Série\r\nEND:VEVENT\r\n"
          "BEGIN:VEVENT\r\nUID:serie@essai\r\nDTSTAMP:20040101T000000Z\r\nRECURRENCE-ID:20040303T100000Z\r\n"
          "DTSTART:20040303T100000Z\r\nSUMMARY:Série\r\nSTATUS:CANCELLED\r\nEND:VEVENT\r\n");
    const ResultatImport r = fctImporterContenu(f, QStringLiteral("annules.ics"));
    ASSERT_TRUE(r.reussi) << r.message.toStdString();
    EXPECT_EQ(trouverRV(QStringLiteral("Annulé")), 0);
    // One series, whose cancelled occurrence is an exception.
    EXPECT_EQ(compterRV(QStringLiteral("Série")), 1) << r.message.toStdString();
    EXPECT_EQ(occurrencesDesJours(QDate(2004, 3, 1), QDate(2004, 3, 31)).size(), 4u);
    EXPECT_TRUE(r.message.contains(QStringLiteral("2 événements annulés, non importés"))) << r.message.toStdString();
}

TEST_F(FichiersReelsTest, AnImportThatAddsNothingSaysWhy)
{
    const struct Cas {
        const char* nom;
        QByteArray contenu;
        const char* pourquoi;
    } cas[] = {
        {"vide.ics", calendrier(""), "Le fichier ne contient aucun événement"},
    };
    for (const Cas& c : cas) {
        resetProgramState();
        const ResultatImport r = fctImporterContenu(c.contenu, QString::fromLatin1(c.nom));
        ASSERT_TRUE(r.reussi) << c.nom;
        EXPECT_EQ(r.ajoutes, 0) << c.nom;
        EXPECT_TRUE(r.message.contains(QString::fromUtf8(c.pourquoi))) << c.nom << ": " << r.message.toStdString();
    }
}

// A series long past is kept whole, with its changed occurrence: nothing
// is cut to a period any more.
TEST_F(FichiersReelsTest, AnOldSeriesAndItsChangedOccurrenceAreKept)
{
    const ResultatImport r = fctImporterContenu(
        calendrier(evenement("DTSTART:19990105T090000Z\r\nRRULE:FREQ=WEEKLY;UNTIL=20001231T000000Z\r\nSUMMARY:Vieux\r\n")
                   + "BEGIN:VEVENT\r\nUID:e@essai\r\nDTSTAMP:20040101T000000Z\r\nRECURRENCE-ID:19990112T090000Z\r\n"
                     "DTSTART:19990113T090000Z\r\nSUMMARY:Vieux déplacé\r\nEND:VEVENT\r\n"),
        QStringLiteral("ancien.ics"));
    ASSERT_TRUE(r.reussi) << r.message.toStdString();
    EXPECT_EQ(r.ajoutes, 2) << r.message.toStdString();
    const int serie = trouverRV(QStringLiteral("Vieux"));
    ASSERT_NE(horaireDe(serie), nullptr);
    EXPECT_TRUE(horaireDe(serie)->regle.startsWith("FREQ=WEEKLY;UNTIL=20001231T000000Z"));
    EXPECT_EQ(horaireDe(serie)->zone, "UTC");
    // The changed Tuesday is an exception of the series, the Wednesday a record of its own.
    EXPECT_EQ(occurrencesDesJours(QDate(1999, 1, 11), QDate(1999, 1, 17)).size(), 1u);
    EXPECT_EQ(occurrencesDesJours(QDate(1999, 1, 18), QDate(1999, 1, 24)).size(), 1u);
}

TEST_F(FichiersReelsTest, ZonesAreReadAsTheSystemKnowsThemAndUnknownNamesAsLocalTime)
{
    // A zone defined wrongly in the file (Paris at +05:00) under a name the system knows.
    const QByteArray fausseParis = "BEGIN:VTIMEZONE\r\nTZID:Europe/Paris\r\nBEGIN:STANDARD\r\nDTSTART:16010101T000000\r\n"
                                   "TZOFFSETFROM:+0500\r\nTZOFFSETTO:+0500\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n";
    // A name only the file defines, at a fixed +03:00.
    const QByteArray maison = "BEGIN:VTIMEZONE\r\nTZID:Heure de la maison\r\nBEGIN:STANDARD\r\nDTSTART:16010101T000000\r\n"
                              "TZOFFSETFROM:+0300\r\nTZOFFSETTO:+0300\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n";
    // A zone changing every second since 1601: libical would expand it without end.
    const QByteArray bombe = "BEGIN:VTIMEZONE\r\nTZID:Bombe\r\nBEGIN:STANDARD\r\nDTSTART:16010101T000000\r\n"
                             "RRULE:FREQ=SECONDLY\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n";
    // "EST" as a file defines it (here at -04:00): the database's bare "EST" (-05:00, no summer time) yields.
    const QByteArray est = "BEGIN:VTIMEZONE\r\nTZID:EST\r\nBEGIN:STANDARD\r\nDTSTART:16010101T000000\r\n"
                           "TZOFFSETFROM:-0400\r\nTZOFFSETTO:-0400\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n";
    const QTimeZone paris("Europe/Paris");
    const struct Cas {
        const char* titre;
        QByteArray debut;
        QDateTime attendu;
    } cas[] = {
        {"PST", "DTSTART;TZID=PST:20040310T090000", QDateTime(QDate(2004, 3, 10), QTime(9, 0))},
        {"FOO", "DTSTART;TZID=FOO:20040310T090000", QDateTime(QDate(2004, 3, 10), QTime(9, 0))},
        {"Paris", "DTSTART;TZID=Europe/Paris:20040310T090000", QDateTime(QDate(2004, 3, 10), QTime(9, 0), paris)},
        {"Préfixe", "DTSTART;TZID=/citadel.org/20190914_1/Europe/Paris:20040310T100000",
         QDateTime(QDate(2004, 3, 10), QTime(10, 0), paris)},
        {"Windows", "DTSTART;TZID=Romance Standard Time:20040310T110000", QDateTime(QDate(2004, 3, 10), QTime(11, 0), paris)},
        {"Maison", "DTSTART;TZID=Heure de la maison:20040310T090000",
         QDateTime(QDate(2004, 3, 10), QTime(6, 0), Qt::UTC)},
        {"Bombe", "DTSTART;TZID=Bombe:20040310T090000", QDateTime(QDate(2004, 3, 10), QTime(9, 0))},
        {"EST", "DTSTART;TZID=EST:20040310T090000", QDateTime(QDate(2004, 3, 10), QTime(13, 0), Qt::UTC)},
        // 02:30 does not exist in Paris that night: the offset before the gap gives 03:30.
        {"Trou", "DTSTART;TZID=Europe/Paris:20040328T023000", QDateTime(QDate(2004, 3, 28), QTime(1, 30), Qt::UTC)},
        // Twice 02:30 in October: the first.
        {"Double", "DTSTART;TZID=Europe/Paris:20041031T023000", QDateTime(QDate(2004, 10, 31), QTime(0, 30), Qt::UTC)},
    };
    QByteArray corps = fausseParis + maison + bombe + est;
    for (const Cas& c : cas)
        corps += "BEGIN:VEVENT\r\nUID:" + QByteArray(c.titre) + "\r\nDTSTAMP:20040101T000000Z\r\n" + c.debut
                 + "\r\nSUMMARY:" + QByteArray(c.titre) + "\r\nEND:VEVENT\r\n";
    const ResultatImport r = fctImporterContenu(calendrier(corps), QStringLiteral("zones.ics"));
    ASSERT_TRUE(r.reussi) << r.message.toStdString();
    for (const Cas& c : cas) {
        const int k = trouverRV(QString::fromUtf8(c.titre));
        ASSERT_NE(k, 0) << c.titre << ": " << r.message.toStdString();
        const auto [date, heure] = enLocal(c.attendu);
        EXPECT_EQ(tabRendezvous[k].Date, date) << c.titre;
        EXPECT_EQ(tabRendezvous[k].Heure_debut, heure) << c.titre;
    }
    EXPECT_TRUE(r.message.contains(QStringLiteral("Fuseaux horaires inconnus, lus en heure locale : Bombe, FOO, PST")))
        << r.message.toStdString();
}

TEST_F(FichiersReelsTest, DatesPastTheYear9999AreSkippedNotStoredAsYear10000)
{
    const ResultatImport r = fctImporterContenu(
        calendrier(evenement("DTSTART;TZID=America/Los_Angeles:99991231T233000\r\nSUMMARY:Bout du monde\r\n")
                   + "BEGIN:VEVENT\r\nUID:f@essai\r\nDTSTAMP:20040101T000000Z\r\nDTSTART;VALUE=DATE:99991231\r\n"
                     "SUMMARY:Dernier jour\r\nEND:VEVENT\r\n"),
        QStringLiteral("fin.ics"));
    ASSERT_TRUE(r.reussi) << r.message.toStdString();
    for (int k = 1; k <= dernierRendezvous; ++k)
        EXPECT_LE(fctTexteDate(tabRendezvous[k].Date).year(), 9999) << tabRendezvous[k].Date.toStdString();
    const int dernier = trouverRV(QStringLiteral("Dernier jour"));
    ASSERT_NE(dernier, 0);
    EXPECT_EQ(tabRendezvous[dernier].Date, QStringLiteral("31/12/9999"));
    if (QDateTime(QDate(9999, 12, 31), QTime(23, 30), QTimeZone("America/Los_Angeles")).toLocalTime().date().year() > 9999) {
        EXPECT_TRUE(r.message.contains(QStringLiteral("date hors des années 1 à 9999"))) << r.message.toStdString();
    }
}

// A repeated event is one appointment with its rule: no file can make the
// import walk a rule, and the views walk only the weeks they show, within
// their bound. A rule that cannot be followed keeps its first date, said.
TEST_F(FichiersReelsTest, RepeatedEventsAreKeptWholeAndNeverWalkedWithoutBound)
{
    const struct Cas {
        const char* nom;
        QByteArray evenements;
        size_t maxSemaine;  // occurrences in the first week of March 2004
        const char* dit;
    } cas[] = {
        // The 30th of February every minute since 1601: nothing, ever.
        {"30-fevrier.ics", evenement("DTSTART:16010101T000000Z\r\nRRULE:FREQ=MINUTELY;BYMONTH=2;BYMONTHDAY=30\r\nSUMMARY:Jamais\r\n"),
         0, "Dont 1 événement répété"},
        {"seconde.ics", evenement("DTSTART;VALUE=DATE:20040301\r\nRRULE:FREQ=SECONDLY;BYYEARDAY=54\r\nSUMMARY:Seconde\r\n"),
         1, "répétition à la seconde non prise en charge"},
        {"rscale.ics", evenement("DTSTART:15821015T000000Z\r\nRRULE:RSCALE=HEBREW;FREQ=DAILY\r\nSUMMARY:Hébreu\r\n"),
         0, "calendrier de répétition non pris en charge"},
        // 187 bytes that would give every minute for ever.
        {"minutes.ics", evenement("DTSTART:20040301T000000Z\r\nRRULE:FREQ=MINUTELY\r\nSUMMARY:Chaque minute\r\n"),
         MAX_ITERATIONS_PAR_PLAGE, "Dont 1 événement répété"},
        // A few kilobytes of rules in one event: the first is kept.
        {"regles.ics", evenement("DTSTART:20040301T000000Z\r\n" + QByteArray("RRULE:FREQ=MINUTELY;INTERVAL=7\r\n").repeated(200)
                                 + "SUMMARY:Deux cents règles\r\n"),
         MAX_ITERATIONS_PAR_PLAGE, "Dont 1 événement répété"},
        {"gregorien.ics", evenement("DTSTART:15821015T090000Z\r\nRRULE:RSCALE=GREGORIAN;FREQ=DAILY\r\nSUMMARY:Réforme\r\n"),
         7, "1 rendez-vous importé"},
        // An hourly rule begun in 1601 is entered at the week shown.
        {"depuis-1601.ics", evenement("DTSTART:16010101T000000Z\r\nRRULE:FREQ=HOURLY;BYHOUR=9\r\nSUMMARY:Neuf heures\r\n"),
         7, "Dont 1 événement répété"},
    };
    for (const Cas& c : cas) {
        resetProgramState();
        const ResultatImport r = fctImporterContenu(calendrier(c.evenements), QString::fromLatin1(c.nom));
        ASSERT_TRUE(r.reussi) << c.nom << ": " << r.message.toStdString();
        EXPECT_EQ(r.ajoutes, 1) << c.nom;
        EXPECT_TRUE(r.message.contains(QString::fromUtf8(c.dit))) << c.nom << ": " << r.message.toStdString();
        EXPECT_LE(occurrencesDesJours(QDate(2004, 3, 1), QDate(2004, 3, 7)).size(), c.maxSemaine) << c.nom;
    }
}

TEST_F(FichiersReelsTest, ManyExceptionDatesAndAnOverlongLineStayCheap)
{
    // Every other day of the period left out by an EXDATE, among 20 000 of them.
    QByteArray exclusions;
    for (int i = 0; i < 20000; ++i)
        exclusions += "EXDATE:" + QDate(1990, 1, 1).addDays(2 * i).toString(QStringLiteral("yyyyMMdd")).toLatin1()
                      + "T100000Z\r\n";
    const ResultatImport r = fctImporterContenu(
        calendrier(evenement("DTSTART:19900101T100000Z\r\nRRULE:FREQ=DAILY\r\nSUMMARY:Un jour sur deux\r\n" + exclusions)),
        QStringLiteral("exdate.ics"));
    ASSERT_TRUE(r.reussi) << r.message.toStdString();
    EXPECT_EQ(r.ajoutes, 1) << r.message.toStdString();
    EXPECT_EQ(occurrencesDesJours(QDate(2004, 3, 1), QDate(2004, 3, 10)).size(), 5u);

    // A 2 MB description: the line is skipped and said, the event kept.
    resetProgramState();
    const ResultatImport longue = fctImporterContenu(
        calendrier(evenement("DTSTART:20040310T090000Z\r\nSUMMARY:Long\r\nDESCRIPTION:" + QByteArray(2 << 20, 'x') + "\r\n")),
        QStringLiteral("longue.ics"));
    ASSERT_TRUE(longue.reussi) << longue.message.left(300).toStdString();
    EXPECT_EQ(longue.ajoutes, 1);
    EXPECT_TRUE(longue.message.contains(QStringLiteral("ligne trop longue (2097164 octets) (ligne 9)")))
        << longue.message.toStdString();
}

TEST_F(FichiersReelsTest, FieldsKeepTheirSpacesAndFirstValuesAndTheNoteComesFirst)
{
    const QByteArray carte =
        "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Durand;Paul;;;\r\nTEL;TYPE=WORK:01\r\nTEL;TYPE=WORK:02\r\nTEL;TYPE=WORK:03\r\n"
        "ORG:Première\r\nORG:Seconde\r\nNOTE:" + QByteArray(245, 'n') + "\r\nEND:VCARD\r\n";
    ASSERT_TRUE(fctImporterContenu(carte, QStringLiteral("durand.vcf")).reussi);
    ASSERT_EQ(dernierContact, 1);
    EXPECT_EQ(tabContact[1].Societe, QStringLiteral("Première"));
    EXPECT_EQ(tabContact[1].Telephone, QStringLiteral("01"));
    // The note's own 245 characters survive the 250-character cut; the extra numbers go.
    EXPECT_TRUE(tabContact[1].Note.startsWith(QString(245, u'n'))) << tabContact[1].Note.toStdString();

    // Spaces at either end, line breaks written as CR, a form feed: a round trip keeps what a field can hold.
    resetProgramState();
    tabContact[++dernierContact] = {"  Zola ", " Émile", "", "", "", "", "", "", "", " Éditions ", "", "",
                                    "Une\r\nnote\rici\f ", 11};
    tabRendezvous[++dernierRendezvous] = {"10/03/2004", "09:00", "10:00", " Titre ", "Ligne\r\nsuite\f ", 0, 0, 21};
    const QByteArray vcf = fctExporterContacts().contenu;
    const QByteArray ics = fctExporterAgenda().contenu;
    resetProgramState();
    ASSERT_TRUE(fctImporterContenu(vcf, QStringLiteral("c.vcf")).reussi);
    ASSERT_TRUE(fctImporterContenu(ics, QStringLiteral("a.ics")).reussi);
    ASSERT_EQ(dernierContact, 1);
    EXPECT_EQ(tabContact[1].Nom, QStringLiteral("  Zola "));
    EXPECT_EQ(tabContact[1].Prenom, QStringLiteral(" Émile"));
    EXPECT_EQ(tabContact[1].Societe, QStringLiteral(" Éditions "));
    EXPECT_EQ(tabContact[1].Note, QStringLiteral("Une\nnote\nici "));
    ASSERT_EQ(dernierRendezvous, 1);
    EXPECT_EQ(tabRendezvous[1].Titre, QStringLiteral(" Titre "));
    EXPECT_EQ(tabRendezvous[1].Description, QStringLiteral("Ligne\nsuite "));
}

TEST_F(FichiersReelsTest, NoControlCharacterEntersAFieldAndOurExportAlwaysReadsBack)
{
    // Quoted-printable decodes to a NUL and an escape sequence.
    const QByteArray carte = "BEGIN:VCARD\r\nVERSION:2.1\r\nN;ENCODING=QUOTED-PRINTABLE:Nul=00le;Esc=1B[31mape\r\n"
                             "NOTE;ENCODING=QUOTED-PRINTABLE:a=07b=09c\r\nEND:VCARD\r\n";
    ASSERT_TRUE(fctImporterContenu(carte, QStringLiteral("qp.vcf")).reussi);
    ASSERT_EQ(dernierContact, 1);
    EXPECT_EQ(tabContact[1].Nom, QStringLiteral("Nulle"));
    EXPECT_EQ(tabContact[1].Prenom, QStringLiteral("Esc[31mape"));
    EXPECT_EQ(tabContact[1].Note, QStringLiteral("ab\tc"));
    ASSERT_TRUE(fctImporterContenu(calendrier(evenement("DTSTART:20040310T090000Z\r\nSUMMARY:Titre\\\\\x1B[2Jici\r\n")),
                                   QStringLiteral("esc.ics")).reussi);
    EXPECT_EQ(tabRendezvous[1].Titre, QStringLiteral("Titre\\[2Jici"));

    // Records of an older file holding control characters export to files that read back whole.
    tabContact[++dernierContact] = {QStringLiteral("Ancien") + QChar(0) + QStringLiteral("nom"), "Jean", "", "", "", "", "",
                                    "", "", "", "", "", QStringLiteral("x\x01y"), 12};
    tabRendezvous[++dernierRendezvous] = {"10/03/2004", "11:00", "", QStringLiteral("Avec") + QChar(0) + QStringLiteral("nul"),
                                          "", 0, 0, 22};
    const QByteArray vcf = fctExporterContacts().contenu;
    const QByteArray ics = fctExporterAgenda().contenu;
    EXPECT_FALSE(vcf.contains('\0'));
    resetProgramState();
    const ResultatImport c = fctImporterContenu(vcf, QStringLiteral("c.vcf"));
    EXPECT_TRUE(c.reussi) << c.message.toStdString();
    EXPECT_EQ(c.ajoutes, 2) << c.message.toStdString();
    const ResultatImport a = fctImporterContenu(ics, QStringLiteral("a.ics"));
    EXPECT_TRUE(a.reussi) << a.message.toStdString();
    EXPECT_EQ(a.ajoutes, 2) << a.message.toStdString();
    EXPECT_NE(trouverRV(QStringLiteral("Avecnul")), 0);
}

} // namespace
