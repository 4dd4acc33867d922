/*
 * Runs the WebDAV, CalDAV and CardDAV exchanges of one account over transport_. Each operation
 * that talks to the server returns a number from nouveauNumero at once, and later emits a signal
 * carrying it: its result signal, echec, or conflit for writes and deletes. Multi-step operations
 * keep their progress in a small state struct. That struct is held by shared_ptr and captured by
 * every continuation, so each answer starts the next request. multistatus sits between transport_
 * and every PROPFIND or REPORT, turning each answer into a parsed multistatus or an error.
 */
#include "synchro/client_dav.h"

#include <QSet>
#include <QTimer>

namespace synchro {

namespace {

const QByteArray ENTETE_XML = QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n");
// Namespace declarations placed on each request's root element. They bind the prefixes d, c, a and
// cs that all the bodies built below use.
const QByteArray ESPACES = QByteArrayLiteral(
    " xmlns:d=\"DAV:\" xmlns:c=\"urn:ietf:params:xml:ns:caldav\" xmlns:a=\"urn:ietf:params:xml:ns:carddav\""
    " xmlns:cs=\"http://calendarserver.org/ns/\"");

// Wraps property elements, already written with those prefixes, into a complete PROPFIND body.
QByteArray corpsPropfind(const QByteArray& proprietes)
{
    return ENTETE_XML + "<d:propfind" + ESPACES + "><d:prop>" + proprietes + "</d:prop></d:propfind>";
}

// Escapes &, <, > and quotes before text such as a sync token or an href is placed inside an XML
// body.
QByteArray echapper(const QString& texte)
{
    return texte.toHtmlEscaped().toUtf8();
}

// A collection's address ends with "/", so that its members resolve under it.
QUrl enDossier(QUrl url)
{
    if (!url.path().endsWith(QLatin1Char('/')))
        url.setPath(url.path() + QLatin1Char('/'));
    return url;
}

bool memeOrigine(const QUrl& a, const QUrl& b)
{
    return a.scheme() == b.scheme() && a.host().compare(b.host(), Qt::CaseInsensitive) == 0
           && a.port(a.scheme() == QLatin1String("https") ? 443 : 80)
                  == b.port(b.scheme() == QLatin1String("https") ? 443 : 80);
}

QUrl resoudre(const QUrl& base, const QString& href)
{
    return base.resolved(QUrl::fromEncoded(href.toUtf8()));
}

// Both sides get a trailing slash and normalised dot segments first, so /cal and /cal/ count as
// the same address.
bool memeAdresse(const QUrl& a, const QUrl& b)
{
    return enDossier(a).adjusted(QUrl::NormalizePathSegments) == enDossier(b).adjusted(QUrl::NormalizePathSegments);
}

// Returns the last non-empty path segment, decoded, for use as a fallback name. A URL whose path
// has no segment gives its host instead.
QString dernierePartie(const QUrl& url)
{
    const QStringList parties = url.path().split(QLatin1Char('/'), Qt::SkipEmptyParts);
    return parties.isEmpty() ? url.host() : QUrl::fromPercentEncoding(parties.last().toUtf8());
}

// Keys under which each parsed response stores its properties, built by clark from a namespace and
// a local name.
const QString P_PRINCIPAL = clark(NS_DAV, QStringLiteral("current-user-principal"));
const QString P_DOSSIER_AGENDAS = clark(NS_CALDAV, QStringLiteral("calendar-home-set"));
const QString P_DOSSIER_CARNETS = clark(NS_CARDDAV, QStringLiteral("addressbook-home-set"));
const QString P_TYPE = clark(NS_DAV, QStringLiteral("resourcetype"));
const QString P_NOM = clark(NS_DAV, QStringLiteral("displayname"));
const QString P_COMPOSANTS = clark(NS_CALDAV, QStringLiteral("supported-calendar-component-set"));
const QString P_CTAG = clark(NS_CALSERVER, QStringLiteral("getctag"));
const QString P_JETON = clark(NS_DAV, QStringLiteral("sync-token"));
const QString P_RAPPORTS = clark(NS_DAV, QStringLiteral("supported-report-set"));
const QString P_ETAG = clark(NS_DAV, QStringLiteral("getetag"));
const QString P_DONNEES_AGENDA = clark(NS_CALDAV, QStringLiteral("calendar-data"));
const QString P_DONNEES_CARTE = clark(NS_CARDDAV, QStringLiteral("address-data"));

// Number of hrefs sent in one multiget REPORT; recupererLot sends any remainder in further
// requests.
constexpr int LOT_MULTIGET = 100;

} // namespace

// --- the state of each running operation ---

struct ClientDav::Decouvrir {
    quint64 numero = 0;
    QList<QUrl> candidats;  // where the principal may be named, in order
    Decouverte resultat;
    // Home addresses still to be listed with a depth-1 PROPFIND, taken from the front one request
    // at a time.
    QList<QUrl> dossiersALister;
    // Collection addresses already recorded, so a collection reached through two homes is only
    // added once.
    QSet<QUrl> collectionsVues;
};

struct ClientDav::Lire {
    quint64 numero = 0;
    Collection collection;
    // The token sent with the next sync-collection REPORT. It advances to each page's token and is
    // cleared when the server refuses it.
    QString jeton;
    QString ctag;
    EtatCollection resultat;
    int tours = 0;  // sync-collection pages when the server truncates
};

struct ClientDav::Recuperer {
    quint64 numero = 0;
    Collection collection;
    // Addresses not yet requested; each batch removes up to LOT_MULTIGET of them from the front.
    QList<QUrl> restants;
    QList<ElementDistant> resultat;
};

ClientDav::ClientDav(Compte compte, QObject* parent) : QObject(parent), transport_(std::move(compte))
{
}

QUrl ClientDav::adresseNouvelElement(const Collection& collection, const QString& uid, bool carte)
{
    // The UID is the name where it is a safe one; otherwise its encoded form.
    QString nom = uid;
    static const QString sur = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_.@");
    // An empty UID, or one over 120 characters, is never used as the name.
    bool simple = !nom.isEmpty() && nom.size() <= 120;
    for (const QChar c : nom)
        simple = simple && sur.contains(c);
    // Hex of the UTF-8 bytes, cut to 120 characters: 'a b' gives 612062, so the item becomes
    // 612062.ics or 612062.vcf.
    if (!simple)
        nom = QString::fromLatin1(uid.toUtf8().toHex()).left(120);
    QUrl url = enDossier(collection.url);
    url.setPath(url.path() + nom + (carte ? QStringLiteral(".vcf") : QStringLiteral(".ics")));
    return url;
}

// Sends a request expected to answer 207. suite receives either the parsed multistatus with an
// empty error, or an empty multistatus with an error: the transport's own, one built from any
// other status, or an XML error when the body cannot be parsed. The raw response is passed in
// every case.
void ClientDav::multistatus(Demande demande,
                            std::function<void(const Multistatus&, const Reponse&, const Erreur&)> suite)
{
    // Kept as text for the status error, which is built only once the answer has come.
    const QString methode = QString::fromLatin1(demande.methode);
    transport_.envoyer(demande, [suite, methode](const Reponse& r, const Erreur& e) {
        if (e.estErreur()) {
            suite({}, r, e);
            return;
        }
        if (r.statut != 207) {
            suite({}, r, erreurStatut(r.statut, r.url, methode));
            return;
        }
        Multistatus m;
        QString detail;
        if (!lireMultistatus(r.corps, m, detail)) {
            suite({}, r, erreurXml(r.url, detail));
            return;
        }
        suite(m, r, {});
    });
}

void ClientDav::propfind(const QUrl& url, int profondeur, const QByteArray& corps,
                         std::function<void(const Multistatus&, const Reponse&, const Erreur&)> suite)
{
    // Depth 0 asks about the URL itself; depth 1 asks about it and its direct members.
    multistatus({"PROPFIND", url, corps,
                 {{"Depth", QByteArray::number(profondeur)}, {"Content-Type", "application/xml; charset=utf-8"}}},
                std::move(suite));
}

void ClientDav::report(const QUrl& url, int profondeur, const QByteArray& corps,
                       std::function<void(const Multistatus&, const Reponse&, const Erreur&)> suite)
{
    multistatus({"REPORT", url, corps,
                 {{"Depth", QByteArray::number(profondeur)}, {"Content-Type", "application/xml; charset=utf-8"}}},
                std::move(suite));
}

// --- discovery ---

quint64 ClientDav::decouvrir()
{
    // The state lives in a shared_ptr captured by each continuation. It therefore outlives this
    // call and is freed after the last continuation is done.
    auto etat = std::make_shared<Decouvrir>();
    etat->numero = nouveauNumero();
    const QUrl adresse = transport_.compte().adresse;
    // A refused address fails without sending any request. The failure is emitted on a zero timer,
    // so the caller already holds the number when the signal arrives.
    if (const QString raison = raisonAdresseRefusee(adresse); !raison.isEmpty()) {
        QTimer::singleShot(0, this, [this, n = etat->numero, adresse, raison] {
            emit echec(n, erreurAdresse(adresse, raison));
        });
        return etat->numero;
    }
    QUrl origine = adresse.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment);
    if (adresse.path().size() > 1)
        etat->candidats << adresse;
    for (const char* chemin : {"/.well-known/caldav", "/.well-known/carddav", "/"}) {
        QUrl u = origine;
        u.setPath(QString::fromLatin1(chemin));
        etat->candidats << u;
    }
    chercherPrincipal(etat);
    return etat->numero;
}

