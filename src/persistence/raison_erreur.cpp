/*
 * Turns a database engine error into a French sentence for the user, chosen by the primary result
 * code.
 */
#include "persistence/raison_erreur.h"

#include <sqlite3.h>

QString fctRaisonErreur(int code, const QString& message)
{
    // An extended result code keeps its primary code in the low byte: SQLITE_IOERR_WRITE, 778,
    // gives 778 & 0xff = 10, which is SQLITE_IOERR.
    switch (code & 0xff) {
    case SQLITE_OK:
        return message;  // a refusal of our own, already in French
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("La base de données est verrouillée par un autre programme.");
    case SQLITE_READONLY:
        return QStringLiteral("Le fichier ou son dossier est en lecture seule.");
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return QStringLiteral("L'accès au fichier est refusé.");
    case SQLITE_CANTOPEN:
        return QStringLiteral("Le fichier ne peut pas être ouvert (droits insuffisants, "
                              "dossier à sa place ou dossier inaccessible).");
    case SQLITE_FULL:
        return QStringLiteral("Le disque est plein.");
    case SQLITE_IOERR:
        return QStringLiteral("Le disque a signalé une erreur de lecture ou d'écriture.");
    case SQLITE_CORRUPT:
        return QStringLiteral("La base de données est endommagée.");
    case SQLITE_NOTADB:
        return QStringLiteral("Ce fichier n'est pas une base de données.");
    default:
        // Any other code keeps the engine's own message in parentheses. The sentence before it is
        // chosen by matching the English text for a missing table or column, falling back to a
        // general refusal.
        if (message.contains(QLatin1String("no such table")))
            return QStringLiteral("Une table manque dans la base de données (%1).").arg(message);
        if (message.contains(QLatin1String("no such column")))
            return QStringLiteral("Une colonne manque dans la base de données (%1).").arg(message);
        return QStringLiteral("La base de données a refusé l'opération (%1).").arg(message);
    }
}
