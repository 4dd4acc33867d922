#include "store/occurrences.h"

#include "store/changements.h"
#include "store/horaires.h"
#include "store/occurrences_agenda.h"
#include "store/records.h"
#include "store/state.h"
#include "store/textes.h"
#include "support/fixture.h"

#include <QTimeZone>
#include <gtest/gtest.h>

#include <ctime>

namespace {

// Local time in Paris for the test, whatever the machine's zone.
class ZoneLocale {
public:
    explicit ZoneLocale(const char* tz) : avant_(qgetenv("TZ")), avait_(qEnvironmentVariableIsSet("TZ"))
    {
        qputenv("TZ", tz);
        tzset();
    }
    ~ZoneLocale()
    {
        if (avait_)
            qputenv("TZ", avant_);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    QByteArray avant_;
    bool avait_;
};

Rendezvous rendezvous(const char* date, const char* debut, const char* fin = "")
{
    Rendezvous rv;
    rv.Date = QString::fromLatin1(date);
    rv.Heure_debut = QString::fromLatin1(debut);
    rv.Heure_fin = QString::fromLatin1(fin);
    rv.Titre = QStringLiteral("Réunion");
    return rv;
}

std::vector<Occurrence> entre(const Rendezvous& rv, const Horaire* h, const char* debut, const char* fin)
{
    std::vector<Occurrence> o;
    occurrencesEntre(7, rv, h, QDate::fromString(QString::fromLatin1(debut), Qt::ISODate),
                     QDate::fromString(QString::fromLatin1(fin), Qt::ISODate), o);
    return o;
}

// "yyyy-MM-dd hh:mm" of each start, in local time, one after the other.
std::string debuts(const std::vector<Occurrence>& o)
{
    QStringList s;
    for (const Occurrence& x : o)
        s << x.debutLocal().toString(QStringLiteral("yyyy-MM-dd hh:mm"));
    return s.join(QStringLiteral(", ")).toStdString();
}

std::string liste(const QStringList& l)
{
    return l.join(QStringLiteral(", ")).toStdString();
}

TEST(Occurrences, ReadingTheTexts)
{
    const struct { const char *date, *debut, *fin; bool valide; int heure; const char *attendu, *finAttendue; } cas[] = {
        {"05/03/2027", "14:30", "15:45", true, 14, "2027-03-05 14:30", "2027-03-05 15:45"},
        {"5/3/2027", "9:05", "", true, 9, "2027-03-05 09:05", ""},
        {"05/03/2027", " 8:00:00", "23:59", true, 8, "2027-03-05 08:00", "2027-03-05 23:59"},
        {"05/03/2027", "8:75", "fin", true, 8, "2027-03-05 08:00", ""},
        {"05/03/2027", "14h", "", false, -1, "", ""},
        {"05/03/2027", "", "", false, -1, "", ""},
        {"05/03/2027", "25:00", "", false, 25, "", ""},
        {"31/02/2027", "10:00", "", false, 10, "", ""},
        {"demain", "10:00", "", false, 10, "", ""},
    };
    for (const auto& c : cas) {
        const Rendezvous rv = rendezvous(c.date, c.debut, c.fin);
        const auto debut = fctDebutRendezvous(rv);
        ASSERT_EQ(debut.has_value(), c.valide) << c.date;
        EXPECT_EQ(fctHeureRendezvous(rv), c.heure) << c.debut;
        if (!c.valide)
            continue;
        EXPECT_EQ(debut->toString(QStringLiteral("yyyy-MM-dd hh:mm")), QString::fromLatin1(c.attendu));
        EXPECT_EQ(fctFinRendezvous(rv).toString(QStringLiteral("yyyy-MM-dd hh:mm")), QString::fromLatin1(c.finAttendue));
    }
}

TEST(Occurrences, TheHourIsTheOneTheTextsHaveAlwaysGiven)
{
    for (const char* t : {"10:30", " 8:05:00", "08", "14h", "", "abc", "25:00", "-1:00", "+7:15", " 9 :00", "9x:00",
                          "99999999999:00", ":30"}) {
        Rendezvous rv;
        rv.Heure_debut = QString::fromLatin1(t);
        EXPECT_EQ(fctHeureRendezvous(rv), fctHeure(rv.Heure_debut)) << '"' << t << '"';
    }
}

TEST(Occurrences, ASingleAppointmentIsOnItsOwnDay)
{
    const Rendezvous rv = rendezvous("10/03/2027", "10:00", "11:00");
    EXPECT_EQ(debuts(entre(rv, nullptr, "2027-03-10", "2027-03-10")), "2027-03-10 10:00");
    EXPECT_TRUE(entre(rv, nullptr, "2027-03-11", "2027-03-20").empty());
    const Horaire vide;
    EXPECT_EQ(entre(rv, &vide, "2027-03-01", "2027-03-31").size(), 1u);
}

TEST(Occurrences, RulesGiveTheirStartsInTheRange)
{
    const struct {
        const char *date, *regle, *depuis, *jusqua;
        QStringList attendus;
    } cas[] = {
        {"01/03/2027", "FREQ=WEEKLY", "2027-03-01", "2027-03-21",
         {"2027-03-01 09:00", "2027-03-08 09:00", "2027-03-15 09:00"}},
        {"01/03/2027", "FREQ=DAILY;COUNT=3", "2027-02-01", "2027-04-01",
         {"2027-03-01 09:00", "2027-03-02 09:00", "2027-03-03 09:00"}},
        {"01/03/2027", "FREQ=DAILY;UNTIL=20270302T235959", "2027-03-01", "2027-03-31",
         {"2027-03-01 09:00", "2027-03-02 09:00"}},
        {"31/01/2027", "FREQ=MONTHLY", "2027-01-01", "2027-04-30",  // months without a 31st are skipped
         {"2027-01-31 09:00", "2027-03-31 09:00"}},
        {"29/02/2028", "FREQ=YEARLY", "2028-01-01", "2032-12-31", {"2028-02-29 09:00", "2032-02-29 09:00"}},
        {"01/03/2027", "FREQ=WEEKLY;BYDAY=MO,WE", "2027-03-01", "2027-03-07",
         {"2027-03-01 09:00", "2027-03-03 09:00"}},
        // Begun ten years ago: the range is found without walking the past.
        {"04/01/2017", "FREQ=WEEKLY", "2027-03-01", "2027-03-07", {"2027-03-03 09:00"}},
        // Ended before the range.
        {"01/03/2020", "FREQ=DAILY;COUNT=2", "2027-03-01", "2027-03-31", {}},
    };
    for (const auto& c : cas) {
        Horaire h;
        h.regle = c.regle;
        EXPECT_EQ(debuts(entre(rendezvous(c.date, "09:00"), &h, c.depuis, c.jusqua)), liste(c.attendus)) << c.regle;
    }
}

TEST(Occurrences, ExceptionsAndAddedDates)
{
    Horaire h;
    h.regle = "FREQ=DAILY;COUNT=4";
    h.exceptions = {QDateTime(QDate(2027, 3, 2), QTime(9, 0))};
    h.ajouts = {QDateTime(QDate(2027, 3, 10), QTime(17, 0))};
    EXPECT_EQ(debuts(entre(rendezvous("01/03/2027", "09:00"), &h, "2027-03-01", "2027-03-31")),
              "2027-03-01 09:00, 2027-03-03 09:00, 2027-03-04 09:00, 2027-03-10 17:00");
}

TEST(Occurrences, AllDayAndSeveralDays)
{
    Horaire journee;
    journee.journee = true;
    const auto o = entre(rendezvous("10/03/2027", "00:00"), &journee, "2027-03-10", "2027-03-10");
    ASSERT_EQ(o.size(), 1u);
    EXPECT_TRUE(o[0].journee);
    EXPECT_FALSE(o[0].fin.isValid());

    // A trip from Friday to Sunday shows on each of its days, as one record.
    Horaire voyage;
    voyage.journee = true;
    voyage.joursEnPlus = 2;
    for (const char* jour : {"2027-03-12", "2027-03-13", "2027-03-14"})
        EXPECT_EQ(entre(rendezvous("12/03/2027", "00:00"), &voyage, jour, jour).size(), 1u) << jour;
    EXPECT_TRUE(entre(rendezvous("12/03/2027", "00:00"), &voyage, "2027-03-15", "2027-03-20").empty());

    // A night from 22:00 to 02:00 covers the next day too.
    const auto nuit = entre(rendezvous("12/03/2027", "22:00", "02:00"), nullptr, "2027-03-12", "2027-03-12");
    ASSERT_EQ(nuit.size(), 1u);
    EXPECT_EQ(nuit[0].joursEnPlus, 0);  // without the days, an end before the start is not the next day
}

TEST(Occurrences, ZonesAndDaylightSavingChanges)
{
    ZoneLocale paris("Europe/Paris");
    const struct {
        const char *date, *heure, *zone, *regle, *depuis, *jusqua;
        QStringList attendus;
    } cas[] = {
        // A weekly 09:00 in New York stays 09:00 there: in Paris it moves
        // by an hour while the two countries change on different Sundays.
        {"01/03/2027", "09:00", "America/New_York", "FREQ=WEEKLY;COUNT=4", "2027-03-01", "2027-03-31",
         {"2027-03-01 15:00", "2027-03-08 15:00", "2027-03-15 14:00", "2027-03-22 14:00"}},
        // A local 02:30 on the night Paris skips it is 03:30.
        {"27/03/2027", "02:30", "", "FREQ=DAILY;COUNT=3", "2027-03-27", "2027-03-29",
         {"2027-03-27 02:30", "2027-03-28 03:30", "2027-03-29 02:30"}},
        // A series in Paris's own zone keeps its hour over the change.
        {"27/03/2027", "10:00", "Europe/Paris", "FREQ=DAILY;COUNT=2", "2027-03-27", "2027-03-28",
         {"2027-03-27 10:00", "2027-03-28 10:00"}},
        // An unknown zone is taken as local time.
        {"01/03/2027", "09:00", "Mars/Olympus", "FREQ=DAILY;COUNT=1", "2027-03-01", "2027-03-01",
         {"2027-03-01 09:00"}},
    };
    for (const auto& c : cas) {
        Horaire h;
        h.regle = c.regle;
        h.zone = c.zone;
        EXPECT_EQ(debuts(entre(rendezvous(c.date, c.heure), &h, c.depuis, c.jusqua)), liste(c.attendus)) << c.zone << " " << c.regle;
    }
}

TEST(Occurrences, BadRulesNeitherHangNorVanish)
{
    const struct { const char* regle; bool journee; EtatRegle etat; size_t occurrences; } cas[] = {
        {"FREQ=WEEKLY", false, EtatRegle::Lisible, 5},
        {"n'importe quoi", false, EtatRegle::Illisible, 1},  // keeps its first occurrence
        {"FREQ=MINUTELY;BYMONTH=2;BYMONTHDAY=30", false, EtatRegle::Vide, 0},
        {"FREQ=SECONDLY;BYYEARDAY=54", true, EtatRegle::Vide, 0},
        {"FREQ=YEARLY;BYMONTH=4;BYMONTHDAY=31", false, EtatRegle::Vide, 0},
        {"FREQ=SECONDLY", false, EtatRegle::Lisible, 0},  // bounded: some, never all
        // Possible, but on days years apart: the range is looked at a day at a time first.
        {"FREQ=MINUTELY;BYYEARDAY=366", false, EtatRegle::Lisible, 0},
        {"FREQ=HOURLY;BYMONTH=2;BYMONTHDAY=29", false, EtatRegle::Lisible, 0},
    };
    for (const auto& c : cas) {
        EXPECT_EQ(fctEtatRegle(c.regle, c.journee), c.etat) << c.regle;
        Horaire h;
        h.regle = c.regle;
        h.journee = c.journee;
        const auto o = entre(rendezvous("01/03/2027", "09:00"), &h, "2027-03-01", "2027-03-31");
        if (c.occurrences) {
            EXPECT_EQ(o.size(), c.occurrences) << c.regle;
        }
        EXPECT_LE(o.size(), static_cast<size_t>(MAX_ITERATIONS_PAR_PLAGE)) << c.regle;
    }
}

} // namespace

namespace {

// The whole diary read by day: plain appointments from their day, a series
// and a trip on every day they cover, deleted ones nowhere.
class OccurrencesAgendaTest : public CorvaneTest {
protected:
    int rdv(const char* date, const char* debut, bool supprime = false)
    {
        Rendezvous& r = tabRendezvous[++dernierRendezvous];
        r.Date = QString::fromLatin1(date);
        r.Heure_debut = QString::fromLatin1(debut);
        r.Titre = QStringLiteral("r%1").arg(dernierRendezvous);
        r.estSupprime = supprime;
        return dernierRendezvous;
    }
};

std::string slotsEtHeures(const std::vector<Occurrence>& o)
{
    QStringList s;
    for (const Occurrence& x : o)
        s << QStringLiteral("%1@%2").arg(x.slot).arg(x.journee ? QStringLiteral("jour") : x.debut.toString(QStringLiteral("hh:mm")));
    return s.join(QLatin1Char(' ')).toStdString();
}

TEST_F(OccurrencesAgendaTest, EachDayHoldsWhatCoversIt)
{
    rdv("08/03/2027", "10:00");                       // 1: plain, Monday
    const int hebdo = rdv("01/03/2027", "09:00");     // 2: every Monday
    rdv("08/03/2027", "09:30", true);                 // 3: deleted
    const int voyage = rdv("07/03/2027", "00:00");    // 4: Sunday to Tuesday, all day
    rdv("08/03/2027", "14h");                         // 5: a start no row can show
    Horaire h;
    h.regle = "FREQ=WEEKLY";
    poserHoraire(hebdo, h);
    Horaire v;
    v.journee = true;
    v.joursEnPlus = 2;
    poserHoraire(voyage, v);

    const struct { QDate jour; const char* attendu; } cas[] = {
        {QDate(2027, 3, 1), "2@09:00"},
        {QDate(2027, 3, 7), "4@jour"},
        {QDate(2027, 3, 8), "1@10:00 2@09:00 4@jour"},
        {QDate(2027, 3, 10), ""},
        {QDate(2028, 3, 6), "2@09:00"},  // a year on, the series still shows
    };
    for (const auto& c : cas)
        EXPECT_EQ(slotsEtHeures(occurrencesDuJour(c.jour)), c.attendu) << c.jour.toString().toStdString();

    // The rest of a week counts each occurrence once, the trip begun the day before too.
    EXPECT_EQ(slotsEtHeures(occurrencesDesJours(QDate(2027, 3, 8), QDate(2027, 3, 14))), "1@10:00 2@09:00 4@jour");
    EXPECT_EQ(slotsEtHeures(occurrencesDesJours(QDate(2027, 3, 6), QDate(2027, 3, 15))),
              "4@jour 1@10:00 2@09:00 2@09:00");
    EXPECT_EQ(slotsEtHeures(occurrencesDeLHeure(QDate(2027, 3, 15), 9)), "2@09:00");
    EXPECT_EQ(slotsEtHeures(occurrencesDeLHeure(QDate(2027, 3, 8), 0)), "4@jour");  // the trip heads the day

    // A changed series is read again.
    h.exceptions = {QDateTime(QDate(2027, 3, 15), QTime(9, 0))};
    poserHoraire(hebdo, h);
    EXPECT_TRUE(occurrencesDeLHeure(QDate(2027, 3, 15), 9).empty());
    tabRendezvous[hebdo].estSupprime = true;
    signalerChangement();
    EXPECT_EQ(slotsEtHeures(occurrencesDuJour(QDate(2027, 3, 22))), "");
}

} // namespace
