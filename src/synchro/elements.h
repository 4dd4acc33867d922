#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

// The items of a collection as the server holds them.

namespace synchro {

// An item's address and version, as a listing gives them.
struct VersionElement {
    QUrl url;
    QByteArray etag;
};

// A collection read since the last time: what is there and what went.
struct EtatCollection {
    // True when "presents" is the whole collection (a first read, a server
    // without sync-collection, an expired token): an item known before and
    // absent from it was deleted. False: a delta since the token given.
    bool complet = false;
    bool inchange = false;        // the ctag or token says nothing changed: no listing was read
    QList<VersionElement> presents;  // new or changed (all of them when complet)
    QList<QUrl> supprimes;        // deleted since the token (a delta only)
    QString jetonSynchro;         // to give at the next read
    QString ctag;
};

// An item with its content, as a multiget brings it.
struct ElementDistant {
    QUrl url;
    QByteArray etag;
    QByteArray donnees;  // one iCalendar object or one vCard, as the server holds it
};

} // namespace synchro
