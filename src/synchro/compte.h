#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

// What a connection to a CalDAV/CardDAV server needs: where, who, and the
// certificates the user chose to trust for that server although no
// authority signs them (a self-hosted server's own certificate).

namespace synchro {

struct Compte {
    QUrl adresse;            // the address the user typed (https://, or http:// to a loopback address)
    QString utilisateur;
    QString motDePasse;      // held in memory only; the keyring keeps it between runs
    QList<QByteArray> certificatsApprouves;  // SHA-256 of certificates trusted for this server
    int delaiSecondes = 30;  // a request with no byte received for this long has failed
};

} // namespace synchro
