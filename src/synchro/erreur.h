#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

class QNetworkReply;

// A failed exchange with the server, with the French sentence the user
// reads. The kind lets the caller decide: a conflict is not a failure of the
// synchronisation, a certificate can be trusted, an unreachable server is
// retried later without a box.

namespace synchro {

enum class GenreErreur {
    Aucune,
    AdresseRefusee,   // not https (and not loopback), or not an address at all
    Authentification, // 401: wrong user or password
    AccesRefuse,      // 403
    Introuvable,      // 404, or no calendar/address book found
    Conflit,          // 412: the item changed on the server since we read it
    Injoignable,      // refused connection, unknown host, network down
    Certificat,       // TLS failure; empreinteCertificat is set when the server sent one
    Delai,            // no answer in time
    Serveur,          // 5xx and the other HTTP failures
    ReponseIllisible, // malformed XML or a multistatus we cannot read
};

struct Erreur {
    GenreErreur genre = GenreErreur::Aucune;
    QString message;            // French, for the user
    int statutHttp = 0;         // 0 when no HTTP answer came
    QUrl url;                   // the address the failure is about
    QByteArray empreinteCertificat;  // SHA-256 of the server's certificate (raw bytes)

    bool estErreur() const { return genre != GenreErreur::Aucune; }
};

// "AB:CD:..." as browsers show a certificate's fingerprint.
QString empreinteLisible(const QByteArray& empreinte);

Erreur erreurStatut(int statut, const QUrl& url, const QString& methode);
Erreur erreurReseau(QNetworkReply& reponse, bool delaiEcoule);
Erreur erreurXml(const QUrl& url, const QString& detail);
Erreur erreurAdresse(const QUrl& url, const QString& raison);

} // namespace synchro