// Tries the candidates one at a time with a depth-0 PROPFIND for current-user-principal. It moves
// on when an answer names no principal, or fails as not found, refused, server kind or unreadable.
// Any other failure ends discovery at once.
void ClientDav::chercherPrincipal(std::shared_ptr<Decouvrir> etat)
{
    if (etat->candidats.isEmpty()) {
        // A server without current-user-principal: the address given may be
        // the home of the collections itself.
        const QUrl adresse = enDossier(transport_.compte().adresse);
        etat->resultat.dossiersAgendas = {adresse};
        etat->resultat.dossiersCarnets = {adresse};
        // This address then serves as both home sets and as the only home to list.
        etat->dossiersALister = {adresse};
        listerDossier(etat);
        return;
    }
    const QUrl candidat = etat->candidats.takeFirst();
    propfind(candidat, 0, corpsPropfind("<d:current-user-principal/>"),
             [this, etat](const Multistatus& m, const Reponse& r, const Erreur& e) {
                 if (e.estErreur() && e.genre != GenreErreur::Introuvable && e.genre != GenreErreur::AccesRefuse
                     && e.genre != GenreErreur::Serveur && e.genre != GenreErreur::ReponseIllisible) {
                     emit echec(etat->numero, e);  // wrong password, unreachable, certificate: no point going on
                     return;
                 }
                 // A server-kind error with status 500 or more also ends discovery; lower statuses
                 // of that kind fall through to the next candidate.
                 if (e.genre == GenreErreur::Serveur && e.statutHttp >= 500) {
                     emit echec(etat->numero, e);
                     return;
                 }
                 for (const ReponseDav& reponse : m.reponses) {
                     const Propriete p = reponse.proprietes.value(P_PRINCIPAL);
                     if (!p.hrefs.isEmpty()) {
                         // The first response naming a principal wins, and it is resolved against
                         // the URL that answered rather than the candidate.
                         etat->resultat.principal = resoudre(r.url, p.hrefs.first());
                         lireDossiers(etat);
                         return;
                     }
                 }
                 chercherPrincipal(etat);
             });
}

