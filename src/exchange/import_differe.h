#pragma once

#include "exchange/echange.h"
#include "exchange/lecture.h"

#include <QDate>
#include <QString>

#include <atomic>
#include <optional>

// An import in two steps, so that the window never waits on a file: the
// reading (the file, its lines, the repeated events) touches no table and
// runs on a worker thread, cancellable; the adding goes through the core's
// operations on the tables' own thread and is quick.
struct ImportPrepare {
    QString nomFichier;
    std::optional<QString> refus;  // the file cannot be imported: why, in French, whole
    bool annule = false;           // the user or the end of the session stopped it
    bool carnet = false;           // vCard, else iCalendar
    echange::LectureVCard contacts;
    echange::LectureAgenda agenda;
};

// Any thread. "annule" is looked at between blocks and events;
// "progression" (0 to 1000) follows the reading of the file.
ImportPrepare fctPreparerImport(const QString& chemin, const QDate& aujourdhui,
                                const std::atomic<bool>* annule = nullptr,
                                std::atomic<int>* progression = nullptr);
ImportPrepare fctPreparerContenu(const QByteArray& contenu, const QString& nomFichier, const QDate& aujourdhui,
                                 const std::atomic<bool>* annule = nullptr);

// The tables' thread: adds what was read, or says why nothing was.
ResultatImport fctTerminerImport(const ImportPrepare& prepare);
