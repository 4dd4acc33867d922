#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// A WebDAV multistatus answer (PROPFIND, REPORT), read with its namespaces.
// Properties are named in Clark notation, "{DAV:}displayname", so two
// servers choosing different prefixes read the same.

namespace synchro {

inline const QString NS_DAV = QStringLiteral("DAV:");
inline const QString NS_CALDAV = QStringLiteral("urn:ietf:params:xml:ns:caldav");
inline const QString NS_CARDDAV = QStringLiteral("urn:ietf:params:xml:ns:carddav");
inline const QString NS_CALSERVER = QStringLiteral("http://calendarserver.org/ns/");
inline const QString NS_APPLE = QStringLiteral("http://apple.com/ns/ical/");

inline QString clark(const QString& espace, const QString& nom)
{
    return QLatin1Char('{') + espace + QLatin1Char('}') + nom;
}

// One property's value, in the few shapes DAV properties take.
struct Propriete {
    QString texte;         // the text inside (displayname, getetag, calendar-data)
    QStringList hrefs;     // the {DAV:}href inside (current-user-principal, home sets)
    QStringList elements;  // every element inside, in Clark notation (resourcetype, supported-report-set)
    QStringList noms;      // the name="" attributes inside (supported-calendar-component-set's comps)
};

struct ReponseDav {
    QString href;    // as sent, percent-encoded
    int statut = 0;  // the response's own status (sync-collection's 404 for a deleted member); 0 when absent
    QHash<QString, Propriete> proprietes;  // those found (propstat 200)
};

struct Multistatus {
    QList<ReponseDav> reponses;
    QString jetonSynchro;  // {DAV:}sync-token of a sync-collection report
};

// False with a French detail (line and reason) when the body is not a
// well-formed multistatus.
bool lireMultistatus(const QByteArray& corps, Multistatus& resultat, QString& erreur);

// "HTTP/1.1 404 Not Found" gives 404; 0 when unreadable.
int statutDeLigne(const QString& ligne);

} // namespace synchro
