/*
 * Sends one request to the account's server and hands the outcome to a callback, following
 * redirects itself. An address is checked before anything goes out. The request is then built with
 * Basic credentials, a transfer time limit and manual redirects, and sent through the object's
 * network manager. Handlers attached to each reply keep their state as properties on that reply:
 * an approved certificate lets a TLS failure pass, an oversized download is aborted, and the
 * finish handler either reports an error, sends the next hop, or delivers the answer.
 */
#include "synchro/transport.h"

#include <QAuthenticator>
#include <QCryptographicHash>
#include <QHostAddress>
#include <QNetworkReply>
#include <QSslCertificate>
#include <QSslError>
#include <QTimer>

namespace synchro {

namespace {

// Hops are counted from 0. A redirect answer at count 5 fails, so at most five redirects are
// followed, which is six requests in all.
constexpr int REDIRECTIONS_MAX = 5;
// No answer of a calendar server is this large (5 000 events are a few
// megabytes); past it the server is not one, and memory is kept.
constexpr qint64 TAILLE_MAX_REPONSE = 256LL * 1024 * 1024;

// A null certificate gives an empty digest. Callers test isEmpty() so that it never matches an
// approved entry.
QByteArray empreinte(const QSslCertificate& certificat)
{
    return certificat.isNull() ? QByteArray() : certificat.digest(QCryptographicHash::Sha256);
}

} // namespace

bool estAdresseLocale(const QUrl& url)
{
    const QString hote = url.host();
    if (hote.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress adresse(hote);
    return !adresse.isNull() && adresse.isLoopback();
}

// Any scheme other than https or http, for example ftp, gets the same message as an invalid
// address. User info is removed from every message, so a password written in the address is not
// shown.
QString raisonAdresseRefusee(const QUrl& url)
{
    if (!url.isValid() || url.host().isEmpty())
        return QStringLiteral("« %1 » n'est pas une adresse de serveur (attendu : https://serveur/…).")
            .arg(url.toDisplayString(QUrl::RemoveUserInfo));
    const QString schema = url.scheme().toLower();
    if (schema == QLatin1String("https"))
        return {};
    if (schema == QLatin1String("http")) {
        if (estAdresseLocale(url))
            return {};
        return QStringLiteral("Adresse refusée : « %1 » n'est pas chiffrée (http://) ; le mot de passe y circulerait "
                              "en clair. Utilisez une adresse https://.")
            .arg(url.toDisplayString(QUrl::RemoveUserInfo));
    }
    return QStringLiteral("« %1 » n'est pas une adresse de serveur (attendu : https://serveur/…).")
        .arg(url.toDisplayString(QUrl::RemoveUserInfo));
}

Transport::Transport(Compte compte, QObject* parent) : QObject(parent), compte_(std::move(compte))
{
    // Some servers answer Basic and Digest challenges after our first try;
    // the credentials are given once per request, so a wrong password ends
    // as a 401 instead of a loop.
    connect(&reseau_, &QNetworkAccessManager::authenticationRequired, this,
            [this](QNetworkReply* reponse, QAuthenticator* authentification) {
                // The flag lives on each reply. Every redirect hop is a new reply and gets its own
                // single try.
                if (reponse->property("corvaneIdentifie").toBool())
                    return;
                reponse->setProperty("corvaneIdentifie", true);
                authentification->setUser(compte_.utilisateur);
                authentification->setPassword(compte_.motDePasse);
            });
}

void Transport::envoyer(const Demande& demande, Suite suite)
{
    envoyerVers(demande, 0, std::move(suite));
}

void Transport::envoyerVers(Demande demande, int redirections, Suite suite)
{
    if (const QString raison = raisonAdresseRefusee(demande.url); !raison.isEmpty()) {
        // A refused address sends nothing and is not counted. Its error still arrives from the
        // event loop, after envoyer() has returned.
        QTimer::singleShot(0, this, [suite, url = demande.url, raison] { suite({}, erreurAdresse(url, raison)); });
        return;
    }
    QNetworkRequest requete(demande.url);
    requete.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // For example, 30 seconds becomes 30 000 ms.
    requete.setTransferTimeout(compte_.delaiSecondes * 1000);
    requete.setHeader(QNetworkRequest::UserAgentHeader, QByteArrayLiteral("Corvane/" CORVANE_VERSION));
    // Sent at once rather than after a 401: half the requests, and the
    // address was checked to be encrypted or local.
    if (!compte_.utilisateur.isEmpty())
        requete.setRawHeader("Authorization",
                             "Basic " + (compte_.utilisateur + QLatin1Char(':') + compte_.motDePasse).toUtf8().toBase64());
    // The extra headers are set last, so one named Authorization replaces the Basic one.
    for (const auto& [nom, valeur] : demande.entetes)
        requete.setRawHeader(nom, valeur);
    ++requetes_;
    QNetworkReply* reponse = reseau_.sendCustomRequest(requete, demande.methode, demande.corps);

    // The peer certificate is taken if it can be read, otherwise the one in the first error. If
    // its digest is not approved, nothing is ignored, the reply fails, and the digest and joined
    // reasons stay on the reply.
    connect(reponse, &QNetworkReply::sslErrors, this, [this, reponse](const QList<QSslError>& erreurs) {
        QSslCertificate certificat = reponse->sslConfiguration().peerCertificate();
        if (certificat.isNull() && !erreurs.isEmpty())
            certificat = erreurs.first().certificate();
        const QByteArray e = empreinte(certificat);
        if (!e.isEmpty() && compte_.certificatsApprouves.contains(e)) {
            reponse->ignoreSslErrors();  // the user trusted this very certificate for this server
            return;
        }
        QStringList raisons;
        for (const QSslError& erreur : erreurs)
            raisons << erreur.errorString();
        reponse->setProperty("corvaneEmpreinte", e);
        reponse->setProperty("corvaneRaisonsTls", raisons.join(QStringLiteral(" ; ")));
    });

    connect(reponse, &QNetworkReply::downloadProgress, this, [reponse](qint64 recu, qint64) {
        // The flag makes the abort happen once. It lets the finish handler tell this case apart
        // from a time-limit cancel, because abort() also ends in OperationCanceledError.
        if (recu > TAILLE_MAX_REPONSE && !reponse->property("corvaneTropGrand").toBool()) {
            reponse->setProperty("corvaneTropGrand", true);
            reponse->abort();
        }
    });

    connect(reponse, &QNetworkReply::finished, this,
            [this, reponse, demande = std::move(demande), redirections, suite = std::move(suite)]() mutable {
                // deleteLater(), not delete: the reply is still emitting finished and is read
                // below.
                reponse->deleteLater();
                if (reponse->property("corvaneTropGrand").toBool()) {
                    suite({}, erreurXml(reponse->url(), QStringLiteral("réponse de plus de 256 Mo, abandonnée")));
                    return;
                }
                const QVariant statutBrut = reponse->attribute(QNetworkRequest::HttpStatusCodeAttribute);
                // A missing status means no HTTP answer came, for example because of a network,
                // TLS or time-limit failure.
                if (!statutBrut.isValid()) {
                    const bool delai = reponse->error() == QNetworkReply::OperationCanceledError
                                       || reponse->error() == QNetworkReply::TimeoutError;
                    suite({}, erreurReseau(*reponse, delai));
                    return;
                }
                Reponse r;
                r.statut = statutBrut.toInt();
                r.corps = reponse->readAll();
                r.url = reponse->url();
                r.etag = reponse->rawHeader("ETag");
                const bool redirection = r.statut == 301 || r.statut == 302 || r.statut == 303 || r.statut == 307
                                         || r.statut == 308;
                // A 3xx without Location, or a 304, is passed on as an ordinary answer.
                if (redirection && reponse->hasRawHeader("Location")) {
                    const QUrl cible = r.url.resolved(QUrl::fromEncoded(reponse->rawHeader("Location")));
                    if (redirections >= REDIRECTIONS_MAX) {
                        Erreur e = erreurStatut(r.statut, r.url, QString::fromLatin1(demande.methode));
                        e.message = QStringLiteral("Le serveur renvoie d'adresse en adresse sans fin (depuis « %1 »).")
                                        .arg(demande.url.toDisplayString(QUrl::RemoveUserInfo));
                        suite(r, e);
                        return;
                    }
                    // Never from an encrypted address to a plain one, even to this machine.
                    if (demande.url.scheme() == QLatin1String("https") && cible.scheme() != QLatin1String("https")) {
                        suite(r, erreurAdresse(cible, QStringLiteral("Le serveur renvoie vers une adresse non chiffrée "
                                                                     "(« %1 ») : refusé.")
                                                          .arg(cible.toDisplayString(QUrl::RemoveUserInfo))));
                        return;
                    }
                    demande.url = cible;
                    // Only a 303 becomes GET without a body. 301, 302, 307 and 308 keep the method
                    // and body.
                    if (r.statut == 303) {
                        demande.methode = "GET";
                        demande.corps.clear();
                    }
                    envoyerVers(std::move(demande), redirections + 1, std::move(suite));
                    return;
                }
                // Any other status, 4xx and 5xx included, arrives with an empty Erreur.
                suite(r, {});
            });
}

} // namespace synchro
