#pragma once

// The statements and the row loops of a table, built from its column list
// (persistence/colonnes.h) so they can never disagree with it.

#include "persistence/colonnes.h"
#include "persistence/textes_partages.h"

#include "platform/database.h"

#include <QByteArray>

#include <limits>
#include <utility>

// One column of the current row into its field (see lireFiche).
template <auto Champ, typename Fiche>
void lireColonne(const platform::Requete& r, int colonne, Fiche& fiche, TextesPartages* partages)
{
    using Valeur = std::remove_cvref_t<decltype(fiche.*Champ)>;
    if constexpr (std::is_same_v<Valeur, TexteCompact>) {
        // Kept as the file's own bytes, shared with the rows that repeat them.
        const std::string_view utf8 = r.texteUtf8(colonne);
        fiche.*Champ = partages && partages->partage(colonne) && !utf8.empty() ? partages->compact(colonne, utf8)
                                                                               : TexteCompact::depuisUtf8(utf8);
    } else if constexpr (CHAMP_TEXTE<Valeur>) {
        if (partages && partages->partage(colonne)) {
            const std::string_view utf8 = r.texteUtf8(colonne);
            if (!utf8.empty()) {
                if constexpr (!std::is_same_v<Valeur, TexteCommun>)
                    fiche.*Champ = partages->texte(colonne, utf8).texte();
                else
                    fiche.*Champ = partages->texte(colonne, utf8);
                return;
            }
        }
        fiche.*Champ = r.texte(colonne);
    } else {
        qint64 v = 0;
        const bool lu = !r.estVide(colonne) && r.entier(colonne, v) && v >= std::numeric_limits<Valeur>::min()
                        && v <= std::numeric_limits<Valeur>::max();
        fiche.*Champ = lu ? static_cast<Valeur>(v) : Valeur{0};
    }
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
// The same for several rows at once, each row's parameters after the one
// before's.
template <typename Fiche>
QByteArray sqlInsertionLot(const TableBase<Fiche>& t, int lignes);
// Every column, then the key bound last (parameter nbColonnesLues); verbe is
// "INSERT" or "INSERT OR REPLACE".
template <typename Fiche>
QByteArray sqlInsertionAvecCle(const TableBase<Fiche>& t, const char* verbe = "INSERT");
// The same as a change, without its WHERE.
template <typename Fiche>
QByteArray sqlModification(const TableBase<Fiche>& t);

// Whether the current row of a read loads: a positive whole identifier
// (given in cle) and every required column filled.
// These two run for every row of a large diary at each start: the table is a
// template argument so the loop over its columns unrolls into the reads a
// hand-written loop would do, each field's kind settled at compile time.
template <const auto& Table>
bool ligneChargeable(const platform::Requete& r, qint64& cle)
{
    const bool complete = [&]<std::size_t... I>(std::index_sequence<I...>) {
        return (... && (!Table.colonnes[I].requise || !r.estVide(static_cast<int>(I) + 1)));
    }(std::make_index_sequence<Table.colonnes.size()>{});
    return complete && r.entier(0, cle) && cle > 0;
}

// Reads the current row, whose identifier is cle, into the record. A text
// column reads as it is (null as empty); a number column that holds no
// number in the field's range reads as 0, and the row itself is only
// rewritten if the user changes the record. With partages, the texts many
// rows repeat share one copy.
template <const auto& Table, typename Fiche>
void lireFiche(const platform::Requete& r, qint64 cle, Fiche& fiche, TextesPartages* partages = nullptr)
{
    fiche.*Table.champCle = cle;
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        (lireColonne<std::get<Table.colonnes[I].champ.index()>(Table.colonnes[I].champ)>(
             r, static_cast<int>(I) + 1, fiche, partages),
         ...);
    }(std::make_index_sequence<Table.colonnes.size()>{});
}

// Binds the record's fields as sqlInsertion and sqlModification expect them;
// with a shift, to the parameters of a later row of sqlInsertionLot.
template <typename Fiche>
void lierFiche(platform::Requete& r, const TableBase<Fiche>& t, const Fiche& fiche, int decalage = 0);
// The parameter a column is bound to, to bind another value in its place.
template <typename Fiche>
int parametreColonne(const TableBase<Fiche>& t, const char* nom);

// The statements of a table, built once from its column list.
struct SqlTable {
    QByteArray colonnes;  // as the load reads them and the fingerprint covers them
    QByteArray lecture;
    QByteArray insertion;
    QByteArray modification;  // without its WHERE; the rowid and the fingerprint follow
    int nbLues;
    int parametreCle;  // the rowid's parameter of a change
};

// A row of the file is reached by its rowid, never by its identifier column,
// which the file may hold twice or in another form.
template <typename Fiche>
const SqlTable& sqlDe(const TableBase<Fiche>& t)
{
    static const SqlTable sql{sqlColonnesLues(t), sqlLecture(t), sqlInsertion(t), sqlModification(t),
                              nbColonnesLues(t), nbColonnesLues(t)};
    return sql;
}