// Asks the principal for its calendar and address-book home sets, and makes each href a folder
// address. The union, without duplicates and calendar homes first, is then queued for listing.
void ClientDav::lireDossiers(std::shared_ptr<Decouvrir> etat)
{
    propfind(etat->resultat.principal, 0, corpsPropfind("<c:calendar-home-set/><a:addressbook-home-set/>"),
             [this, etat](const Multistatus& m, const Reponse& r, const Erreur& e) {
                 if (e.estErreur()) {
                     emit echec(etat->numero, e);
                     return;
                 }
                 for (const ReponseDav& reponse : m.reponses) {
                     for (const QString& href : reponse.proprietes.value(P_DOSSIER_AGENDAS).hrefs)
                         etat->resultat.dossiersAgendas << enDossier(resoudre(r.url, href));
                     for (const QString& href : reponse.proprietes.value(P_DOSSIER_CARNETS).hrefs)
                         etat->resultat.dossiersCarnets << enDossier(resoudre(r.url, href));
                 }
                 for (const QUrl& u : etat->resultat.dossiersAgendas + etat->resultat.dossiersCarnets)
                     if (!etat->dossiersALister.contains(u))
                         etat->dossiersALister << u;
                 // A principal naming neither home set fails here with a 404-shaped error and its
                 // own message; there is no fallback to the given address.
                 if (etat->dossiersALister.isEmpty()) {
                     Erreur erreur = erreurStatut(404, etat->resultat.principal, QStringLiteral("PROPFIND"));
                     erreur.message = QStringLiteral("Le compte « %1 » n'annonce ni agenda ni carnet d'adresses.")
                                          .arg(etat->resultat.principal.toDisplayString(QUrl::RemoveUserInfo));
                     emit echec(etat->numero, erreur);
                     return;
                 }
                 listerDossier(etat);
             });
}

