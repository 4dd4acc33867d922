#pragma once

#include <QString>

#include <optional>

// The account's password in the desktop's keyring (Secret Service), never
// in a file: without a keyring these fail with a French reason rather than
// falling back to a plain file. Each call waits for the keyring's answer
// (an event loop turns meanwhile), ten seconds at most: a keyring that
// does not answer (locked, its prompt unanswered) is a failure, not a wait.

namespace synchro {

// The keyring entry of an account: one per server address and user.
QString cleTrousseau(const QString& adresse, const QString& utilisateur);

bool enregistrerMotDePasse(const QString& cle, const QString& motDePasse, QString& erreur);
// Nothing (and erreur set) when the keyring cannot be read or holds no entry.
std::optional<QString> lireMotDePasse(const QString& cle, QString& erreur);
bool oublierMotDePasse(const QString& cle, QString& erreur);

} // namespace synchro
