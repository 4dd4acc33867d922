#include "platform/database.h"

#include <QStringEncoder>
#include <sqlite3.h>

#include <cmath>
#include <cstring>

namespace platform {

ErreurBase::ErreurBase(int code, const QString& message)
    : std::runtime_error(message.toStdString()), code_(code)
{
}

namespace {

[[noreturn]] void lever(sqlite3* db, int code)
{
    const char* msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    throw ErreurBase(db ? sqlite3_extended_errcode(db) : code, QString::fromUtf8(msg));
}

// One value into a fingerprint: its kind, its size and its bytes.
// A word at a time: this runs over every loaded row, so it must be cheap;
// it only has to tell a changed row from the one read, not resist forgery.
quint64 melangerOctets(quint64 h, int type, const void* p, size_t n)
{
    constexpr quint64 K = 0x9E3779B97F4A7C15ull;
    auto melangerMot = [](quint64 x, quint64 mot) {
        x = (x ^ mot) * K;
        return x ^ (x >> 29);
    };
    h = melangerMot(h, (static_cast<quint64>(type) << 56) ^ n);
    const auto* o = static_cast<const unsigned char*>(p);
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        quint64 mot;
        std::memcpy(&mot, o + i, 8);
        h = melangerMot(h, mot);
    }
    if (i < n) {
        quint64 mot = 0;
        std::memcpy(&mot, o + i, n - i);
        h = melangerMot(h, mot);
    }
    return h;
}

quint64 melangerEntier(quint64 h, qint64 entier)
{
    return melangerOctets(h, SQLITE_INTEGER, &entier, sizeof entier);
}

// One stored value into a fingerprint.
quint64 melanger(quint64 h, sqlite3_value* v)
{
    const int type = sqlite3_value_type(v);
    switch (type) {
    case SQLITE_INTEGER:
        return melangerEntier(h, sqlite3_value_int64(v));
    case SQLITE_FLOAT: {
        const double reel = sqlite3_value_double(v);
        return melangerOctets(h, type, &reel, sizeof reel);
    }
    case SQLITE_TEXT: {
        // As UTF-8 whatever the file's encoding: the SQL function is handed
        // its texts so, and a row read must match the same row checked.
        const unsigned char* p = sqlite3_value_text(v);
        return melangerOctets(h, type, p, static_cast<size_t>(sqlite3_value_bytes(v)));
    }
    case SQLITE_BLOB: {
        const void* p = sqlite3_value_blob(v);
        return melangerOctets(h, type, p, static_cast<size_t>(sqlite3_value_bytes(v)));
    }
    default:
        return melangerOctets(h, type, nullptr, 0);
    }
}

void fonctionEmpreinte(sqlite3_context* contexte, int nb, sqlite3_value** valeurs)
{
    quint64 h = 0;
    for (int i = 0; i < nb; ++i)
        h = melanger(h, valeurs[i]);
    sqlite3_result_int64(contexte, static_cast<qint64>(h));
}

} // namespace

// The engine counts every allocation for its statistics under a lock shared
// by all connections, twice per allocation; nothing here reads those counts,
// and a save allocates for every value it writes. Settable only before the
// engine starts, so once, before the first connection.
[[maybe_unused]] const bool sansComptes = [] {
    return sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK;
}();

