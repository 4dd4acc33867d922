#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Exchanging the diary and the address book with other programs: iCalendar
// (RFC 5545) for the appointments, vCard (RFC 6350, and 3.0 for older
// phones) for the contacts. Everything here works on the tables in memory and
// needs no window.

struct ResultatExport {
    QByteArray contenu;   // the file, UTF-8 with CRLF line ends
    int nombre = 0;       // records written
    QStringList remarques;  // what the export had to fix, in French
};

// Every live appointment, one VEVENT each, in the system's time zone.
ResultatExport fctExporterAgenda();
// Every live contact, as vCard 4.0, or 3.0 when asked.
ResultatExport fctExporterContacts(bool vcard3 = false);

// "12 rendez-vous exportés dans « F »."
QString fctResumeExport(const ResultatExport& r, bool agenda, const QString& chemin);

// Identifiers that stay the same across exports of the same record.
QString fctUidContact(int slot);
QString fctUidRendezvous(int slot);

struct ResultatImport {
    bool reussi = false;  // false: the file was refused and nothing was added
    QString message;      // the summary, or why the file was refused
    int ajoutes = 0;
    int dejaPresents = 0;
    int misAJour = 0;  // found by their UID and changed as the file says
    int ignores = 0;
};

// Imports an iCalendar or vCard file, told apart by its content. A file that
// cannot be read as a whole adds nothing; otherwise every valid record is
// added through the core operations and the others are counted with why.
ResultatImport fctImporterFichier(const QString& chemin);
// The same from the file's bytes; the name only goes into the messages.
ResultatImport fctImporterContenu(const QByteArray& contenu, const QString& nomFichier);

// The largest file an import reads.
inline constexpr qint64 TAILLE_MAX_IMPORT = 100LL * 1024 * 1024;
