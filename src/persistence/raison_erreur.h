#pragma once

#include <QString>

// A French sentence for an error of the database engine.
QString fctRaisonErreur(int code, const QString& message);
