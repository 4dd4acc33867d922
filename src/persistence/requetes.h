#pragma once

// The statements and the row loops of a table, built from its column list
// (persistence/colonnes.h) so they can never disagree with it.

#include "persistence/colonnes.h"

#include <QByteArray>

namespace platform {
class Requete;
}

// "Id_contact, Nom, ...": the identifier, then every column, as the load
// reads them and the row's fingerprint covers them.
template <typename Fiche>
QByteArray sqlColonnesLues(const TableBase<Fiche>& t);
template <typename Fiche>
int nbColonnesLues(const TableBase<Fiche>& t)
{
    return static_cast<int>(t.colonnes.size()) + 1;
}
// The table of an empty file.
template <typename Fiche>
QByteArray sqlCreation(const TableBase<Fiche>& t);
// The columns read, then the rowid, row after row in the file's order.
template <typename Fiche>
QByteArray sqlLecture(const TableBase<Fiche>& t);
// Every column but the identifier, bound from parameter 1 in the list's order.
template <typename Fiche>
QByteArray sqlInsertion(const TableBase<Fiche>& t);
// The same as a change, without its WHERE.
template <typename Fiche>
QByteArray sqlModification(const TableBase<Fiche>& t);

// Whether the current row of a read loads: a positive whole identifier and
// every required column filled.
template <typename Fiche>
bool ligneChargeable(const platform::Requete& r, const TableBase<Fiche>& t);
// Reads the current row into the record. A text column reads as it is (null
// as empty); a number column that holds no number in the field's range reads
// as 0, and the row itself is only rewritten if the user changes the record.
template <typename Fiche>
void lireFiche(const platform::Requete& r, const TableBase<Fiche>& t, Fiche& fiche);
// Binds the record's fields as sqlInsertion and sqlModification expect them.
template <typename Fiche>
void lierFiche(platform::Requete& r, const TableBase<Fiche>& t, const Fiche& fiche);
// The parameter a column is bound to, to bind another value in its place.
template <typename Fiche>
int parametreColonne(const TableBase<Fiche>& t, const char* nom);
