#pragma once

#include <string_view>

#include <QString>
#include <QtGlobal>
#include <stdexcept>

#include <QByteArray>

#include <memory>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_value;

namespace platform {

// An error reported by the database engine, with its result code.
class ErreurBase : public std::runtime_error {
public:
    ErreurBase(int code, const QString& message);
    int code() const { return code_; }
    int codePrincipal() const { return code_ & 0xff; }
    QString message() const { return QString::fromUtf8(what()); }

private:
    int code_;
};

class Requete;

// A stored value kept apart from its statement, kind and bytes as they were.
struct LibererValeur {
    void operator()(sqlite3_value* v) const;
};
using ValeurBrute = std::unique_ptr<sqlite3_value, LibererValeur>;

// An open connection to one SQLite file. A file may come from anywhere:
// the connection never runs its triggers or reads its views, and refuses the
// changes that could damage the file's structure.
class Base {
public:
    enum class Mode { LectureSeule, LectureEcriture, Creation };
    Base(const QString& chemin, Mode mode);
    ~Base();
    Base(const Base&) = delete;
    Base& operator=(const Base&) = delete;

    void executer(const char* sql);
    Requete preparer(const char* sql);
    qint64 dernierId() const;
    int lignesModifiees() const;
    // The whole database as this connection sees it, as the bytes of an
    // ordinary file (a write-ahead one is marked as ordinary), allocated by
    // SQLite (sqlite3_free, or handed to sqlite3_deserialize).
    unsigned char* image(qint64& taille);
    void delaiOccupation(int millisecondes);
    sqlite3* brut() const { return db_; }

private:
    sqlite3* db_ = nullptr;
};

// One prepared statement. Column values are read as the load wants them.
class Requete {
public:
    Requete(sqlite3* db, const char* sql);
    ~Requete();
    Requete(Requete&& autre) noexcept;
    Requete(const Requete&) = delete;
    Requete& operator=(const Requete&) = delete;

    // Advances; true while a row is current.
    bool suivante();
    void reinitialiser();
    void lierTexte(int index, const QString& valeur);
    // Text already in UTF-8, bound as these very bytes (empty binds '').
    void lierTexteUtf8(int index, std::string_view valeur);
    void lierEntier(int index, qint64 valeur);
    void lierBrute(int index, const ValeurBrute& valeur);
    void lierNul(int index);
    void executer();  // steps a statement that returns no rows, then resets it

    int colonnes() const;
    bool estNul(int colonne) const;
    // Null and the empty text both count as empty.
    bool estVide(int colonne) const;
    QString texte(int colonne) const;
    ValeurBrute brute(int colonne) const;
    // The column's text as SQLite holds it (UTF-8), valid until the next
    // step; empty for null.
    std::string_view texteUtf8(int colonne) const;
    // The column as a whole number, if it is one (a real is rounded, a text
    // must read as a number as a whole). Fails for null and other texts.
    bool entier(int colonne, qint64& valeur) const;
    // A fingerprint of the first columns' stored values exactly as they are
    // (kind and bytes), to tell whether a row is still the one that was read.
    // SQL statements of any connection get the same as empreinte(col, ...).
    qint64 empreinte(int nbColonnes) const;
    // The fingerprint the row these parameters write will have, without
    // reading it back: the key (an integer, as a row's key is), then the
    // values bound to the parameters from premier on, in order, as stored
    // unchanged (the caller knows the columns keep them so). False when one
    // of them was not bound here as a text, an integer or null.
    bool empreinteLiee(qint64 cle, int premier, int nb, qint64& empreinte) const;

private:
    [[noreturn]] void echec(int code) const;
    // What was last bound to a parameter, kept while the statement may use
    // it: a text's UTF-8 is made into a buffer reused from row to row.
    struct Liee {
        int type = 0;  // an SQLite type, 0 when unknown (a raw value)
        qint64 entier = 0;
        QByteArray octets;
        qsizetype taille = 0;
    };
    Liee& liee(int index);
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
    std::vector<Liee> liees_;
};

// A transaction, begun when made. Unless valider() committed it, it is
// rolled back when it goes out of scope, an error thrown through it
// included, so no path leaves the connection inside it.
class Transaction {
public:
    explicit Transaction(Base& base, const char* debut = "BEGIN");
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void valider();

private:
    Base& base_;
    bool ouverte_ = true;
};

} // namespace platform