Base::Base(const QString& chemin, Mode mode)
{
    int flags = SQLITE_OPEN_NOMUTEX;
    switch (mode) {
    case Mode::LectureSeule: flags |= SQLITE_OPEN_READONLY; break;
    case Mode::LectureEcriture: flags |= SQLITE_OPEN_READWRITE; break;
    case Mode::Creation: flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE; break;
    }
    const int rc = sqlite3_open_v2(chemin.toUtf8().constData(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        const int code = db_ ? sqlite3_extended_errcode(db_) : rc;
        const QString msg = QString::fromUtf8(db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
        sqlite3_close(db_);
        db_ = nullptr;
        throw ErreurBase(code, msg);
    }
    sqlite3_extended_result_codes(db_, 1);
    // A trigger stored in the file would run inside our save, and a view
    // named like a table can be endless: neither may act on our behalf.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_create_function(db_, "empreinte", -1, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_DIRECTONLY,
                            nullptr, fonctionEmpreinte, nullptr, nullptr);
}

Base::~Base()
{
    sqlite3_close_v2(db_);
}

void Base::executer(const char* sql)
{
    const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        lever(db_, rc);
}

Transaction::Transaction(Base& base, const char* debut) : base_(base)
{
    base_.executer(debut);
}

Transaction::~Transaction()
{
    // Nothing to report from here: a failed rollback leaves the engine to
    // roll back when the connection closes.
    if (ouverte_)
        sqlite3_exec(base_.brut(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void Transaction::valider()
{
    base_.executer("COMMIT");
    ouverte_ = false;
}

Requete Base::preparer(const char* sql)
{
    return Requete(db_, sql);
}

qint64 Base::dernierId() const
{
    return sqlite3_last_insert_rowid(db_);
}

unsigned char* Base::image(qint64& taille)
{
    sqlite3_int64 n = 0;
    unsigned char* octets = sqlite3_serialize(db_, "main", &n, 0);
    if (!octets)
        throw ErreurBase(SQLITE_NOMEM, QStringLiteral("mémoire insuffisante"));
    if (n > 19 && octets[18] == 2 && octets[19] == 2)
        octets[18] = octets[19] = 1;
    taille = n;
    return octets;
}

int Base::lignesModifiees() const
{
    return sqlite3_changes(db_);
}

void Base::delaiOccupation(int millisecondes)
{
    sqlite3_busy_timeout(db_, millisecondes);
}

Requete::Requete(sqlite3* db, const char* sql) : db_(db)
{
    const int rc = sqlite3_prepare_v2(db_, sql, -1, &stmt_, nullptr);
    if (rc != SQLITE_OK)
        lever(db_, rc);
}

Requete::~Requete()
{
    sqlite3_finalize(stmt_);
}

Requete::Requete(Requete&& autre) noexcept : db_(autre.db_), stmt_(autre.stmt_), liees_(std::move(autre.liees_))
{
    autre.stmt_ = nullptr;
}

void Requete::echec(int code) const
{
    lever(db_, code);
}

bool Requete::suivante()
{
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    echec(rc);
}

void Requete::reinitialiser()
{
    sqlite3_reset(stmt_);
}

Requete::Liee& Requete::liee(int index)
{
    if (index < 1)
        echec(SQLITE_RANGE);
    if (liees_.size() < static_cast<size_t>(index))
        liees_.resize(static_cast<size_t>(index));
    return liees_[static_cast<size_t>(index) - 1];
}

void Requete::lierTexte(int index, const QString& valeur)
{
    // The UTF-8 is made straight into this parameter's buffer, which the
    // engine reads in place until the next binding: a save binds thousands
    // of texts, none of them copied or allocated once the buffers are grown.
    Liee& l = liee(index);
    l.type = 0;
    const qsizetype place = valeur.size() * 3 + 1;
    if (l.octets.size() < place)
        l.octets.resize(place);
    QStringEncoder utf8(QStringEncoder::Utf8);
    char* const debut = l.octets.data();
    char* const fin = utf8.appendToBuffer(debut, valeur);
    l.taille = fin - debut;
    const int rc = sqlite3_bind_text64(stmt_, index, debut, static_cast<sqlite3_uint64>(l.taille), SQLITE_STATIC,
                                       SQLITE_UTF8);
    if (rc != SQLITE_OK)
        echec(rc);
    l.type = SQLITE_TEXT;
}

void Requete::lierTexteUtf8(int index, std::string_view valeur)
{
    // Into the parameter's buffer as lierTexte does, so the row's
    // fingerprint can be made from what was bound.
    Liee& l = liee(index);
    l.type = 0;
    const qsizetype taille = static_cast<qsizetype>(valeur.size());
    if (l.octets.size() < taille + 1)
        l.octets.resize(taille + 1);
    char* const debut = l.octets.data();
    if (taille)
        std::memcpy(debut, valeur.data(), valeur.size());
    l.taille = taille;
    const int rc = sqlite3_bind_text64(stmt_, index, debut, static_cast<sqlite3_uint64>(taille), SQLITE_STATIC,
                                       SQLITE_UTF8);
    if (rc != SQLITE_OK)
        echec(rc);
    l.type = SQLITE_TEXT;
}

void Requete::lierEntier(int index, qint64 valeur)
{
    Liee& l = liee(index);
    l.type = 0;
    const int rc = sqlite3_bind_int64(stmt_, index, valeur);
    if (rc != SQLITE_OK)
        echec(rc);
    l.type = SQLITE_INTEGER;
    l.entier = valeur;
}

bool Requete::empreinteLiee(qint64 cle, int premier, int nb, qint64& empreinte) const
{
    if (premier < 1 || liees_.size() < static_cast<size_t>(premier - 1 + nb))
        return false;
    quint64 h = melangerEntier(0, cle);
    for (int i = premier - 1; i < premier - 1 + nb; ++i) {
        const Liee& l = liees_[static_cast<size_t>(i)];
        switch (l.type) {
        case SQLITE_TEXT: h = melangerOctets(h, SQLITE_TEXT, l.octets.constData(), static_cast<size_t>(l.taille)); break;
        case SQLITE_INTEGER: h = melangerEntier(h, l.entier); break;
        case SQLITE_NULL: h = melangerOctets(h, SQLITE_NULL, nullptr, 0); break;
        default: return false;
        }
    }
    empreinte = static_cast<qint64>(h);
    return true;
}

void LibererValeur::operator()(sqlite3_value* v) const
{
    sqlite3_value_free(v);
}

void Requete::lierBrute(int index, const ValeurBrute& valeur)
{
    liee(index).type = 0;  // a raw value's stored form is not foreseen
    const int rc = sqlite3_bind_value(stmt_, index, valeur.get());
    if (rc != SQLITE_OK)
        echec(rc);
}

void Requete::lierNul(int index)
{
    Liee& l = liee(index);
    l.type = 0;
    const int rc = sqlite3_bind_null(stmt_, index);
    if (rc != SQLITE_OK)
        echec(rc);
    l.type = SQLITE_NULL;
}

ValeurBrute Requete::brute(int colonne) const
{
    return ValeurBrute(sqlite3_value_dup(sqlite3_column_value(stmt_, colonne)));
}

void Requete::executer()
{
    const int rc = sqlite3_step(stmt_);
    sqlite3_reset(stmt_);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW)
        echec(rc);
}

int Requete::colonnes() const
{
    return sqlite3_column_count(stmt_);
}

bool Requete::estNul(int colonne) const
{
    return sqlite3_column_type(stmt_, colonne) == SQLITE_NULL;
}

bool Requete::estVide(int colonne) const
{
    // A number is never empty: asking its size would write it out as text
    // first, for every row of the load.
    switch (sqlite3_column_type(stmt_, colonne)) {
    case SQLITE_NULL:
        return true;
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        return false;
    default:
        return sqlite3_column_bytes(stmt_, colonne) == 0;
    }
}

QString Requete::texte(int colonne) const
{
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, colonne));
    return QString::fromUtf8(p, sqlite3_column_bytes(stmt_, colonne));
}

std::string_view Requete::texteUtf8(int colonne) const
{
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, colonne));
    return p ? std::string_view(p, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, colonne))) : std::string_view();
}

bool Requete::entier(int colonne, qint64& valeur) const
{
    switch (sqlite3_column_type(stmt_, colonne)) {
    case SQLITE_INTEGER:
        valeur = sqlite3_column_int64(stmt_, colonne);
        return true;
    case SQLITE_FLOAT: {
        const double d = sqlite3_column_double(stmt_, colonne);
        if (!std::isfinite(d) || std::fabs(d) > 9e15)
            return false;
        valeur = std::llround(d);
        return true;
    }
    case SQLITE_TEXT: {
        const QString t = texte(colonne).trimmed();
        bool ok = false;
        valeur = t.toLongLong(&ok);
        if (ok)
            return true;
        const double d = t.toDouble(&ok);
        if (!ok || !std::isfinite(d) || std::fabs(d) > 9e15)
            return false;
        valeur = std::llround(d);
        return true;
    }
    default:
        return false;
    }
}

qint64 Requete::empreinte(int nbColonnes) const
{
    quint64 h = 0;
    for (int i = 0; i < nbColonnes; ++i)
        h = melanger(h, sqlite3_column_value(stmt_, i));
    return static_cast<qint64>(h);
}

} // namespace platform
