/*
 * Tests a recurring appointment: deleting or changing one occurrence, the ones that follow, or the
 * whole series. It also covers a save and reload through subTransfert, the text form of an
 * Horaire, and the kept expansion of occurrences against a fresh one. The fixture adds a weekly
 * series on 1 March 2027, a Monday. lundis() turns the occurrences of the Mondays 8, 15 and 22
 * March into one string that each case compares. Cases that change the series call
 * resetProgramState and add it again, so no case sees another's changes.
 */
#include "store/series.h"

#include "persistence/transfert.h"
#include "store/horaires.h"
#include "store/occurrences_agenda.h"
#include "store/state.h"
#include "support/fixture.h"

#include <functional>

namespace {

// A weekly meeting on Mondays from 1 March 2027 at 09:00, changed or cut at
// its occurrence of 15 March.
class SeriesTest : public CorvaneTest {
protected:
    void SetUp() override
    {
        CorvaneTest::SetUp();
        ajouterSerie();
    }

    void ajouterSerie()
    {
        Rendezvous rv;
        rv.Date = QStringLiteral("01/03/2027");
        rv.Heure_debut = QStringLiteral("09:00");
        rv.Heure_fin = QStringLiteral("10:00");
        rv.Titre = QStringLiteral("Réunion");
        hebdo.regle = "FREQ=WEEKLY";
        // The slot where the series is stored is kept for later calls, as is hebdo, which the
        // change calls are given back.
        slot = fctAjouterRendezvous(rv, &hebdo).slot;
    }

    // "title@hh:mm" of each occurrence on the Mondays from 8 to 22 March.
    std::string lundis() const
    {
        QStringList s;
        for (int j : {8, 15, 22}) {
            QStringList jour;
            // A changed occurrence can come from a record other than the series, so each title is
            // read from the occurrence's own slot.
            for (const Occurrence& o : occurrencesDuJour(QDate(2027, 3, j)))
                jour << tabRendezvous[o.slot].Titre + u'@' + o.debut.toString(QStringLiteral("hh:mm"));
            // A day with no occurrence shows as its number and a bare colon, as in "15:".
            s << QString::number(j) + u':' + jour.join(u',');
        }
        return s.join(u' ').toStdString();
    }

    Rendezvous valeurs(const char* date, const char* debut) const
    {
        // The copy keeps the series' other fields. Only the date, start and title change, and the
        // title Déplacée marks changed occurrences in lundis().
        Rendezvous v = tabRendezvous[slot];
        v.Date = QString::fromLatin1(date);
        v.Heure_debut = QString::fromLatin1(debut);
        v.Titre = QStringLiteral("Déplacée");
        return v;
    }