// Lists the queued homes one by one at depth 1. When the queue is empty, it succeeds with the
// collections found, or fails when there are none. A failure on any single home ends the whole
// discovery.
void ClientDav::listerDossier(std::shared_ptr<Decouvrir> etat)
{
    if (etat->dossiersALister.isEmpty()) {
        if (etat->resultat.agendas.isEmpty() && etat->resultat.carnets.isEmpty()) {
            Erreur erreur = erreurStatut(404, transport_.compte().adresse, QStringLiteral("PROPFIND"));
            erreur.message = QStringLiteral("Aucun agenda ni carnet d'adresses trouvé à « %1 » : vérifiez l'adresse.")
                                 .arg(transport_.compte().adresse.toDisplayString(QUrl::RemoveUserInfo));
            emit echec(etat->numero, erreur);
            return;
        }
        emit decouverteTerminee(etat->numero, etat->resultat);
        return;
    }
    const QUrl dossier = etat->dossiersALister.takeFirst();
    propfind(dossier, 1,
             corpsPropfind("<d:resourcetype/><d:displayname/><c:supported-calendar-component-set/><cs:getctag/>"
                      "<d:sync-token/><d:supported-report-set/>"),
             [this, etat](const Multistatus& m, const Reponse& r, const Erreur& e) {
                 if (e.estErreur()) {
                     emit echec(etat->numero, e);
                     return;
                 }
                 for (const ReponseDav& reponse : m.reponses) {
                     // A member counts only if its resourcetype names calendar or addressbook. A
                     // member naming both is stored among the calendars only.
                     const QStringList types = reponse.proprietes.value(P_TYPE).elements;
                     Collection c;
                     c.url = enDossier(resoudre(r.url, reponse.href));
                     c.agenda = types.contains(clark(NS_CALDAV, QStringLiteral("calendar")));
                     c.carnet = types.contains(clark(NS_CARDDAV, QStringLiteral("addressbook")));
                     if ((!c.agenda && !c.carnet) || etat->collectionsVues.contains(c.url))
                         continue;
                     etat->collectionsVues.insert(c.url);
                     c.nom = reponse.proprietes.value(P_NOM).texte.trimmed();
                     // Without a display name, the last segment of the path names the collection.
                     if (c.nom.isEmpty())
                         c.nom = dernierePartie(c.url);
                     // A calendar that names no components takes them all.
                     const QStringList composants = reponse.proprietes.value(P_COMPOSANTS).noms;
                     c.evenements = c.agenda
                                    && (composants.isEmpty() || composants.contains(QStringLiteral("VEVENT"),
                                                                                    Qt::CaseInsensitive));
                     // Whether sync-collection appears in supported-report-set decides whether
                     // lireCollection uses the REPORT or the ETag listing.
                     c.synchroCollection = reponse.proprietes.value(P_RAPPORTS).elements.contains(
                         clark(NS_DAV, QStringLiteral("sync-collection")));
                     c.ctag = reponse.proprietes.value(P_CTAG).texte.trimmed();
                     c.jetonSynchro = reponse.proprietes.value(P_JETON).texte.trimmed();
                     (c.agenda ? etat->resultat.agendas : etat->resultat.carnets) << c;
                 }
                 listerDossier(etat);
             });
}

