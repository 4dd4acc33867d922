// Reading WebDAV multistatus answers as servers write them: any prefix,
// default namespaces, statuses per response, cut documents.
#include "synchro/multistatus.h"

#include <gtest/gtest.h>

using namespace synchro;

// One answer mixes the default DAV: namespace with the C and X prefixes, and every lookup goes
// through clark(namespace, local name), so the prefix the server picked never matters. A property
// listed only under a 404 propstat must be missing from proprietes, and a response carrying a bare
// status keeps that status as a number.
TEST(MultistatusTest, PropertiesAreFoundWhateverPrefixTheServerChose)
{
    const QByteArray corps = R"(<?xml version="1.0"?>
<multistatus xmlns="DAV:" xmlns:C="urn:ietf:params:xml:ns:caldav" xmlns:X="http://calendarserver.org/ns/">
 <response><href>/alice/travail/</href>
  <propstat><prop>
   <resourcetype><collection/><C:calendar/></resourcetype>
   <displayname>Travail &amp; réunions</displayname>
   <C:supported-calendar-component-set><C:comp name="VEVENT"/><C:comp name="VTODO"/></C:supported-calendar-component-set>
   <X:getctag>"42"</X:getctag>
  </prop><status>HTTP/1.1 200 OK</status></propstat>
  <propstat><prop><sync-token/></prop><status>HTTP/1.1 404 Not Found</status></propstat>
 </response>
 <response><href>/alice/travail/a%20b.ics</href><status>HTTP/1.1 404 Not Found</status></response>
 <sync-token>http://radicale.org/ns/sync/abc</sync-token>
</multistatus>)";
    Multistatus m;
    QString erreur;
    ASSERT_TRUE(lireMultistatus(corps, m, erreur)) << erreur.toStdString();
    ASSERT_EQ(m.reponses.size(), 2);
    const ReponseDav& r = m.reponses[0];
    EXPECT_EQ(r.href, QStringLiteral("/alice/travail/"));
    // Child elements of resourcetype are kept by their clark names in elements, so a calendar is
    // recognised by the CalDAV calendar element whatever its prefix.
    EXPECT_TRUE(r.proprietes.value(clark(NS_DAV, "resourcetype")).elements.contains(clark(NS_CALDAV, "calendar")));
    // The &amp; entity must come back decoded, and the accented text must survive the UTF-8
    // reading.
    EXPECT_EQ(r.proprietes.value(clark(NS_DAV, "displayname")).texte, QStringLiteral("Travail & réunions"));
    // The name attributes of the comp children are gathered into noms in document order.
    EXPECT_EQ(r.proprietes.value(clark(NS_CALDAV, "supported-calendar-component-set")).noms,
              (QStringList{"VEVENT", "VTODO"}));
    // The quotes around the ctag are part of its text and are kept as sent.
    EXPECT_EQ(r.proprietes.value(clark(NS_CALSERVER, "getctag")).texte, QStringLiteral("\"42\""));
    EXPECT_FALSE(r.proprietes.contains(clark(NS_DAV, "sync-token"))) << "a property the server did not find is absent";
    EXPECT_EQ(m.reponses[1].statut, 404);
    // The sync-token sits directly under multistatus, outside any response, and lands in
    // jetonSynchro rather than in a response.
    EXPECT_EQ(m.jetonSynchro, QStringLiteral("http://radicale.org/ns/sync/abc"));
}

// Every href inside a property is gathered into hrefs, trimmed of surrounding spaces, so " /alice/
// " comes back as "/alice/".
TEST(MultistatusTest, HrefsInsideAPropertyAreCollected)
{
    const QByteArray corps =
        "<d:multistatus xmlns:d='DAV:' xmlns:c='urn:ietf:params:xml:ns:caldav'><d:response><d:href>/</d:href>"
        "<d:propstat><d:prop><c:calendar-home-set><d:href> /alice/ </d:href><d:href>/partage/</d:href>"
        "</c:calendar-home-set></d:prop><d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response></d:multistatus>";
    Multistatus m;
    QString erreur;
    ASSERT_TRUE(lireMultistatus(corps, m, erreur));
    // value(0) gives a default response when none was read, so a missing response fails the
    // comparison instead of crashing the test.
    EXPECT_EQ(m.reponses.value(0).proprietes.value(clark(NS_CALDAV, "calendar-home-set")).hrefs,
              (QStringList{"/alice/", "/partage/"}));
}

// Each body must be refused with a non-empty message: nothing at all, an HTML page, a document cut
// off, a multistatus outside the DAV: namespace, a response with no href that is never closed, and
// bytes that are not XML.
TEST(MultistatusTest, DocumentsThatAreNotAWholeMultistatusAreRefused)
{
    const char* cas[] = {
        "",
        "<html><body>Erreur</body></html>",
        "<d:multistatus xmlns:d='DAV:'><d:response><d:href>/a</d:href>",
        "<multistatus><response/></multistatus>",  // no DAV: namespace
        "<d:multistatus xmlns:d='DAV:'><d:response></d:multistatus>",
        "\xff\xfe<garbage",
    };
    for (const char* c : cas) {
        SCOPED_TRACE(c);
        Multistatus m;
        QString erreur;
        EXPECT_FALSE(lireMultistatus(QByteArray(c), m, erreur));
        EXPECT_FALSE(erreur.isEmpty());
    }
}
