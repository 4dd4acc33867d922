#pragma once

#include <QObject>
#include <QStringList>
#include <functional>

class QLocalServer;
class QLocalSocket;

namespace platform {

// The channel between a second launch and the running instance: a local
// socket beside the instance lock. The running instance listens; a second
// launch hands over its arguments (a list of texts) and ends. The running
// instance acts on them through the handler set with definirTraitement();
// lists that arrive before a handler is set wait for it (a launch during the
// loading of the database is acted on once the window is up).
//
// A connection costs the running instance a file descriptor until it ends.
// A client that connects and never finishes its request (a hung or hostile
// program of the same user) is cut after DELAI_CONNEXION_MS, and no more
// than CONNEXIONS_MAX are served at once: the descriptors the quit save
// needs (the database, its journal) stay free whatever knocks at the door.
class CanalInstance : public QObject {
    Q_OBJECT
public:
    static QString chemin();
    static constexpr int DELAI_CONNEXION_MS = 5000;
    static constexpr int CONNEXIONS_MAX = 4;

    // By the instance that holds the lock. False when the socket cannot be made.
    bool ecouter();
    void definirTraitement(std::function<void(const QStringList&)> traitement);
    // Before the quit save: no more connections, and those open are cut.
    void fermer();
    int connexionsOuvertes() const { return ouvertes_; }

    // By a second launch: true once the running instance has received the
    // list. Waits up to delaiMs for an instance that is still starting.
    static bool transmettre(const QStringList& arguments, int delaiMs = 5000);

signals:
    // Every list received, after the handler has run.
    void argumentsRecus(const QStringList& arguments);

private:
    void recevoir();
    void servir(QLocalSocket* s);
    void livrer(const QStringList& arguments);

    QLocalServer* serveur_ = nullptr;
    std::function<void(const QStringList&)> traitement_;
    QList<QStringList> enAttente_;
    int ouvertes_ = 0;
};

CanalInstance& canalInstance();

} // namespace platform
