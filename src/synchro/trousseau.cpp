#include "synchro/trousseau.h"

#include <QEventLoop>
#include <QTimer>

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

// A keyring locked behind a prompt nobody answers, or a service that never
// replies, must not hold a synchronisation (nor the quit waiting for it):
// past this the call fails with a French reason. The job goes on alone and
// deletes itself if it ever ends; the next run asks again.
constexpr int LIMITE_MS = 10 * 1000;

struct Issue {
    bool fini = false;
    QString erreur;    // empty on success
    bool absent = false;  // no such entry
    QString donnees;   // a read's password
};

// Runs a keyring job, made with new, to its end or to the limit.
Issue executer(QKeychain::Job* travail)
{
    travail->setAutoDelete(true);
    // Never a plain file in place of the keyring.
    travail->setInsecureFallback(false);
    Issue issue;
    QEventLoop boucle;
    QObject::connect(travail, &QKeychain::Job::finished, &boucle, [&](QKeychain::Job* fin) {
        issue.fini = true;
        issue.absent = fin->error() == QKeychain::EntryNotFound;
        if (fin->error() != QKeychain::NoError)
            issue.erreur = raison(*fin);
        else if (auto* lu = qobject_cast<QKeychain::ReadPasswordJob*>(fin))
            issue.donnees = lu->textData();
        boucle.quit();
    });
    QTimer::singleShot(LIMITE_MS, &boucle, &QEventLoop::quit);
    travail->start();
    if (!issue.fini)
        boucle.exec();
    if (!issue.fini)
        issue.erreur = QStringLiteral("le trousseau du bureau n'a pas répondu en %1 secondes (verrouillé, attend-il "
                                      "qu'on le déverrouille ?)")
                           .arg(LIMITE_MS / 1000);
    return issue;
}

} // namespace

QString cleTrousseau(const QString& adresse, const QString& utilisateur)
{
    return QStringLiteral("synchro %1 %2").arg(utilisateur, adresse);
}

bool enregistrerMotDePasse(const QString& cle, const QString& motDePasse, QString& erreur)
{
    auto* travail = new QKeychain::WritePasswordJob(SERVICE);
    travail->setKey(cle);
    travail->setTextData(motDePasse);
    const Issue issue = executer(travail);
    erreur = issue.erreur;
    return issue.erreur.isEmpty();
}

std::optional<QString> lireMotDePasse(const QString& cle, QString& erreur)
{
    auto* travail = new QKeychain::ReadPasswordJob(SERVICE);
    travail->setKey(cle);
    const Issue issue = executer(travail);
    erreur = issue.erreur;
    if (!issue.erreur.isEmpty())
        return std::nullopt;
    return issue.donnees;
}

bool oublierMotDePasse(const QString& cle, QString& erreur)
{
    auto* travail = new QKeychain::DeletePasswordJob(SERVICE);
    travail->setKey(cle);
    const Issue issue = executer(travail);
    // An entry already gone is what was asked.
    if (issue.absent)
        return true;
    erreur = issue.erreur;
    return issue.erreur.isEmpty();
}

} // namespace synchro
