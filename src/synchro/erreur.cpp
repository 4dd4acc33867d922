/*
 * Turns HTTP statuses, network failures, unreadable XML and refused addresses into Erreur values.
 * Each carries a kind, the URL, the HTTP status when one came, and a French sentence for the user.
 * The server is named by its host, with the port when the URL gives one, and addresses are shown
 * without user info. A TLS failure also carries the certificate fingerprint read from a property
 * of the reply, so the caller can offer to trust it.
 */
#include "synchro/erreur.h"

#include <QNetworkReply>

namespace synchro {

namespace {

QString serveur(const QUrl& url)
{
    return url.port() > 0 ? QStringLiteral("%1:%2").arg(url.host()).arg(url.port()) : url.host();
}

Erreur faire(GenreErreur genre, const QUrl& url, const QString& message, int statut = 0)
{
    Erreur e;
    e.genre = genre;
    e.url = url;
    e.message = message;
    e.statutHttp = statut;
    return e;
}

} // namespace

QString empreinteLisible(const QByteArray& empreinte)
{
    // toHex with a separator puts a colon between bytes. Example: bytes 0xab 0x0c give "AB:0C".
    return QString::fromLatin1(empreinte.toHex(':').toUpper());
}

Erreur erreurStatut(int statut, const QUrl& url, const QString& methode)
{
    // RemoveUserInfo keeps any user name or password held in the URL out of the message.
    const QString adresse = url.toDisplayString(QUrl::RemoveUserInfo);
    switch (statut) {
    case 401:
        return faire(GenreErreur::Authentification, url,
                     QStringLiteral("Le serveur %1 refuse l'identifiant ou le mot de passe (401).").arg(serveur(url)),
                     statut);
    case 403:
        return faire(GenreErreur::AccesRefuse, url,
                     QStringLiteral("Le serveur refuse l'accès à « %1 » (403).").arg(adresse), statut);
    case 404:
    // 410 (gone) is treated like 404; the actual status number goes into the message.
    case 410:
        return faire(GenreErreur::Introuvable, url,
                     QStringLiteral("L'adresse « %1 » n'existe pas sur le serveur (%2).").arg(adresse).arg(statut),
                     statut);
    // 412 gets its own kind, so the caller can treat a conflict apart from a failed
    // synchronisation.
    case 412:
        return faire(GenreErreur::Conflit, url,
                     QStringLiteral("« %1 » a changé sur le serveur depuis la dernière lecture : rien n'a été "
                                    "écrasé (conflit).")
                         .arg(adresse),
                     statut);
    case 500:
        return faire(GenreErreur::Serveur, url,
                     QStringLiteral("Le serveur %1 a rencontré une erreur interne (500) ; réessayez plus tard.")
                         .arg(serveur(url)),
                     statut);
    case 502:
    case 503:
    case 504:
        return faire(GenreErreur::Serveur, url,
                     QStringLiteral("Le serveur %1 est momentanément indisponible (%2) ; réessayez plus tard.")
                         .arg(serveur(url))
                         .arg(statut),
                     statut);
    case 507:
        return faire(GenreErreur::Serveur, url,
                     QStringLiteral("Le serveur %1 n'a plus de place pour enregistrer (507).").arg(serveur(url)),
                     statut);
    // Every other status, 3xx and 4xx included, becomes a server error that names the method and
    // the address.
    default:
        return faire(GenreErreur::Serveur, url,
                     QStringLiteral("Le serveur %1 a refusé la demande %2 sur « %3 » (erreur %4).")
                         .arg(serveur(url), methode, adresse)
                         .arg(statut),
                     statut);
    }
}

Erreur erreurReseau(QNetworkReply& reponse, bool delaiEcoule)
{
    const QUrl url = reponse.url();
    const QString nom = serveur(url);
    // The caller's own timeout takes precedence over whatever error code the reply holds.
    if (delaiEcoule)
        return faire(GenreErreur::Delai, url,
                     QStringLiteral("Le serveur %1 ne répond pas (délai dépassé) ; réessayez plus tard.").arg(nom));
    switch (reponse.error()) {
    case QNetworkReply::ConnectionRefusedError:
        return faire(GenreErreur::Injoignable, url,
                     QStringLiteral("Le serveur %1 est injoignable : la connexion est refusée.").arg(nom));
    case QNetworkReply::HostNotFoundError:
        return faire(GenreErreur::Injoignable, url,
                     QStringLiteral("Le serveur %1 est injoignable : ce nom est inconnu.").arg(nom));
    case QNetworkReply::RemoteHostClosedError:
        return faire(GenreErreur::Injoignable, url,
                     QStringLiteral("Le serveur %1 a fermé la connexion sans répondre.").arg(nom));
    case QNetworkReply::TimeoutError:
    // A cancelled reply is taken for a timeout as well.
    case QNetworkReply::OperationCanceledError:
        return faire(GenreErreur::Delai, url,
                     QStringLiteral("Le serveur %1 ne répond pas (délai dépassé) ; réessayez plus tard.").arg(nom));
    case QNetworkReply::SslHandshakeFailedError:
    case QNetworkReply::UnknownNetworkError: {
        // Read from dynamic properties of the reply; an unset property gives an empty fingerprint
        // and empty reasons.
        const QByteArray empreinte = reponse.property("corvaneEmpreinte").toByteArray();
        const QString raisons = reponse.property("corvaneRaisonsTls").toString();
        // An unknown network error counts as a certificate failure only when a fingerprint was
        // recorded; otherwise it falls through to the generic message after the switch.
        if (reponse.error() == QNetworkReply::UnknownNetworkError && empreinte.isEmpty())
            break;
        // Without a fingerprint the message gives Qt's error text. With one, it gives the recorded
        // reasons (Qt's text when there are none) and the readable fingerprint.
        Erreur e = faire(GenreErreur::Certificat, url,
                         empreinte.isEmpty()
                             ? QStringLiteral("La connexion sécurisée avec %1 a échoué : %2").arg(nom, reponse.errorString())
                             : QStringLiteral("Le certificat du serveur %1 n'est pas reconnu (%2). Empreinte SHA-256 "
                                              ": %3")
                                   .arg(nom, raisons.isEmpty() ? reponse.errorString() : raisons,
                                        empreinteLisible(empreinte)));
        e.empreinteCertificat = empreinte;
        return e;
    }
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError:
        return faire(GenreErreur::Injoignable, url,
                     QStringLiteral("Le serveur %1 est injoignable : le réseau ne répond pas.").arg(nom));
    default:
        break;
    }
    // Each error code not handled above ends here with Qt's own error text, including an unknown
    // network error without a fingerprint.
    return faire(GenreErreur::Injoignable, url,
                 QStringLiteral("L'échange avec le serveur %1 a échoué : %2").arg(nom, reponse.errorString()));
}

Erreur erreurXml(const QUrl& url, const QString& detail)
{
    return faire(GenreErreur::ReponseIllisible, url,
                 QStringLiteral("La réponse du serveur %1 est illisible (%2).").arg(serveur(url), detail));
}

Erreur erreurAdresse(const QUrl& url, const QString& raison)
{
    // The caller's sentence is used as is, and no HTTP status is set.
    return faire(GenreErreur::AdresseRefusee, url, raison);
}

} // namespace synchro
