#pragma once

#include <QString>

// A French sentence for an error of the database engine.
QString fctRaisonErreur(int code, const QString& message);

// How a save or a load went: why the database refused, when it did.
struct ResultatTransfert {
    bool reussi = true;
    QString raison;  // in French
};

// How long a save or a load waits for another program's lock on the file.
inline constexpr int DELAI_VERROU_MS = 3000;
