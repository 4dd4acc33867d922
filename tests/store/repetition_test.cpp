/*
 * Checks how recurrence rule texts map to the simple repetition choices a panel lists, and back.
 * fctLireRegle turns a rule into a RegleSimple (a Repetition and an end date), and fctEcrireRegle
 * writes a choice as a rule. The second test reads each written rule back and expects the same
 * choice.
 */
#include "store/repetition.h"

#include <gtest/gtest.h>

namespace {

TEST(Repetition, RulesAsThePanelsShowThem)
{
    // Each UNTIL form here must read as this same day: with a time, as a date alone, or with a
    // trailing Z.
    const QDate fin(2027, 6, 30);
    const struct { const char* regle; Repetition repetition; QDate jusquau; } cas[] = {
        {"", Repetition::Jamais, {}},
        {"FREQ=DAILY", Repetition::ChaqueJour, {}},
        {"FREQ=WEEKLY;UNTIL=20270630T235959", Repetition::ChaqueSemaine, fin},
        {"freq=monthly;until=20270630", Repetition::ChaqueMois, fin},
        {"FREQ=YEARLY;INTERVAL=1;UNTIL=20270630T215959Z", Repetition::ChaqueAnnee, fin},
        // What the list cannot say is kept as it came.
        {"FREQ=WEEKLY;BYDAY=MO,WE", Repetition::Personnalisee, {}},
        {"FREQ=DAILY;INTERVAL=2", Repetition::Personnalisee, {}},
        {"FREQ=DAILY;COUNT=10", Repetition::Personnalisee, {}},
        {"FREQ=HOURLY", Repetition::Personnalisee, {}},
        {"FREQ=WEEKLY;UNTIL=demain", Repetition::Personnalisee, {}},
        {"n'importe quoi", Repetition::Personnalisee, {}},
    };
    for (const auto& c : cas)
        EXPECT_EQ(fctLireRegle(c.regle), (RegleSimple{c.repetition, c.jusquau})) << c.regle;
}

TEST(Repetition, ChoicesWriteRulesThatReadBack)
{
    const QDate fin(2027, 6, 30);
    // The journee flag picks the UNTIL form: a 235959 time for a timed appointment, the date alone
    // for a whole day. Jamais and Personnalisee write an empty rule even when given an end date.
    const struct { Repetition repetition; QDate jusquau; bool journee; const char* regle; } cas[] = {
        {Repetition::Jamais, fin, false, ""},
        {Repetition::Personnalisee, {}, false, ""},
        {Repetition::ChaqueJour, {}, false, "FREQ=DAILY"},
        {Repetition::ChaqueSemaine, fin, false, "FREQ=WEEKLY;UNTIL=20270630T235959"},
        {Repetition::ChaqueMois, fin, true, "FREQ=MONTHLY;UNTIL=20270630"},
        {Repetition::ChaqueAnnee, {}, true, "FREQ=YEARLY"},
    };
    for (const auto& c : cas) {
        const QByteArray regle = fctEcrireRegle(c.repetition, c.jusquau, c.journee);
        EXPECT_EQ(regle, QByteArray(c.regle));
        // An empty rule is not read back, since it reads as Jamais and would not match a
        // Personnalisee choice.
        if (!regle.isEmpty()) {
            EXPECT_EQ(fctLireRegle(regle), (RegleSimple{c.repetition, c.jusquau})) << c.regle;
        }
    }
    // The panel list has one text for each Repetition value, from zero up to Personnalisee's
    // value.
    EXPECT_EQ(fctTextesRepetition().size(), static_cast<int>(Repetition::Personnalisee) + 1);
}

} // namespace
