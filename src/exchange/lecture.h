#pragma once

#include "exchange/lignes.h"
#include "store/records.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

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
};

struct LectureAgenda {
    std::vector<Lu<Rendezvous>> rendezvous;
    int taches = 0;      // VTODO skipped
    int journaux = 0;    // VJOURNAL skipped
    int repetitions = 0; // appointments that come from a repeated event
    QDate repetitionsDebut, repetitionsFin;
};

std::optional<ErreurFichier> fctLireVCard(const QByteArray& contenu, LectureVCard& lecture);
// "aujourdhui" bounds the expansion of repeated events: one month back,
// twelve months ahead.
std::optional<ErreurFichier> fctLireAgenda(const QByteArray& contenu, const QDate& aujourdhui,
                                           LectureAgenda& lecture);

QString fctUidPourContact(const Contact& c);

} // namespace echange
