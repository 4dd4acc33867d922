/*
 * Handles the companion tables that keep each record's identity. It checks them against the
 * creation statements this program builds, and upgrades an older file after copying it aside. It
 * also reads the identities back into the loaded records. The checking and the upgrade compare the
 * schema's own text with statements normalised once. The reading matches companion rows to records
 * by key, with a binary search over rows read in key order, so it must run after tabContact and
 * tabRendezvous are filled.
 */
#include "persistence/identites.h"

#include "persistence/colonnes.h"
#include "persistence/requetes.h"
#include "platform/database.h"
#include "store/state.h"

#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

#include <algorithm>
#include <vector>

using platform::Base;
using platform::ErreurBase;
using platform::Requete;

namespace {

// A statement's text as the schema keeps it, for comparing: no spaces, no
// final semicolon, one case.
// Every save compares the three statements: a plain pass, no pattern.
QString normaliser(const QString& sql)
{
    QString n;
    n.reserve(sql.size());
    // Dropping every whitespace character also joins words, so "CREATE TABLE" becomes
    // "createtable"; the texts still match because both sides go through this same pass.
    for (QChar c : sql)
        if (!c.isSpace())
            n += c.toLower();
    while (n.endsWith(u';'))
        n.chop(1);
    return n;
}

struct Compagne {
    const char* nom;
    QByteArray creation;
    QString normalisee;  // the creation as normaliser gives it
};

Compagne compagne(const char* nom, const QByteArray& creation)
{
    return {nom, creation, normaliser(QString::fromUtf8(creation))};
}

const std::vector<Compagne>& compagnes()
{
    // Built at the first call and kept for the run; this order decides which damaged table
    // fctExaminerCompagnes reports first.
    static const std::vector<Compagne> liste{
        compagne(IDENTITE_CONTACT.nom, sqlCreation(IDENTITE_CONTACT)),
        compagne(IDENTITE_RENDEZVOUS.nom, sqlCreation(IDENTITE_RENDEZVOUS)),
        compagne(TABLE_TOMBES.nom, sqlCreation(TABLE_TOMBES)),
    };
    return liste;
}

// Each object named as a companion: its kind and statement.
struct Objet {
    QString type;
    QString sql;
};

std::vector<Objet> objetsNommes(Base& base, const char* nom)
{
    // Names are compared without case, since an object whose name differs only in case would still
    // clash with the companion; every kind of object is returned.
    Requete r = base.preparer("SELECT type, sql FROM sqlite_schema WHERE lower(name) = lower(?1)");
    r.lierTexte(1, QString::fromLatin1(nom));
    std::vector<Objet> objets;
    while (r.suivante())
        objets.push_back({r.texte(0), r.texte(1)});
    return objets;
}

QString nomLibre(Base& base, const QString& nom)
{
    // Tries nom_endommagee, then nom_endommagee2, nom_endommagee3 and so on, until no object bears
    // the name.
    for (int n = 1;; ++n) {
        const QString essai = nom + QStringLiteral("_endommagee") + (n > 1 ? QString::number(n) : QString());
        if (objetsNommes(base, essai.toUtf8().constData()).empty())
            return essai;
    }
}

QByteArray guillemets(const QString& nom)
{
    // Doubles any inner double quote: a"b becomes "a""b".
    return '"' + nom.toUtf8().replace('"', "\"\"") + '"';
}

// The file, as our write transaction sees it, into a new file beside it
// (never over an existing one).
void copierAvant(Base& base, int version)
{
    const QString chemin = fctCheminAvantVersion(QString::fromUtf8(sqlite3_db_filename(base.brut(), "main")),
                                                 VERSION_SCHEMA);
    if (QFileInfo::exists(chemin))
        return;  // kept from an earlier try: that one is the file as it was
    qint64 taille = 0;
    // The image is the database as the open transaction sees it; its buffer is freed whether or
    // not the write succeeded.
    unsigned char* octets = base.image(taille);
    QFile copie(chemin);
    // NewOnly refuses an existing path, so a file that appears after the check above is never
    // overwritten.
    const bool ecrit = copie.open(QIODevice::WriteOnly | QIODevice::NewOnly)
                       && copie.write(reinterpret_cast<const char*>(octets), taille) == taille && copie.flush();
    sqlite3_free(octets);
    if (ecrit) {
        // The copy gets the diary's own permissions, so it is no more readable than the file it
        // copies.
        copie.setPermissions(QFileInfo(QString::fromUtf8(sqlite3_db_filename(base.brut(), "main"))).permissions());
        copie.close();
        return;
    }
    copie.remove();
    throw ErreurBase(SQLITE_CANTOPEN, QStringLiteral("la copie %1 n'a pas pu être écrite (version %2)")
                                          .arg(chemin)
                                          .arg(version));
}

template <typename Fiche>
void lireIdentites(Base& base, const char* compagne, const TableBase<Fiche>& decrite, TableExtensible<Fiche>& table,
                   int dernier)
{
    // Rows without an integer key or with an empty Uid are skipped, and an unreadable Modifie
    // becomes 0; ORDER BY Id keeps the rows sorted for lower_bound.
    std::vector<std::pair<qint64, Identite>> lues;
    Requete r = base.preparer(
        (QByteArray("SELECT Id, Uid, Modifie, Proprietes, Horaire FROM ") + compagne + " ORDER BY Id").constData());
    while (r.suivante()) {
        qint64 cle = 0;
        if (!r.entier(0, cle) || r.estVide(1))
            continue;
        Identite i;
        i.Uid = r.texte(1);
        if (!r.entier(2, i.Modifie))
            i.Modifie = 0;
        i.Proprietes = r.texte(3);
        i.Horaire = r.texte(4);
        lues.emplace_back(cle, std::move(i));
    }
    if (lues.empty())
        return;
    // Each slot looks up its key: with rows keyed 3, 7 and 9, a record keyed 7 takes the second
    // row's identity, and one keyed 5 keeps the identity it has.
    for (int k = 1; k <= dernier; ++k) {
        Fiche& f = table[k];
        const qint64 cle = f.*decrite.champCle;
        const auto it = std::lower_bound(lues.begin(), lues.end(), cle,
                                         [](const auto& l, qint64 c) { return l.first < c; });
        if (it != lues.end() && it->first == cle)
            f.identite = it->second;
    }
}

} // namespace