    Horaire hebdo;
    int slot = 0;
    const QDate quinze{2027, 3, 15};
};

TEST_F(SeriesTest, DeletingAsFarAsChosen)
{
    // supprime says whether the record itself ends up deleted. Cutting from the series' first day,
    // or deleting the whole series, deletes the record. Removing one occurrence, or those after a
    // later day, keeps it.
    const struct { PorteeOccurrence portee; QDate jour; const char* reste; bool supprime; } cas[] = {
        {PorteeOccurrence::Seulement, QDate(2027, 3, 15), "8:Réunion@09:00 15: 22:Réunion@09:00", false},
        {PorteeOccurrence::Suivants, QDate(2027, 3, 15), "8:Réunion@09:00 15: 22:", false},
        {PorteeOccurrence::Suivants, QDate(2027, 3, 1), "8: 15: 22:", true},  // from its first day: all of it
        {PorteeOccurrence::Serie, QDate(2027, 3, 15), "8: 15: 22:", true},
    };
    for (const auto& c : cas) {
        // Each case needs the untouched series, since the case before it cut or deleted it.
        resetProgramState();
        ajouterSerie();
        EXPECT_TRUE(fctSupprimerOccurrence(slot, c.jour, c.portee));
        EXPECT_EQ(lundis(), c.reste) << static_cast<int>(c.portee);
        EXPECT_EQ(tabRendezvous[slot].estSupprime, c.supprime);
    }
}

TEST_F(SeriesTest, ChangingAsFarAsChosen)
{
    const struct { PorteeOccurrence portee; const char *date, *debut, *reste; } cas[] = {
        // This one alone moves to 10:00; the others stay.
        {PorteeOccurrence::Seulement, "15/03/2027", "10:00", "8:Réunion@09:00 15:Déplacée@10:00 22:Réunion@09:00"},
        // From this one on, a new series at 10:00.
        {PorteeOccurrence::Suivants, "15/03/2027", "10:00", "8:Réunion@09:00 15:Déplacée@10:00 22:Déplacée@10:00"},
        // All of them, moved a day later: Mondays are free.
        {PorteeOccurrence::Serie, "16/03/2027", "09:00", "8: 15: 22:"},
    };
    for (const auto& c : cas) {
        resetProgramState();
        ajouterSerie();
        EXPECT_TRUE(fctModifierOccurrence(slot, quinze, c.portee, valeurs(c.date, c.debut), hebdo).reussi());
        EXPECT_EQ(lundis(), c.reste) << static_cast<int>(c.portee);
    }
    // After the last case, which moved the 15 March occurrence one day later for the whole series,
    // the record's first date moves by the same day, from 01/03 to 02/03. Tuesday 23 March then
    // has one occurrence.
    EXPECT_EQ(tabRendezvous[slot].Date, QStringLiteral("02/03/2027"));
    EXPECT_EQ(occurrencesDuJour(QDate(2027, 3, 23)).size(), 1u);
}

TEST_F(SeriesTest, ASeriesAndItsExceptionsSurviveASaveAndALoad)
{
    resetProgramState();
    // An empty diary is loaded from a new database before the series is added, so the save below
    // writes it there. Passing true saves and passing false loads.
    creerBase();
    subTransfert(false);
    ajouterSerie();  // the series again, in this diary
    fctSupprimerOccurrence(slot, quinze, PorteeOccurrence::Seulement);
    ASSERT_TRUE(subTransfert(true).reussi);
    resetProgramState();
    subTransfert(false);
    EXPECT_EQ(lundis(), "8:Réunion@09:00 15: 22:Réunion@09:00");
    // The same record: a change and a second save keep one row.
    const int recharge = occurrencesDuJour(QDate(2027, 3, 8)).front().slot;
    EXPECT_TRUE(fctSupprimerOccurrence(recharge, QDate(2027, 3, 22), PorteeOccurrence::Suivants));
    ASSERT_TRUE(subTransfert(true).reussi);
    resetProgramState();
    subTransfert(false);
    EXPECT_EQ(lundis(), "8:Réunion@09:00 15: 22:");
    // After the second save the table still holds one row, the same record updated, with its
    // exceptions kept.
    EXPECT_EQ(compter(QStringLiteral("rendezvous")), 1);
}

TEST(HoraireTexte, ReadsBackWhatItWrites)
{
    Horaire h;
    // Every field gets a value other than its default, so the round trip checks each one.
    h.journee = true;
    h.joursEnPlus = 2;
    h.zone = "Europe/Paris";
    h.regle = "FREQ=YEARLY;UNTIL=20300101";
    h.ajouts = {QDateTime(QDate(2027, 7, 1), QTime(0, 0))};
    h.exceptions = {QDateTime(QDate(2028, 3, 1), QTime(0, 0))};
    EXPECT_EQ(fctLireTexteHoraire(fctTexteHoraire(h)), h);
    Horaire heures;
    heures.regle = "FREQ=DAILY";
    // A timed series keeps its exception's time of day through the text.
    heures.exceptions = {QDateTime(QDate(2027, 3, 2), QTime(9, 30))};
    EXPECT_EQ(fctLireTexteHoraire(fctTexteHoraire(heures)), heures);
    EXPECT_TRUE(fctTexteHoraire(Horaire{}).isEmpty());
    // Lines it does not know, and broken dates, are passed over.
    EXPECT_EQ(fctLireTexteHoraire(QStringLiteral("X-PLUS-TARD:1\nEXDATE:demain\nRRULE:FREQ=DAILY")).regle, "FREQ=DAILY");
}

TEST_F(SeriesTest, APlainAppointmentIsChangedAndDeletedWhole)
{
    Rendezvous rv = tabRendezvous[slot];
    // The identity is cleared so the copy is added as a record of its own.
    rv.identite = Identite{};  // another record, as a panel gives it
    rv.Date = QStringLiteral("10/03/2027");
    const int seul = fctAjouterRendezvous(rv).slot;
    EXPECT_FALSE(fctRepete(seul));
    EXPECT_TRUE(fctRepete(slot));
    // For an appointment that does not repeat, changing one occurrence changes the record's own
    // date. Deleting it marks the whole record deleted.
    EXPECT_TRUE(fctModifierOccurrence(seul, QDate(2027, 3, 10), PorteeOccurrence::Seulement,
                                      valeurs("11/03/2027", "08:00"), Horaire{})
                    .reussi());
    EXPECT_EQ(tabRendezvous[seul].Date, QStringLiteral("11/03/2027"));
    EXPECT_TRUE(fctSupprimerOccurrence(seul, QDate(2027, 3, 11), PorteeOccurrence::Seulement));
    EXPECT_TRUE(tabRendezvous[seul].estSupprime);
}

// The diary keeps the series expanded for the weeks shown and, after a
// change, expands again only the records it names: after each operation it
// must give what a diary expanded afresh gives.
TEST_F(SeriesTest, AfterEachChangeTheKeptWeeksMatchAFreshExpansion)
{
    // tout() lists each occurrence from 25 February to 31 March as slot@day start. Calling it
    // makes the diary keep those weeks expanded.
    const auto tout = [] {
        QStringList s;
        for (const Occurrence& o : occurrencesDesJours(QDate(2027, 2, 25), QDate(2027, 3, 31)))
            s << QStringLiteral("%1@%2 %3").arg(o.slot).arg(o.jour.toString(Qt::ISODate), o.debut.toString());
        return s.join(u',').toStdString();
    };
    Rendezvous simple = tabRendezvous[slot];
    simple.identite = Identite{};
    simple.Date = QStringLiteral("10/03/2027");
    int autre = 0;
    Horaire quotidien;
    quotidien.regle = "FREQ=DAILY;COUNT=4";
    // The cases run in order and build on each other. autre is set by the first case and used by
    // the later ones.
    const struct { const char* quoi; std::function<void()> faire; } cas[] = {
        {"a plain one added", [&] { autre = fctAjouterRendezvous(simple).slot; }},
        {"it becomes a series", [&] { fctModifierRendezvous(autre, simple, &quotidien); }},
        {"the series moves without a new rule", [&] { fctModifierRendezvous(slot, valeurs("03/03/2027", "11:00"), &hebdo); }},
        {"one occurrence dropped", [&] { fctSupprimerOccurrence(slot, QDate(2027, 3, 17), PorteeOccurrence::Seulement); }},
        {"one occurrence changed", [&] { fctModifierOccurrence(slot, QDate(2027, 3, 24), PorteeOccurrence::Seulement, valeurs("25/03/2027", "08:00"), hebdo); }},
        {"the rule changed", [&] { quotidien.regle = "FREQ=WEEKLY;BYDAY=TU,TH"; fctModifierRendezvous(autre, simple, &quotidien); }},
        {"no longer a series", [&] { const Horaire aucun; fctModifierRendezvous(autre, simple, &aucun); }},
        {"a series deleted", [&] { fctSupprimerOccurrence(slot, QDate(2027, 3, 3), PorteeOccurrence::Serie); }},
    };
    tout();  // the weeks are kept from here
    for (const auto& c : cas) {
        c.faire();
        const std::string garde = tout();
        // Dropping the kept expansion makes the next tout() expand everything afresh, and it must
        // match what was kept after the change.
        oublierOccurrences();
        EXPECT_EQ(garde, tout()) << c.quoi;
    }
}

} // namespace
