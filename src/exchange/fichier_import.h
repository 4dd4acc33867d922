#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>
#include <optional>

// Reads a file to import, bounded: only a regular file (a device, a pipe, a
// socket or a folder is refused at once, never waited on), and no more than
// the import's size limit counted on the bytes actually read, not on what
// the file says its size is. "annule" is looked at between blocks;
// "progression" (0 to 1000) follows the reading.
struct LectureFichier {
    QByteArray contenu;
    QString refus;  // French, the whole message; empty when read
    bool annule = false;
};

LectureFichier fctLireFichierImport(const QString& chemin, qint64 tailleMax,
                                    const std::atomic<bool>* annule = nullptr,
                                    std::atomic<int>* progression = nullptr);
