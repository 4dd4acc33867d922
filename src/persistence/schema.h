#pragma once

#include <QString>

// The two tables of bdd.mdb. Outside tools and tests create files with
// exactly this schema; the program itself reads columns by name.
extern const char* const SCHEMA_BDD;

// Creates an empty database at the path. Throws platform::ErreurBase.
void creerBaseVide(const QString& chemin);
