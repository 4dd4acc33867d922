/*
 * Checks the store's text helpers with table-driven cases: days in a month, day shifts across
 * month and year ends, field extraction, date and hour texts, shortening of titles and
 * descriptions, and the three types that hold texts. Each table pairs an input with its expected
 * result. A failing row streams its input, so one loop can report the exact case. The tests for
 * shared, compact and UID texts build values, read them back and copy them. They then give one
 * copy a new value and check that the others keep their text.
 */
#include "store/identite.h"
#include "store/texte_commun.h"
#include "store/texte_compact.h"
#include "store/uid_compact.h"
#include "store/textes.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(Textes, DaysOfMonth)
{
    // Leap years follow the century rule: 2000 is divisible by 400, so its February has 29 days.
    // 1900 is divisible by 100 but not by 400, so it has 28. 2003 is not divisible by 4, so it has
    // 28 too.
    const struct { int mois, annee, jours; } cas[] = {
        {2, 2000, 29}, {2, 2004, 29}, {2, 2012, 29}, {2, 1900, 28}, {2, 2003, 28},
        {4, 2004, 30}, {6, 2004, 30}, {9, 2004, 30}, {11, 2004, 30},
        {1, 2004, 31}, {7, 2004, 31}, {8, 2004, 31}, {12, 2004, 31},
    };
    for (const auto& c : cas)
        EXPECT_EQ(fctJoursDuMois(c.mois, c.annee), c.jours) << c.mois << "/" << c.annee;
}

TEST(Textes, DayShift)
{
    // The rows cross each boundary in both directions. 31/12/2003 plus one gives 1/1/2004, and
    // 1/3/2004 minus one lands on the leap day 29/2. 29/12/2003 plus six runs through 30, 31, 1,
    // 2, 3 and 4 into the next year. A shift of zero returns the same date.
    const struct { JourMoisAnnee depart; int decalage; JourMoisAnnee arrivee; } cas[] = {
        {{31, 12, 2003}, 1, {1, 1, 2004}},
        {{1, 1, 2004}, -1, {31, 12, 2003}},
        {{1, 3, 2004}, -1, {29, 2, 2004}},
        {{1, 3, 2003}, -1, {28, 2, 2003}},
        {{1, 12, 2004}, -1, {30, 11, 2004}},
        {{1, 8, 2004}, -1, {31, 7, 2004}},
        {{28, 2, 2004}, 1, {29, 2, 2004}},
        {{29, 2, 2004}, 1, {1, 3, 2004}},
        {{3, 3, 2004}, -6, {26, 2, 2004}},
        {{15, 6, 2004}, 0, {15, 6, 2004}},
        {{29, 12, 2003}, 6, {4, 1, 2004}},
    };
    for (const auto& c : cas) {
        const auto r = fctDecalerJour(c.depart, c.decalage);
        EXPECT_EQ(r, c.arrivee) << c.depart.jour << "/" << c.depart.mois << "/" << c.depart.annee
                                << " " << c.decalage;
    }
}

TEST(Textes, Field)
{
    // Fields are numbered from 1. Field 0, a negative field, a field past the last one, and the
    // empty field between two adjacent separators all give an empty text. A separator may be
    // several characters long, a leading minus stays part of its field, and matching is
    // case-sensitive, so "x" does not split "aXb".
    const struct { const char* texte; int champ; const char* sep; const char* attendu; } cas[] = {
        {"05/03/2004", 2, "/", "03"},
        {"05/03/2004", 4, "/", ""},
        {"10:30:00", 1, ":", "10"},
        {"", 1, "/", ""},
        {"a//b", 2, "/", ""},
        {"a//b", 3, "/", "b"},
        {"a/b/", 2, "/", "b"},
        {"-2/10", 1, "/", "-2"},
        {"-2/10", 2, "/", "10"},
        {"a/b", 0, "/", ""},
        {"a/b", -1, "/", ""},
        {"x--y--z", 3, "--", "z"},
        {"aXb", 2, "x", ""},  // case counts
    };
    for (const auto& c : cas)
        EXPECT_EQ(fctChamp(QString::fromUtf8(c.texte), c.champ, QString::fromUtf8(c.sep)),
                  QString::fromUtf8(c.attendu))
            << c.texte << " #" << c.champ;
}

