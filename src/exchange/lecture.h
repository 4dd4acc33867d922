#pragma once

#include "exchange/lignes.h"
#include "store/records.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

#include <atomic>
#include <optional>
#include <vector>

// What an import file holds, read into plain records before anything is
// added: a file that cannot be read adds nothing.
namespace echange {

template <typename Record>
struct Lu {
    Record record;
    QString ignore;      // why it cannot be added; empty when it can
    QString uidContact;  // a card: its own UID; an appointment: its linked contact's, as the file names it
    QString nomContact;
    QString emailContact;
};

struct LectureVCard {
    std::vector<Lu<Contact>> contacts;
    std::vector<ErreurFichier> lignesIgnorees;  // skipped, each with its line and why
};

struct LectureAgenda {
    std::vector<Lu<Rendezvous>> rendezvous;
    int taches = 0;      // VTODO skipped
    int journaux = 0;    // VJOURNAL skipped
    int repetitions = 0; // repeated events, each kept as one appointment with its rule
    QStringList reglesRefusees;  // rules kept as their first occurrence, and why
    std::vector<ErreurFichier> lignesIgnorees;  // skipped, each with its line and why
    int annules = 0;          // STATUS:CANCELLED events and occurrences, skipped
    int evenements = 0;       // VEVENTs in the file
    QStringList zonesInconnues;   // zone names read as local time
    bool annule = false;      // the user cancelled: nothing is to be added
};

std::optional<ErreurFichier> fctLireVCard(const QByteArray& contenu, LectureVCard& lecture,
                                          const std::atomic<bool>* annule = nullptr);
// "aujourdhui" bounds the expansion of repeated events: one month back,
// twelve months ahead.
// "annule", when given, is looked at during the work: the reading then
// stops with lecture.annule set. Both readers touch no table, so they may
// run on any thread.
std::optional<ErreurFichier> fctLireAgenda(const QByteArray& contenu, const QDate& aujourdhui,
                                           LectureAgenda& lecture, const std::atomic<bool>* annule = nullptr);

QString fctUidPourContact(const Contact& c);

} // namespace echange