// --- reading a collection ---

quint64 ClientDav::lireCollection(const Collection& collection, const QString& jetonConnu, const QString& ctagConnu)
{
    auto etat = std::make_shared<Lire>();
    etat->numero = nouveauNumero();
    etat->collection = collection;
    // The trailing slash is added so that memeAdresse and the resolved member hrefs compare
    // against the same form of the URL.
    etat->collection.url = enDossier(collection.url);
    etat->jeton = jetonConnu;
    etat->ctag = ctagConnu;
    if (collection.synchroCollection)
        lireParSynchro(etat);
    else
        lireParEtags(etat);
    return etat->numero;
}

// Sends a sync-collection REPORT with the known token (empty for a full read) and collects present
// items with their ETags and removed items. The same state is reused across pages, and across a
// restart with an empty token.
void ClientDav::lireParSynchro(std::shared_ptr<Lire> etat)
{
    const QByteArray corps = ENTETE_XML + "<d:sync-collection" + ESPACES + "><d:sync-token>" + echapper(etat->jeton)
                             + "</d:sync-token><d:sync-level>1</d:sync-level><d:prop><d:getetag/></d:prop>"
                               "</d:sync-collection>";
    report(etat->collection.url, 0, corps, [this, etat](const Multistatus& m, const Reponse& r, const Erreur& e) {
        if (e.estErreur()) {
            // A 403, 409 or 400 while a token is in hand is taken as the token being refused. What
            // was gathered so far is dropped, and the read restarts from an empty token, which
            // makes it a full read.
            const bool jetonRefuse = !etat->jeton.isEmpty()
                                     && (e.statutHttp == 403 || e.statutHttp == 409 || e.statutHttp == 400);
            if (jetonRefuse) {
                // The server forgot our token: read everything again.
                etat->jeton.clear();
                etat->resultat = {};
                lireParSynchro(etat);
                return;
            }
            // Only on the very first request of a full read: once a page has come back, or after a
            // restart, a refusal is reported as a failure.
            if (etat->jeton.isEmpty() && etat->tours == 0
                && (e.statutHttp == 403 || e.statutHttp == 400 || e.statutHttp == 405 || e.statutHttp == 501)) {
                lireParEtags(etat);  // announced but not served: the listing does it
                return;
            }
            emit echec(etat->numero, e);
            return;
        }
        // A read begun with no token lists every item. The flag survives the following pages
        // because resultat is kept between them.
        if (etat->jeton.isEmpty() && etat->tours == 0)
            etat->resultat.complet = true;
        bool tronque = false;
        for (const ReponseDav& reponse : m.reponses) {
            const QUrl url = resoudre(r.url, reponse.href);
            // The collection's own response describes no item. A 507 on it means the server cut
            // the list short and more pages follow.
            if (memeAdresse(url, etat->collection.url)) {
                tronque = tronque || reponse.statut == 507;
                continue;
            }
            if (!memeOrigine(url, etat->collection.url))
                continue;  // an item elsewhere would be written to with our password
            // A 404 in a sync report marks a member removed since the token was issued.
            if (reponse.statut == 404) {
                etat->resultat.supprimes << url;
                continue;
            }
            const Propriete etag = reponse.proprietes.value(P_ETAG);
            // Members whose response carries no getetag are left out.
            if (reponse.proprietes.contains(P_ETAG))
                etat->resultat.presents << VersionElement{url, etag.texte.trimmed().toUtf8()};
        }
        etat->resultat.jetonSynchro = m.jetonSynchro;
        // Another page is requested only when the list was cut, the server gave a token different
        // from the one just sent, and fewer than 1000 pages have been read. The page count bounds
        // a server that keeps answering 507.
        if (tronque && !m.jetonSynchro.isEmpty() && m.jetonSynchro != etat->jeton && ++etat->tours < 1000) {
            etat->jeton = m.jetonSynchro;
            lireParSynchro(etat);
            return;
        }
        // Only an incremental read that reported nothing is unchanged; a full read never is, even
        // when empty.
        etat->resultat.inchange = !etat->resultat.complet && etat->resultat.presents.isEmpty()
                                  && etat->resultat.supprimes.isEmpty();
        // This path reads no ctag, so the one the collection carried in is passed on.
        etat->resultat.ctag = etat->collection.ctag;
        emit collectionLue(etat->numero, etat->resultat);
    });
}

