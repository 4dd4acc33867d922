#pragma once

#include "persistence/ecriture_journaux.h"
#include "persistence/raison_erreur.h"

#include <QString>

// Moving the tables between bdd.mdb and memory.

inline const QString MSG_ERREUR_OUVERTURE =
    QStringLiteral("Une erreur est survenue lors de l'ouverture de la base de donnée !");
inline const QString MSG_ERREUR_FERMETURE =
    QStringLiteral("Une erreur est survenue lors de la fermeture de la base de donnée !");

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
// transaction; a refused save leaves the file and the records as they were
// and says why. A save may run any number of times in a run: each writes
// what changed since the last one committed (it first waits for the
// automatic save's commit if one runs).
ResultatTransfert subTransfert(bool sauvegarde);
