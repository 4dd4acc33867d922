#pragma once

#include "synchro/compte.h"
#include "synchro/erreur.h"

#include <QByteArray>
#include <QList>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPair>
#include <QUrl>

#include <functional>

// One HTTP exchange with the server, whatever lies between: the account's
// credentials, TLS (the system's authorities, plus the certificates the user
// trusted for this server), redirects (followed by us, so that a PROPFIND
// stays a PROPFIND and never goes from https to http), and a time limit.
// The answer always comes back through the event loop, never from inside
// envoyer(), so a caller may connect after asking.

namespace synchro {

struct Demande {
    QByteArray methode;
    QUrl url;
    QByteArray corps;
    QList<QPair<QByteArray, QByteArray>> entetes;
};

struct Reponse {
    int statut = 0;
    QByteArray corps;
    QUrl url;         // where the answer came from, after the redirects
    QByteArray etag;  // the ETag header, as sent
};

// Empty when the address may be used; else the French reason. Plain http
// is accepted only to this machine (a test server, a local tunnel): a
// password sent in the clear anywhere else is readable on the way.
QString raisonAdresseRefusee(const QUrl& url);
bool estAdresseLocale(const QUrl& url);

class Transport : public QObject {
    Q_OBJECT
public:
    explicit Transport(Compte compte, QObject* parent = nullptr);

    using Suite = std::function<void(const Reponse&, const Erreur&)>;
    // An HTTP answer of any status comes as a Reponse (the caller knows
    // which statuses it expects); an Erreur is set only when no HTTP answer
    // came (network, TLS, time limit) or the address was refused.
    void envoyer(const Demande& demande, Suite suite);

    const Compte& compte() const { return compte_; }
    // How many HTTP requests went out since the start (redirects included).
    int requetesEnvoyees() const { return requetes_; }

private:
    void envoyerVers(Demande demande, int redirections, Suite suite);

    Compte compte_;
    QNetworkAccessManager reseau_;
    int requetes_ = 0;
};

} // namespace synchro
