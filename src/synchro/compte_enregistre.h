#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

// The synchronisation account as the settings file keeps it (section
// [Synchronisation]): the server, the user, the calendar and address book
// chosen, the certificates trusted. Never the password: the keyring has it.

namespace synchro {

struct CompteEnregistre {
    QUrl adresse;
    QString utilisateur;
    QUrl agenda;        // empty: no calendar is synchronised
    QString nomAgenda;
    QUrl carnet;        // empty: no address book is synchronised
    QString nomCarnet;
    QList<QByteArray> certificatsApprouves;
};

// False with a French reason when the settings file cannot be written.
bool enregistrerCompte(const CompteEnregistre& compte, QString& erreur);
std::optional<CompteEnregistre> lireCompte();
bool oublierCompte(QString& erreur);

} // namespace synchro
