#pragma once

#include <QByteArray>
#include <QString>

// The two tables of bdd.mdb, from their column lists. Outside tools and
// tests create files with exactly these columns; the program itself reads
// columns by name.
const QByteArray& schemaBdd();

// Creates an empty database at the path. Throws platform::ErreurBase.
void creerBaseVide(const QString& chemin);