// First a depth-0 PROPFIND for getctag; a non-empty ctag equal to the one passed in reports the
// collection unchanged, keeping the caller's token. Otherwise a depth-1 PROPFIND lists every
// member with its ETag, and that result is complete.
void ClientDav::lireParEtags(std::shared_ptr<Lire> etat)
{
    propfind(etat->collection.url, 0, corpsPropfind("<cs:getctag/><d:sync-token/>"),
             [this, etat](const Multistatus& m, const Reponse&, const Erreur& e) {
                 if (e.estErreur()) {
                     emit echec(etat->numero, e);
                     return;
                 }
                 QString ctag;
                 // When several responses carry a ctag, the last one is kept.
                 for (const ReponseDav& reponse : m.reponses)
                     if (reponse.proprietes.contains(P_CTAG))
                         ctag = reponse.proprietes.value(P_CTAG).texte.trimmed();
                 if (!ctag.isEmpty() && ctag == etat->ctag) {
                     EtatCollection inchange;
                     inchange.inchange = true;
                     inchange.ctag = ctag;
                     inchange.jetonSynchro = etat->jeton;
                     emit collectionLue(etat->numero, inchange);
                     return;
                 }
                 propfind(etat->collection.url, 1, corpsPropfind("<d:resourcetype/><d:getetag/>"),
                          [this, etat, ctag](const Multistatus& liste, const Reponse& r, const Erreur& erreur) {
                              if (erreur.estErreur()) {
                                  emit echec(etat->numero, erreur);
                                  return;
                              }
                              EtatCollection resultat;
                              resultat.complet = true;
                              resultat.ctag = ctag;
                              for (const ReponseDav& reponse : liste.reponses) {
                                  const QUrl url = resoudre(r.url, reponse.href);
                                  // Skipped: the collection itself, anything on another origin,
                                  // and subcollections. A member without getetag is still kept,
                                  // with an empty ETag.
                                  if (memeAdresse(url, etat->collection.url) || !memeOrigine(url, etat->collection.url)
                                      || reponse.proprietes.value(P_TYPE).elements.contains(
                                          clark(NS_DAV, QStringLiteral("collection"))))
                                      continue;
                                  resultat.presents << VersionElement{
                                      url, reponse.proprietes.value(P_ETAG).texte.trimmed().toUtf8()};
                              }
                              emit collectionLue(etat->numero, resultat);
                          });
             });
}

// --- fetching items ---

quint64 ClientDav::recuperer(const Collection& collection, const QList<QUrl>& elements)
{
    auto etat = std::make_shared<Recuperer>();
    etat->numero = nouveauNumero();
    etat->collection = collection;
    etat->collection.url = enDossier(collection.url);
    etat->restants = elements;
    recupererLot(etat);
    return etat->numero;
}

