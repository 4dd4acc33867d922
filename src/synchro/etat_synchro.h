#pragma once

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <QUrl>

#include <optional>
#include <utility>
#include <vector>

namespace platform {
class Base;
}

// What the last synchronisation knew, kept in the diary beside the records:
// for each collection its sync-token and ctag, for each item its address on
// the server, its ETag and the fingerprint of the record as it was when
// both sides last agreed. The two-way synchronisation compares each side
// with this to tell who changed what; an item is known by its collection
// and the record's UID.
//
// It is held in memory and written back with the records: enregistrer()
// writes only what changed, inside the caller's transaction, and the
// changes are forgotten only once the caller says that transaction was
// committed, so a refused or interrupted save loses nothing.

namespace synchro {

// An item's address as the state compares it: one item whichever escapes
// the server used.
QString cleAdresse(const QUrl& url);

struct EtatElement {
    QString uid;           // the record's UID
    QUrl url;              // the item's address on the server
    QByteArray etag;       // its ETag at the last synchronisation
    QByteArray empreinte;  // the record's fingerprint at the last synchronisation
};

struct EtatCollectionConnue {
    QUrl url;
    QString jetonSynchro;
    QString ctag;
};

class EtatSynchro {
public:
    // Creates the two tables if the file lacks them (in the caller's transaction).
    static void creerTables(platform::Base& base);
    // Reads the state of the file; false with a French reason when its
    // tables are not ours (a view, missing columns): the state then stays
    // empty, and the next synchronisation matches items again by UID.
    // Rows that cannot be read are left out.
    bool charger(platform::Base& base, QString& erreur);
    // Writes the changes since the last committed save. Throws
    // platform::ErreurBase as the connection does.
    void enregistrer(platform::Base& base);
    // The caller's transaction was committed: those changes are in the file.
    void enregistrementValide();
    bool aDesChangements() const { return !elementsChanges_.isEmpty() || !collectionsChangees_.isEmpty(); }

    std::optional<EtatCollectionConnue> collection(const QUrl& url) const;
    void definirCollection(const EtatCollectionConnue& etat);
    // The collection and every item of it (another calendar was chosen).
    void oublierCollection(const QUrl& url);

    std::optional<EtatElement> parUid(const QUrl& collection, const QString& uid) const;
    std::optional<EtatElement> parUrl(const QUrl& collection, const QUrl& url) const;
    std::vector<EtatElement> elements(const QUrl& collection) const;
    // Adds or replaces the item of that UID; an item of another UID at the
    // same address is forgotten (one address holds one item).
    void definir(const QUrl& collection, const EtatElement& etat);
    void oublier(const QUrl& collection, const QString& uid);

private:
    using Cle = std::pair<QString, QString>;  // collection, UID

    QHash<QString, EtatCollectionConnue> collections_;
    QHash<Cle, EtatElement> elements_;
    QHash<Cle, QString> parAdresse_;  // (collection, address) to UID
    QSet<QString> collectionsChangees_;
    QSet<Cle> elementsChanges_;
    // Those written by the last enregistrer(), forgotten once it is committed.
    QSet<QString> collectionsEcrites_;
    QSet<Cle> elementsEcrits_;
    // A run asks about thousands of items of one collection in a row: its
    // key is made once, not at each question.
    QString cleCollection(const QUrl& collection) const;
    mutable QUrl derniereCollection_;
    mutable QString derniereCle_;
};

} // namespace synchro