TEST(Textes, DateTexts)
{
    EXPECT_EQ(fctDateTexte(QDate(2004, 3, 5)), QStringLiteral("05/03/2004"));
    EXPECT_EQ(fctTexteDate(QStringLiteral("5/3/2004")), QDate(2004, 3, 5));
    EXPECT_EQ(fctTexteDate(QStringLiteral("05/03/2004")), QDate(2004, 3, 5));
    // Day and month may have one or two digits, but every part must be valid. The rejected rows
    // cover an impossible day (31/02), month 13, day 00, a two-digit year, dashes instead of
    // slashes, and trailing text.
    for (const char* mauvais : {"", "abc", "31/02/2004", "5-3-2004", "5/3/04", "05/13/2004",
                                "00/01/2004", "1/1/2004 junk"})
        EXPECT_FALSE(fctTexteDate(QString::fromUtf8(mauvais)).isValid()) << mauvais;
}

TEST(Textes, HoursOfTimeTexts)
{
    EXPECT_EQ(fctHeure(QStringLiteral("10:30")), 10);
    EXPECT_EQ(fctHeure(QStringLiteral("08:05:00")), 8);
    // A text with no hour gives -1 here, while fctValeurEntete gives 0 for a text with no number.
    EXPECT_EQ(fctHeure(QStringLiteral("abc")), -1);
    EXPECT_EQ(fctHeure(QString()), -1);
    EXPECT_EQ(fctValeurEntete(QStringLiteral("14h")), 14);
    EXPECT_EQ(fctValeurEntete(QStringLiteral("abc")), 0);
    // fctHeureEntiere writes the hour without padding (9:00:00), while fctHeureTexte and
    // fctHeureCourte pad it to two digits (09).
    EXPECT_EQ(fctHeureEntiere(9), QStringLiteral("9:00:00"));
    EXPECT_EQ(fctHeureTexte(QTime(9, 5, 0)), QStringLiteral("09:05:00"));
    EXPECT_EQ(fctHeureCourte(QTime(9, 5, 0)), QStringLiteral("09:05"));
}

TEST(Textes, ShorteningAtTheBoundaries)
{
    // The limits are 59 characters for a title and 249 for a description. A 60-character title
    // becomes 57 characters plus "...", so its length stays 60. A 250-character description comes
    // back 253 long. Shortening an already shortened text must give the same text again.
    const QString t59(59, u'a'), t60(60, u'a');
    EXPECT_EQ(fctCouperTitre(t59), t59);
    EXPECT_EQ(fctCouperTitre(t60), QString(57, u'a') + QStringLiteral("..."));
    EXPECT_EQ(fctCouperTitre(fctCouperTitre(t60)), fctCouperTitre(t60));
    const QString d249(249, u'd'), d250(250, u'd');
    EXPECT_EQ(fctCouperDescription(d249), d249);
    EXPECT_EQ(fctCouperDescription(d250).size(), 253);
    EXPECT_EQ(fctCouperDescription(fctCouperDescription(d250)), fctCouperDescription(d250));
}


// A text held for many records reads back exactly as it was given, however
// close to another one made just before (the short ones are looked for among
// the last made), and equal short texts made in a row hold one copy.
TEST(Textes, SharedTextsReadBackExactly)
{
    // Rows 0 and 3 are equal, as are rows 13 and 16, and the test expects each pair to share one
    // copy. The other rows differ only by a space, a letter's case, a composed versus a decomposed
    // accent, a length around 16, a trailing newline or a lone null character. Each must still
    // read back unchanged. The null QString and the empty literal both read back as given and
    // report empty.
    const QString textes[] = {
        QStringLiteral("10:00"), QStringLiteral("10:00 "), QStringLiteral(" 10:00"), QStringLiteral("10:00"),
        QString(), QStringLiteral(""), QStringLiteral("é"), QStringLiteral("e\u0301"), QStringLiteral("A"),
        QStringLiteral("a"), QString(16, u'x'), QString(17, u'x'), QString(16, u'x') + u'y',
        QStringLiteral("05/03/2004"), QStringLiteral("05/03/2004\n"), QString(1, QChar(0)), QStringLiteral("05/03/2004"),
    };
    std::vector<TexteCommun> faits;
    for (const QString& t : textes) {
        faits.emplace_back(t);
        EXPECT_EQ(faits.back().texte(), t) << t.toStdString();
        EXPECT_EQ(faits.back().isEmpty(), t.isEmpty());
    }
    EXPECT_TRUE(faits[0].partageAvec(faits[3]));
    EXPECT_TRUE(faits[13].partageAvec(faits[16]));
    // A change of one leaves the others that shared its text as they were.
    faits[3] = QStringLiteral("11:00");
    EXPECT_EQ(faits[0].texte(), QStringLiteral("10:00"));
    EXPECT_EQ(faits[3].texte(), QStringLiteral("11:00"));
}

