#include "synchro/trousseau.h"

#include <QEventLoop>

#include <qt6keychain/keychain.h>

namespace synchro {

namespace {

const QString SERVICE = QStringLiteral("Corvane");

QString raison(const QKeychain::Job& travail)
{
    switch (travail.error()) {
    case QKeychain::EntryNotFound:
        return QStringLiteral("le trousseau ne contient pas ce mot de passe");
    case QKeychain::AccessDenied:
    case QKeychain::AccessDeniedByUser:
        return QStringLiteral("le trousseau du bureau a refusé l'accès (est-il déverrouillé ?)");
    case QKeychain::NoBackendAvailable:
        return QStringLiteral("aucun trousseau du bureau (Secret Service) n'est disponible");
    default:
        return QStringLiteral("le trousseau du bureau a répondu : %1").arg(travail.errorString());
    }
}

// Runs a keyring job to its end.
bool executer(QKeychain::Job& travail, QString& erreur)
{
    travail.setAutoDelete(false);
    // Never a plain file in place of the keyring.
    travail.setInsecureFallback(false);
    QEventLoop boucle;
    QObject::connect(&travail, &QKeychain::Job::finished, &boucle, &QEventLoop::quit);
    travail.start();
    boucle.exec();
    if (travail.error() == QKeychain::NoError)
        return true;
    erreur = raison(travail);
    return false;
}

} // namespace

QString cleTrousseau(const QString& adresse, const QString& utilisateur)
{
    return QStringLiteral("synchro %1 %2").arg(utilisateur, adresse);
}

bool enregistrerMotDePasse(const QString& cle, const QString& motDePasse, QString& erreur)
{
    QKeychain::WritePasswordJob travail(SERVICE);
    travail.setKey(cle);
    travail.setTextData(motDePasse);
    return executer(travail, erreur);
}

std::optional<QString> lireMotDePasse(const QString& cle, QString& erreur)
{
    QKeychain::ReadPasswordJob travail(SERVICE);
    travail.setKey(cle);
    if (!executer(travail, erreur))
        return std::nullopt;
    return travail.textData();
}

bool oublierMotDePasse(const QString& cle, QString& erreur)
{
    QKeychain::DeletePasswordJob travail(SERVICE);
    travail.setKey(cle);
    // An entry already gone is what was asked.
    return executer(travail, erreur) || travail.error() == QKeychain::EntryNotFound;
}

} // namespace synchro
