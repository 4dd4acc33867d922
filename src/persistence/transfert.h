#pragma once

#include <QString>

namespace platform { class Base; class Requete; }

// Moving the tables between bdd.mdb and memory.

struct ResultatTransfert {
    bool reussi = true;
    QString raison;  // why the database refused, in French, when it did
};

inline const QString MSG_ERREUR_OUVERTURE =
    QStringLiteral("Une erreur est survenue lors de l'ouverture de la base de donnée !");
inline const QString MSG_ERREUR_FERMETURE =
    QStringLiteral("Une erreur est survenue lors de la fermeture de la base de donnée !");

inline const QString MSG_CONFLIT = QStringLiteral(
    "Le fichier a été modifié ou remplacé par un autre programme depuis l'ouverture de Corvane "
    "(outil de synchronisation, restauration d'une sauvegarde, autre copie de l'agenda) : "
    "l'enregistrement écraserait des données qui ne sont pas celles que vous avez modifiées.");
inline const QString MSG_TABLE_DOUTEUSE = QStringLiteral(
    "Ce fichier n'est pas une base Corvane digne de confiance : « %1 » n'y est pas une vraie table.");

// A save refused because the file no longer holds what was loaded.
struct ConflitSauvegarde {
    QString raison;
};

QString cheminBase();
// At start: creates the database where a missing one is created (installed
// program, chosen file); ends the program with a message naming the file
// when it cannot.
void subPreparerBase();
bool fctBaseExiste();
// The missing-file end: its message (opening or closing), the tray icon and
// hook removed, the immediate end with nothing written.
[[noreturn]] void subFinBaseManquante(bool sauvegarde);

// False: loads both tables into memory. A missing or unreadable file ends the
// program after its message. True: writes the journals back in one
// transaction; a refused save leaves the file as it was and says why.
ResultatTransfert subTransfert(bool sauvegarde);

// Replays both journals into an open transaction of that database, which
// must hold the rows as they were loaded. Throws platform::ErreurBase, or
// ConflitSauvegarde when a row is no longer the one that was loaded.
void subEcrireJournaux(platform::Base& base);
// The database file as it was when loaded (empty before the load).
const QByteArray& fctCopieChargee();

// Copy one record into a prepared row (the text columns in table order,
// then for appointments Priorite and Id_contact).
void subEcrireContact(platform::Requete& ligne, int slot);
void subEcrireRendezvous(platform::Requete& ligne, int slot);

// A French sentence for an error of the database engine.
QString fctRaisonErreur(int code, const QString& message);
