#pragma once

#include <QByteArray>
#include <QString>

// The two described tables of bdd.mdb and their companions, from their
// column lists, and the schema version. Outside tools and
// tests create files with exactly these columns; the program itself reads
// columns by name.
const QByteArray& schemaBdd();

// Creates an empty database at the path. Throws platform::ErreurBase.
void creerBaseVide(const QString& chemin);
