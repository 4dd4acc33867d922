#pragma once

#include <QList>
#include <QString>
#include <QUrl>

// What the discovery finds on an account: its calendars and address books.

namespace synchro {

struct Collection {
    QUrl url;                     // absolute, ends with "/"
    QString nom;                  // the display name, or the last part of the address when it has none
    bool agenda = false;          // a CalDAV calendar
    bool carnet = false;          // a CardDAV address book
    bool evenements = false;      // a calendar that takes events (not only tasks)
    bool synchroCollection = false;  // offers the sync-collection report (RFC 6578)
    QString ctag;                 // the collection's change tag, when the server keeps one
    QString jetonSynchro;         // its current sync-token, when offered
};

struct Decouverte {
    QUrl principal;
    QList<QUrl> dossiersAgendas;  // calendar-home-set
    QList<QUrl> dossiersCarnets;  // addressbook-home-set
    QList<Collection> agendas;
    QList<Collection> carnets;
};

} // namespace synchro