int fctVersionSchema(Base& base)
{
    Requete r = base.preparer("PRAGMA user_version");
    qint64 v = 0;
    if (r.suivante())
        r.entier(0, v);
    return static_cast<int>(v);
}

QString fctCheminAvantVersion(const QString& base, int version)
{
    const QFileInfo f(base);
    // With /data/bdd.mdb and version 3, the path is /data/bdd-avant-version-3.mdb.
    return f.absolutePath() + QStringLiteral("/bdd-avant-version-%1.mdb").arg(version);
}

ExamenCompagnes fctExaminerCompagnes(Base& base)
{
    ExamenCompagnes examen;
    // Only the first object of each name is judged. A missing companion clears toutesPresentes
    // without counting as damage. Only the first damaged one is named.
    for (const Compagne& c : compagnes()) {
        const std::vector<Objet> objets = objetsNommes(base, c.nom);
        if (objets.empty()) {
            examen.toutesPresentes = false;
            continue;
        }
        const Objet& o = objets.front();
        QString raison;
        if (o.type != QLatin1String("table"))
            raison = QStringLiteral("ce n'est pas une table (%1)").arg(o.type);
        else if (normaliser(o.sql) != c.normalisee)
            raison = QStringLiteral("ses colonnes ne sont pas celles attendues");
        if (raison.isEmpty())
            continue;
        examen.toutesPresentes = false;
        if (!examen.endommagee) {
            examen.endommagee = true;
            examen.table = QString::fromLatin1(c.nom);
            examen.raison = raison;
        }
    }
    return examen;
}

void subMonterSchema(Base& base, int version)
{
    // Only a file older than VERSION_SCHEMA is copied; a current file under repair is not.
    if (version < VERSION_SCHEMA)
        copierAvant(base, version);
    for (const Compagne& c : compagnes()) {
        const std::vector<Objet> objets = objetsNommes(base, c.nom);
        // Kept only when exactly one object bears the name and it is a table with the expected
        // statement; otherwise every such object is renamed or dropped.
        const bool bonne = objets.size() == 1 && objets.front().type == QLatin1String("table")
                           && normaliser(objets.front().sql) == c.normalisee;
        if (bonne)
            continue;
        for (const Objet& o : objets) {
            const QString nom = QString::fromLatin1(c.nom);
            if (o.type == QLatin1String("table"))  // its rows are kept under another name
                base.executer(("ALTER TABLE " + guillemets(nom) + " RENAME TO " + guillemets(nomLibre(base, nom)))
                                  .constData());
            else
                base.executer(("DROP " + o.type.toUpper().toUtf8() + " " + guillemets(nom)).constData());
        }
        base.executer(c.creation.constData());
    }
    // Written last, in the caller's transaction, so a rollback leaves both the old version and the
    // old tables.
    base.executer(("PRAGMA user_version = " + QByteArray::number(VERSION_SCHEMA)).constData());
}

void subLireHoraires(Base& base)
{
    // Reads only non-empty Horaire values, sorted by key, and sets nothing else of the identity.
    std::vector<std::pair<qint64, QString>> lus;
    Requete r = base.preparer((QByteArray("SELECT Id, Horaire FROM ") + IDENTITE_RENDEZVOUS.nom
                               + " WHERE Horaire IS NOT NULL AND Horaire <> '' ORDER BY Id")
                                  .constData());
    while (r.suivante())
        if (qint64 cle = 0; r.entier(0, cle))
            lus.emplace_back(cle, r.texte(1));
    if (lus.empty())
        return;
    for (int k = 1; k <= dernierRendezvous; ++k) {
        const qint64 cle = tabRendezvous[k].Id_rendezvous;
        const auto it = std::lower_bound(lus.begin(), lus.end(), cle,
                                         [](const auto& l, qint64 c) { return l.first < c; });
        if (it != lus.end() && it->first == cle)
            tabRendezvous[k].identite.Horaire = it->second;
    }
}

void subLireIdentites(Base& base)
{
    lireIdentites(base, IDENTITE_CONTACT.nom, TABLE_CONTACT, tabContact, dernierContact);
    lireIdentites(base, IDENTITE_RENDEZVOUS.nom, TABLE_RENDEZVOUS, tabRendezvous, dernierRendezvous);
}