// A record's free text reads back exactly as it was given, whatever its
// characters and length (short ones are encoded on the stack, long ones
// not), and a copy shares the text until one of them is given another.
TEST(Textes, CompactTextsReadBackExactly)
{
    // Lengths straddle 256 (256 and 257 copies of é) and go past 5000 characters, ending with a
    // surrogate pair. An embedded null character and a combining accent are included as well. Each
    // text must match its UTF-8 bytes and survive a round trip through depuisUtf8.
    const QString textes[] = {
        QString(), QStringLiteral("a"), QStringLiteral("Réunion de suivi"), QStringLiteral("e\u0301"),
        QStringLiteral("😀 Œuvre à 12 €"), QString(1, QChar(0)) + u'x', QString(256, u'é'), QString(257, u'é'),
        QString(5000, u'z') + QStringLiteral("😀"),
    };
    for (const QString& t : textes) {
        const TexteCompact c(t);
        EXPECT_EQ(c.texte(), t) << t.left(20).toStdString();
        EXPECT_EQ(c.isEmpty(), t.isEmpty());
        EXPECT_EQ(c.toUtf8(), t.toUtf8());
        EXPECT_EQ(TexteCompact::depuisUtf8(c.utf8()), c);
    }
    TexteCompact a(QStringLiteral("Dentiste"));
    // The copy is expected to share storage with a. Appending to b, and later resetting b to an
    // empty value, must both leave a unchanged.
    TexteCompact b = a;
    EXPECT_TRUE(b.partageAvec(a));
    b += QStringLiteral(" (annulé)");
    EXPECT_EQ(a.texte(), QStringLiteral("Dentiste"));
    EXPECT_EQ(b.texte(), QStringLiteral("Dentiste (annulé)"));
    b = TexteCompact();
    EXPECT_TRUE(b.isEmpty());
    EXPECT_EQ(a.texte(), QStringLiteral("Dentiste"));
}

// Every shape of UID reads back as the very text it came as: only the
// lower-case "urn:uuid:" form this program gives is kept as a UUID's bytes,
// and two UIDs are equal only when their texts are.
TEST(Textes, UidsReadBackExactlyWhateverTheirShape)
{
    // derive starts with the nine-character "urn:uuid:" prefix, so mid(9) keeps only its digits
    // and dashes. The rows below change that text in one way each: case, prefix, braces, one bad
    // digit, a space, a suffix or a leading space. Each changed form is expected to be held as
    // text, not compactly.
    const QString nouveau = fctNouvelUid();
    const QString derive = fctUidDerive("rendezvous", 12);
    const QString chiffres = derive.mid(9);
    const struct { QString uid; bool compact; } cas[] = {
        {nouveau, true},
        {derive, true},
        {QStringLiteral("urn:uuid:") + chiffres.toUpper(), false},
        {QStringLiteral("URN:UUID:") + chiffres, false},
        {chiffres, false},
        {QStringLiteral("urn:uuid:{") + chiffres + u'}', false},
        {QStringLiteral("urn:uuid:00000000-0000-0000-0000-000000000000"), false},
        // Its last eight bytes are the mark of a UID held as text.
        {QStringLiteral("urn:uuid:12345678-1234-4234-ffff-ffffffffffff"), false},
        {QStringLiteral("urn:uuid:") + chiffres.left(35) + u'g', false},
        {QStringLiteral("urn:uuid:") + chiffres.left(8) + u' ' + chiffres.mid(9), false},
        {derive + QStringLiteral("#20040305T100000Z"), false},
        {QStringLiteral(" ") + derive, false},
        {QStringLiteral("040000008200E00074C5B7101A82E008@google.com"), false},
        {QStringLiteral("é"), false},
        {QString(), false},
    };
    for (const auto& c : cas) {
        const UidCompact u(c.uid);
        EXPECT_EQ(u.texte(), c.uid) << c.uid.toStdString();
        EXPECT_EQ(u.estCompact(), c.compact) << c.uid.toStdString();
        EXPECT_EQ(u.isEmpty(), c.uid.isEmpty());
        UidCompact copie(u);
        EXPECT_EQ(copie, u);
        // Giving the copy another UID must not change the original.
        copie = UidCompact(nouveau);
        EXPECT_EQ(u.texte(), c.uid) << "after its copy was given another";
        // Comparing each row with every row, itself included, checks that equality follows text
        // equality exactly. So the upper-case form of a UUID does not equal its lower-case compact
        // form.
        for (const auto& autre : cas)
            EXPECT_EQ(u == UidCompact(autre.uid), c.uid == autre.uid) << c.uid.toStdString() << " / "
                                                                      << autre.uid.toStdString();
    }
}

} // namespace
