#pragma once

#include <QDateTime>
#include <QString>

#include <libical/ical.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <vector>

// The expansion of repeated events, bounded per file: in occurrences kept,
// in steps of the rule's iterator (the steps that yield nothing count too:
// an impossible rule such as the 30th of February every minute yields
// nothing for ever) and in time. Rules the iterator cannot walk in bounded
// time are refused before it starts.
namespace echange {

struct BudgetRepetitions {
    int occurrencesMax = 50000;
    qint64 pasMax = 3'000'000;
    std::chrono::milliseconds dureeMax{5000};
    const std::atomic<bool>* annule = nullptr;

    int occurrences = 0;
    qint64 pas = 0;
    std::chrono::steady_clock::time_point debut = std::chrono::steady_clock::now();
    QString epuise;  // why the expansion of the file stopped, in French; empty while it runs

    // One more step; false (with the reason set) when the file's budget is spent.
    bool pasSuivant();
    bool annuleDemande() const { return annule && annule->load(); }
};

// Why a rule cannot be walked, in French; nothing when it can.
std::optional<QString> fctRegleRefusee(const icalrecurrencetype& regle, const icaltimetype& debut);

// The starts the rule gives, in the event's own time form, from "debut" up
// to the wall-clock date "dernierJour" (inclusive), keeping only those on or
// after "premierJour". The event's own start is not among them.
std::vector<icaltimetype> fctDevelopperRegle(icalrecurrencetype regle, const icaltimetype& debut,
                                             const QDate& premierJour, const QDate& dernierJour,
                                             BudgetRepetitions& budget);

} // namespace echange
