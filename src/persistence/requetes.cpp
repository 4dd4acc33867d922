/*
 * Builds a table's SQL text from its TableBase description and binds a record's fields to a
 * statement, so that every statement lists the columns in the same order. Parameter numbers tie
 * them together: sqlInsertion, sqlInsertionLot, sqlModification and lierFiche number column i as
 * i+1, plus a shift for each batch row, and sqlInsertionAvecCle adds the key last. The templates
 * are defined here and instantiated only for the record types listed at the end.
 */
#include "persistence/requetes.h"

#include "platform/database.h"

#include <cstring>

// The key comes first, so in a read the identifier is column 0 and column i of the list is column
// i+1.
template <typename Fiche>
QByteArray sqlColonnesLues(const TableBase<Fiche>& t)
{
    QByteArray sql(t.cle);
    for (const Colonne<Fiche>& c : t.colonnes)
        sql += QByteArray(", ") + c.nom;
    return sql;
}

template <typename Fiche>
QByteArray sqlCreation(const TableBase<Fiche>& t)
{
    // A table whose key is given (cleDonnee) gets a plain INTEGER PRIMARY KEY, otherwise
    // AUTOINCREMENT; only qint16 and qint64 fields become INTEGER columns, and every other kind is
    // TEXT.
    QByteArray sql = QByteArray("CREATE TABLE ") + t.nom + " (\n  " + t.cle
                     + (t.cleDonnee ? " INTEGER PRIMARY KEY" : " INTEGER PRIMARY KEY AUTOINCREMENT");
    for (const Colonne<Fiche>& c : t.colonnes)
        sql += QByteArray(", ") + c.nom
               + (std::holds_alternative<qint16 Fiche::*>(c.champ) || std::holds_alternative<qint64 Fiche::*>(c.champ)
                      ? " INTEGER"
                      : " TEXT")
               + (c.unique ? " UNIQUE" : "");
    return sql + ");\n";
}

template <typename Fiche>
QByteArray sqlLecture(const TableBase<Fiche>& t)
{
    return "SELECT " + sqlColonnesLues(t) + ", rowid FROM " + t.nom + " ORDER BY rowid";
}

template <typename Fiche>
QByteArray sqlInsertionLot(const TableBase<Fiche>& t, int lignes)
{
    QByteArray noms, valeurs;
    for (size_t i = 0; i < t.colonnes.size(); ++i)
        noms += (i ? ", " : "") + QByteArray(t.colonnes[i].nom);
    const int n = static_cast<int>(t.colonnes.size());
    // Column i of row l is parameter l*n+i+1: with two columns and two rows this gives VALUES (?1,
    // ?2), (?3, ?4), which lierFiche fills with shifts 0 and 2.
    for (int l = 0; l < lignes; ++l) {
        valeurs += l ? "), (" : "";
        for (int i = 0; i < n; ++i)
            valeurs += (i ? ", ?" : "?") + QByteArray::number(l * n + i + 1);
    }
    return QByteArray("INSERT INTO ") + t.nom + " (" + noms + ") VALUES (" + valeurs + ")";
}

template <typename Fiche>
QByteArray sqlInsertion(const TableBase<Fiche>& t)
{
    return sqlInsertionLot(t, 1);
}

template <typename Fiche>
QByteArray sqlModification(const TableBase<Fiche>& t)
{
    QByteArray sql = QByteArray("UPDATE ") + t.nom + " SET ";
    for (size_t i = 0; i < t.colonnes.size(); ++i)
        sql += (i ? ", " : "") + QByteArray(t.colonnes[i].nom) + "=?"
               + QByteArray::number(static_cast<int>(i) + 1);
    return sql;
}

template <typename Fiche>
void lierFiche(platform::Requete& r, const TableBase<Fiche>& t, const Fiche& fiche, int decalage)
{
    for (size_t i = 0; i < t.colonnes.size(); ++i) {
        const int parametre = static_cast<int>(i) + 1 + decalage;
        std::visit(
            [&](auto Fiche::*champ) {
                if constexpr (std::is_same_v<std::remove_cvref_t<decltype(fiche.*champ)>, TexteCompact>)
                    r.lierTexteUtf8(parametre, (fiche.*champ).utf8());
                else if constexpr (CHAMP_TEXTE<std::remove_cvref_t<decltype(fiche.*champ)>>)
                    r.lierTexte(parametre, fiche.*champ);
                else
                    r.lierEntier(parametre, fiche.*champ);
            },
            t.colonnes[i].champ);
    }
}

template <typename Fiche>
QByteArray sqlInsertionAvecCle(const TableBase<Fiche>& t, const char* verbe)
{
    QByteArray sql = sqlInsertion(t);  // INSERT INTO t (a, b) VALUES (?1, ?2)
    // The first six bytes are the word INSERT, and the key goes before the first ')', which closes
    // the column list as long as no name holds one. With columns a and b and key Id: INSERT OR
    // REPLACE INTO t (a, b, Id) VALUES (?1, ?2, ?3).
    sql.replace(0, 6, verbe);
    sql.insert(sql.indexOf(')'), QByteArray(", ") + t.cle);
    sql.chop(1);
    return sql + ", ?" + QByteArray::number(nbColonnesLues(t)) + ")";
}

template <typename Fiche>
int parametreColonne(const TableBase<Fiche>& t, const char* nom)
{
    // Numbered as in sqlInsertion and sqlModification; 0 when no column has that name.
    for (size_t i = 0; i < t.colonnes.size(); ++i)
        if (std::strcmp(t.colonnes[i].nom, nom) == 0)
            return static_cast<int>(i) + 1;
    return 0;
}

// Each record type used with these templates needs its line here, or its calls will not link.
#define CORVANE_REQUETES(Fiche)                                                                   \
    template QByteArray sqlColonnesLues(const TableBase<Fiche>&);                                 \
    template QByteArray sqlCreation(const TableBase<Fiche>&);                                     \
    template QByteArray sqlLecture(const TableBase<Fiche>&);                                      \
    template QByteArray sqlInsertion(const TableBase<Fiche>&);                                    \
    template QByteArray sqlModification(const TableBase<Fiche>&);                                 \
    template void lierFiche(platform::Requete&, const TableBase<Fiche>&, const Fiche&, int);      \
    template QByteArray sqlInsertionLot(const TableBase<Fiche>&, int);                            \
    template int parametreColonne(const TableBase<Fiche>&, const char*);                         \
    template QByteArray sqlInsertionAvecCle(const TableBase<Fiche>&, const char*);

CORVANE_REQUETES(Contact)
CORVANE_REQUETES(Rendezvous)
CORVANE_REQUETES(Identite)
CORVANE_REQUETES(Tombe)
