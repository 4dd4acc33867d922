/*
 * Parses a WebDAV multistatus body with a streaming XML reader, comparing every element by its
 * Clark name. lireMultistatus checks the root, then hands each response to lireReponse, which
 * reads its href and status and passes each propstat to lirePropstat. lirePropstat reads every
 * property through lirePropriete and keeps them only when the propstat's status is 2xx. Unknown
 * elements are skipped whole, so the reader stays at the right depth.
 */
#include "synchro/multistatus.h"

#include <QXmlStreamReader>

namespace synchro {

namespace {

QString nomClark(const QXmlStreamReader& xml)
{
    return clark(xml.namespaceUri().toString(), xml.name().toString());
}

// Reads the element the reader stands on, to its end, into a property.
void lirePropriete(QXmlStreamReader& xml, Propriete& p)
{
    // Depth starts at 1 because the reader already stands on the property's start tag; the loop
    // stops once the matching end tag brings it back to 0.
    int profondeur = 1;
    int dansHref = 0;
    QString href;
    while (profondeur > 0 && !xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement: {
            ++profondeur;
            const QString nom = nomClark(xml);
            p.elements << nom;
            if (const QStringView n = xml.attributes().value(QLatin1String("name")); !n.isEmpty())
                p.noms << n.toString();
            // dansHref holds the depth of the open href, so its text goes to hrefs and not texte:
            // current-user-principal holding <href> /p/ </href> gives elements ["{DAV:}href"] and
            // hrefs ["/p/"].
            if (nom == clark(NS_DAV, QStringLiteral("href"))) {
                dansHref = profondeur;
                href.clear();
            }
            break;
        }
        case QXmlStreamReader::EndElement:
            if (dansHref == profondeur) {
                p.hrefs << href.trimmed();
                dansHref = 0;
            }
            --profondeur;
            break;
        // Text outside hrefs is gathered untrimmed, including the whitespace between child
        // elements.
        case QXmlStreamReader::Characters:
            if (dansHref)
                href += xml.text();
            else
                p.texte += xml.text();
            break;
        default:
            break;
        }
    }
}

void lirePropstat(QXmlStreamReader& xml, ReponseDav& reponse)
{
    QHash<QString, Propriete> trouvees;
    // A propstat without a status counts as 200. The status is applied only after the loop because
    // it may follow the prop. Properties of a 404 propstat are dropped, and a later 2xx propstat
    // replaces earlier values of the same key.
    int statut = 200;
    while (xml.readNextStartElement()) {
        const QString nom = nomClark(xml);
        if (nom == clark(NS_DAV, QStringLiteral("prop"))) {
            while (xml.readNextStartElement()) {
                Propriete p;
                const QString cle = nomClark(xml);
                lirePropriete(xml, p);
                trouvees.insert(cle, p);
            }
        } else if (nom == clark(NS_DAV, QStringLiteral("status"))) {
            statut = statutDeLigne(xml.readElementText(QXmlStreamReader::IncludeChildElements));
        } else {
            xml.skipCurrentElement();
        }
    }
    if (statut >= 200 && statut < 300)
        reponse.proprietes.insert(trouvees);
}

void lireReponse(QXmlStreamReader& xml, ReponseDav& reponse)
{
    while (xml.readNextStartElement()) {
        const QString nom = nomClark(xml);
        if (nom == clark(NS_DAV, QStringLiteral("href")))
            reponse.href = xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
        else if (nom == clark(NS_DAV, QStringLiteral("status")))
            reponse.statut = statutDeLigne(xml.readElementText(QXmlStreamReader::IncludeChildElements));
        else if (nom == clark(NS_DAV, QStringLiteral("propstat")))
            lirePropstat(xml, reponse);
        else
            xml.skipCurrentElement();
    }
}

} // namespace

int statutDeLigne(const QString& ligne)
{
    // Whitespace is collapsed first, so "HTTP/1.1  404 Not Found" splits into four words and the
    // second gives 404; fewer than two words, or a second word that is not a number, gives 0.
    const QStringList mots = ligne.simplified().split(QLatin1Char(' '));
    return mots.size() >= 2 ? mots[1].toInt() : 0;
}

bool lireMultistatus(const QByteArray& corps, Multistatus& resultat, QString& erreur)
{
    resultat = {};
    QXmlStreamReader xml(corps);
    // hasError tells malformed XML apart from a well-formed document with another root element.
    if (!xml.readNextStartElement() || nomClark(xml) != clark(NS_DAV, QStringLiteral("multistatus"))) {
        erreur = xml.hasError()
                     ? QStringLiteral("XML mal formé, ligne %1 : %2").arg(xml.lineNumber()).arg(xml.errorString())
                     : QStringLiteral("la réponse n'est pas un multistatus WebDAV");
        return false;
    }
    while (xml.readNextStartElement()) {
        const QString nom = nomClark(xml);
        if (nom == clark(NS_DAV, QStringLiteral("response"))) {
            ReponseDav r;
            lireReponse(xml, r);
            resultat.reponses << r;
        } else if (nom == clark(NS_DAV, QStringLiteral("sync-token"))) {
            resultat.jetonSynchro = xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
        } else {
            xml.skipCurrentElement();
        }
    }
    // Read to the end, so that a document cut short is caught and not half used.
    while (!xml.atEnd())
        xml.readNext();
    if (xml.hasError()) {
        erreur = QStringLiteral("XML mal formé, ligne %1 : %2").arg(xml.lineNumber()).arg(xml.errorString());
        return false;
    }
    return true;
}

} // namespace synchro