// Sends the next batch of at most LOT_MULTIGET hrefs as a calendar or address-book multiget,
// chosen by the collection's kind, and appends each returned item. It then calls itself until
// nothing remains. The first failing batch ends the whole fetch with only that failure.
void ClientDav::recupererLot(std::shared_ptr<Recuperer> etat)
{
    if (etat->restants.isEmpty()) {
        // Also reached at once for an empty list. The zero timer keeps the signal after recuperer
        // has returned the number.
        QTimer::singleShot(0, this, [this, etat] { emit elementsRecuperes(etat->numero, etat->resultat); });
        return;
    }
    const bool carnet = etat->collection.carnet;
    QByteArray corps = ENTETE_XML + (carnet ? "<a:addressbook-multiget" : "<c:calendar-multiget") + ESPACES
                       + "><d:prop><d:getetag/>" + (carnet ? "<a:address-data/>" : "<c:calendar-data/>")
                       + "</d:prop>";
    const int n = std::min<int>(LOT_MULTIGET, etat->restants.size());
    for (int i = 0; i < n; ++i)
        corps += "<d:href>" + echapper(etat->restants[i].path(QUrl::FullyEncoded)) + "</d:href>";
    // Removed before the request, so the next call starts at the following batch: 250 items go as
    // batches of 100, 100 and 50.
    etat->restants.remove(0, n);
    corps += carnet ? "</a:addressbook-multiget>" : "</c:calendar-multiget>";
    report(etat->collection.url, 1, corps, [this, etat, carnet](const Multistatus& m, const Reponse& r, const Erreur& e) {
        if (e.estErreur()) {
            emit echec(etat->numero, e);
            return;
        }
        // Returned items are recognised by the data property of the collection's kind; a missing
        // ETag becomes an empty one.
        const QString donnees = carnet ? P_DONNEES_CARTE : P_DONNEES_AGENDA;
        for (const ReponseDav& reponse : m.reponses) {
            if (!reponse.proprietes.contains(donnees))
                continue;  // gone meanwhile (404): the next read says so
            etat->resultat << ElementDistant{resoudre(r.url, reponse.href),
                                             reponse.proprietes.value(P_ETAG).texte.trimmed().toUtf8(),
                                             reponse.proprietes.value(donnees).texte.toUtf8()};
        }
        recupererLot(etat);
    });
}

// --- writing ---

quint64 ClientDav::ecrire(const QUrl& element, const QByteArray& donnees, bool carte, const QByteArray& etagConnu)
{
    const quint64 numero = nouveauNumero();
    Demande d{"PUT", element, donnees,
              {{"Content-Type", carte ? "text/vcard; charset=utf-8" : "text/calendar; charset=utf-8"}}};
    // Never over something we have not read: a new item only where nothing
    // is, a change only of the version we hold.
    if (etagConnu.isEmpty())
        d.entetes << qMakePair(QByteArray("If-None-Match"), QByteArray("*"));
    else
        d.entetes << qMakePair(QByteArray("If-Match"), etagConnu);
    // A 412 means the condition failed: something already exists where a new item was meant, or
    // the item changed since etagConnu. It is reported as conflit with the element, not as a
    // failure.
    transport_.envoyer(d, [this, numero, element](const Reponse& r, const Erreur& e) {
        if (e.estErreur()) {
            emit echec(numero, e);
        } else if (r.statut == 412) {
            emit conflit(numero, element);
        } else if (r.statut == 200 || r.statut == 201 || r.statut == 204) {
            // A weak ETag cannot be used in If-Match: read the item again.
            emit elementEcrit(numero, element, r.etag.startsWith("W/") ? QByteArray() : r.etag);
        } else {
            emit echec(numero, erreurStatut(r.statut, r.url, QStringLiteral("PUT")));
        }
    });
    return numero;
}

quint64 ClientDav::supprimer(const QUrl& element, const QByteArray& etagConnu)
{
    const quint64 numero = nouveauNumero();
    // Without a known ETag the delete is unconditional; with one, an item changed since then gives
    // 412 and a conflict.
    Demande d{"DELETE", element, {}, {}};
    if (!etagConnu.isEmpty())
        d.entetes << qMakePair(QByteArray("If-Match"), etagConnu);
    transport_.envoyer(d, [this, numero, element](const Reponse& r, const Erreur& e) {
        if (e.estErreur())
            emit echec(numero, e);
        else if (r.statut == 412)
            emit conflit(numero, element);
        else if (r.statut == 200 || r.statut == 202 || r.statut == 204 || r.statut == 404 || r.statut == 410)
            emit elementSupprime(numero, element);  // gone already: what we wanted
        else
            emit echec(numero, erreurStatut(r.statut, r.url, QStringLiteral("DELETE")));
    });
    return numero;
}

} // namespace synchro
