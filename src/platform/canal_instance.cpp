#include "platform/canal_instance.h"

#include "platform/instance.h"

#include <QDataStream>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QTimer>

namespace platform {

namespace {

constexpr quint32 MAGIE = 0x43525631;  // "CRV1": the format of one request
constexpr char RECU = 'k';
constexpr qint64 TAILLE_MAX = 1 << 20;  // far more than any command line

} // namespace

QString CanalInstance::chemin()
{
    return QFileInfo(VerrouInstance::chemin()).absolutePath() + QStringLiteral("/corvane.socket");
}

bool CanalInstance::ecouter()
{
    if (serveur_)
        return serveur_->isListening();
    serveur_ = new QLocalServer(this);
    serveur_->setSocketOptions(QLocalServer::UserAccessOption);
    // We hold the lock: a socket file left there belongs to a dead instance.
    QLocalServer::removeServer(chemin());
    connect(serveur_, &QLocalServer::newConnection, this, &CanalInstance::recevoir);
    return serveur_->listen(chemin());
}

void CanalInstance::recevoir()
{
    while (QLocalSocket* s = serveur_->nextPendingConnection()) {
        if (ouvertes_ >= CONNEXIONS_MAX) {
            // Closed at once: its descriptor is given back before anything else runs.
            s->abort();
            s->deleteLater();
            continue;
        }
        servir(s);
    }
}

void CanalInstance::servir(QLocalSocket* s)
{
    ++ouvertes_;
    connect(s, &QObject::destroyed, this, [this] { --ouvertes_; });
    const auto couper = [s] {
        s->abort();
        s->deleteLater();
    };
    connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
    // A second launch sends its few bytes at once; one that has not
    // finished by now never will.
    auto* delai = new QTimer(s);
    delai->setSingleShot(true);
    connect(delai, &QTimer::timeout, s, couper);
    delai->start(DELAI_CONNEXION_MS);
    auto lire = [this, s, couper] {
        // Anything but our own request is dropped before it is parsed.
        if (s->bytesAvailable() >= 4) {
            QDataStream tete(s->peek(4));
            quint32 magie = 0;
            tete >> magie;
            if (magie != MAGIE || s->bytesAvailable() > TAILLE_MAX) {
                couper();
                return;
            }
        }
        QDataStream flux(s);
        flux.startTransaction();
        quint32 magie = 0;
        QStringList arguments;
        flux >> magie >> arguments;
        if (!flux.commitTransaction())
            return;  // the rest has not arrived yet
        s->write(&RECU, 1);
        s->flush();
        s->disconnectFromServer();
        livrer(arguments);
    };
    connect(s, &QLocalSocket::readyRead, this, lire);
    if (s->bytesAvailable() > 0)
        lire();
}

void CanalInstance::fermer()
{
    if (!serveur_)
        return;
    serveur_->close();
    for (QLocalSocket* s : serveur_->findChildren<QLocalSocket*>(Qt::FindDirectChildrenOnly)) {
        s->abort();
        s->deleteLater();
    }
}

void CanalInstance::livrer(const QStringList& arguments)
{
    if (!traitement_) {
        enAttente_.append(arguments);
        return;
    }
    traitement_(arguments);
    emit argumentsRecus(arguments);
}

void CanalInstance::definirTraitement(std::function<void(const QStringList&)> traitement)
{
    traitement_ = std::move(traitement);
    const QList<QStringList> attente = std::exchange(enAttente_, {});
    for (const QStringList& a : attente)
        livrer(a);
}

bool CanalInstance::transmettre(const QStringList& arguments, int delaiMs)
{
    const QDeadlineTimer fin(delaiMs);
    while (!fin.hasExpired()) {
        QLocalSocket s;
        s.connectToServer(chemin());
        if (s.waitForConnected(qMax<qint64>(1, fin.remainingTime()))) {
            QByteArray requete;
            QDataStream flux(&requete, QIODevice::WriteOnly);
            flux << MAGIE << arguments;
            s.write(requete);
            if (s.waitForBytesWritten(qMax<qint64>(1, fin.remainingTime()))) {
                while (s.bytesAvailable() < 1 && s.waitForReadyRead(qMax<qint64>(1, fin.remainingTime()))) {}
                char reponse = 0;
                if (s.read(&reponse, 1) == 1)
                    return reponse == RECU;
            }
            // Closed without an answer: the instance was serving as many
            // connections as it takes. The list was not acted on; try again.
        }
        // The running instance may not listen yet: it is still starting.
        QThread::msleep(100);
    }
    return false;
}

CanalInstance& canalInstance()
{
    static auto* canal = new CanalInstance;
    return *canal;
}

} // namespace platform
