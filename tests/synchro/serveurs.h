#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QUrl>

#include <memory>

// The servers the synchronisation tests talk to, each started on a loopback
// port in a temporary folder of its own and stopped by its pid when the
// object goes.

class ServeurEssai {
public:
    ~ServeurEssai();

    QUrl adresse;          // http://127.0.0.1:PORT/
    QString utilisateur;   // empty for a server without authentication
    QString motDePasse;
    QUrl agenda;           // the calendar that takes events, made at start
    QUrl carnet;           // the address book, made at start
    QString nom;           // for the test's name
    QString erreur;        // why it did not start (the test fails with it)

    bool demarre() const { return erreur.isEmpty(); }
    // Runs the phone client (python3-caldav) on this server's account;
    // returns its standard output, trimmed, or a null string on failure.
    QString telephone(const QStringList& arguments);

    QProcess processus;
    QTemporaryDir dossier;
};

// Radicale with htpasswd authentication (alice / secret): a calendar
// "Travail", a tasks-only calendar "Tâches", an address book "Contacts".
std::unique_ptr<ServeurEssai> demarrerRadicale();
// Xandikos with its default calendar and address book, no authentication.
std::unique_ptr<ServeurEssai> demarrerXandikos();
// serveur_factice.py in one of its modes; with TLS when certificat and cle are given.
std::unique_ptr<ServeurEssai> demarrerFactice(const QString& mode, const QString& certificat = {},
                                              const QString& cle = {});

// mandataire_defaillant.py in front of that server: its account, on the
// proxy's address; the write after the first ecrituresAvant fails in that
// mode ("500", "ferme"), then every request passes again.
std::unique_ptr<ServeurEssai> demarrerMandataire(const ServeurEssai& cible, int ecrituresAvant, const QString& mode);

// A free loopback port.
quint16 portLibre();
QString dossierEssais();  // tests/synchro in the sources

// A self-signed certificate for 127.0.0.1 and its key, written into dossier
// (openssl); returns its SHA-256 fingerprint, empty (and erreur set) on failure.
QByteArray creerCertificat(const QString& dossier, QString& certificat, QString& cle, QString& erreur);
