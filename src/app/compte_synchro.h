#pragma once

#include "synchro/compte_enregistre.h"

#include <QString>

#include <optional>

// Keeps a synchronisation account, from the command line or the window: the
// password in the desktop's keyring first (an account kept without it could
// not be used), then the account in the settings; the account it replaces
// leaves no password of its own behind. Without motDePasse the keyring
// already holds the right one. False with a French reason ending in "Rien
// n'a été enregistré." when the keyring or the settings refuse.
bool fctEnregistrerCompteSynchro(const synchro::CompteEnregistre& compte, const std::optional<QString>& motDePasse,
                                 QString& erreur);
