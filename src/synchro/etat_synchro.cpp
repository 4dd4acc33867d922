/*
 * Keeps what was last agreed with the server, both in memory and in two SQLite tables: each
 * collection's sync-token and ctag, and each item's UID, address, ETag and fingerprint. Items are
 * indexed twice, by (collection key, UID) and by (collection key, address key). Every change adds
 * its key to a changed set, and enregistrer writes only those keys and notes what it wrote.
 * enregistrementValide then removes the written keys from the changed sets, so a change made in
 * between stays pending. Addresses are compared through cleAdresse.
 */
#include "synchro/etat_synchro.h"

#include "platform/database.h"

namespace synchro {

QString cleAdresse(const QUrl& url)
{
    // Servers write the same address with or without escapes ("urn:uuid:"
    // or "urn%3Auuid%3A"): compared decoded.
    return url.scheme().toLower() + QStringLiteral("://") + url.authority().toLower() + url.path(QUrl::FullyDecoded);
}

namespace {

QString cle(const QUrl& url)
{
    return cleAdresse(url);
}

// The type of an object of the file's schema ("table", "view"...), empty when absent.
QString typeObjet(platform::Base& base, const char* nom)
{
    // sqlite_master lists each table, view, index and trigger of the file by name.
    platform::Requete r = base.preparer("SELECT type FROM sqlite_master WHERE name = ?1");
    r.lierTexte(1, QString::fromLatin1(nom));
    return r.suivante() ? r.texte(0) : QString();
}

} // namespace

void EtatSynchro::creerTables(platform::Base& base)
{
    // One row per collection, keyed by its address; an empty string stands for no token or no
    // ctag.
    base.executer("CREATE TABLE IF NOT EXISTS synchro_collection ("
                  " url TEXT PRIMARY KEY NOT NULL,"
                  " jeton TEXT NOT NULL DEFAULT '',"
                  " ctag TEXT NOT NULL DEFAULT '')");
    // The primary key allows one row per UID in a collection, and the UNIQUE constraint one UID
    // per address, matching the two maps kept in memory.
    base.executer("CREATE TABLE IF NOT EXISTS synchro_element ("
                  " collection TEXT NOT NULL,"
                  " uid TEXT NOT NULL,"
                  " url TEXT NOT NULL,"
                  " etag TEXT NOT NULL DEFAULT '',"
                  " empreinte TEXT NOT NULL DEFAULT '',"
                  " PRIMARY KEY (collection, uid),"
                  " UNIQUE (collection, url))");
}

bool EtatSynchro::charger(platform::Base& base, QString& erreur)
{
    *this = EtatSynchro();
    // A database error anywhere resets the state to empty and returns false with a French message.
    try {
        for (const char* table : {"synchro_collection", "synchro_element"}) {
            const QString type = typeObjet(base, table);
            // A view or other object under a table's name is refused rather than read.
            if (!type.isEmpty() && type != QLatin1String("table")) {
                erreur = QStringLiteral("La table « %1 » du fichier n'en est pas une (%2) : l'état de la "
                                        "synchronisation est ignoré.")
                             .arg(QString::fromLatin1(table), type);
                return false;
            }
            // When the first table is absent the state stays empty and the second table is not
            // checked.
            if (type.isEmpty())
                return true;  // a diary never synchronised
        }
        platform::Requete c = base.preparer("SELECT url, jeton, ctag FROM synchro_collection");
        while (c.suivante()) {
            const QUrl url(c.texte(0));
            // Rows with an empty or invalid address are skipped silently.
            if (c.estVide(0) || !url.isValid())
                continue;
            collections_.insert(cle(url), {url, c.texte(1), c.texte(2)});
        }
        platform::Requete e = base.preparer("SELECT collection, uid, url, etag, empreinte FROM synchro_element");
        while (e.suivante()) {
            const QUrl collection(e.texte(0));
            const QUrl url(e.texte(2));
            if (e.estVide(0) || e.estVide(1) || e.estVide(2) || !collection.isValid() || !url.isValid())
                continue;
            // The fingerprint is stored as hex and decoded back; the ETag is kept as UTF-8 text.
            const EtatElement etat{e.texte(1), url, e.texte(3).toUtf8(), QByteArray::fromHex(e.texte(4).toLatin1())};
            const Cle k{cle(collection), etat.uid};
            if (parAdresse_.contains({k.first, cle(url)}))
                continue;  // two items at one address: the first is kept, as the file's key wants
            elements_.insert(k, etat);
            // The address map holds the UID, so parUrl resolves an address through the UID map.
            parAdresse_.insert({k.first, cle(url)}, etat.uid);
        }
    } catch (const platform::ErreurBase& ex) {
        *this = EtatSynchro();
        erreur = QStringLiteral("L'état de la synchronisation est illisible dans le fichier (%1) : il est ignoré.")
                     .arg(ex.message());
        return false;
    }
    return true;
}

void EtatSynchro::enregistrer(platform::Base& base)
{
    // The tables are created at save time, so a diary never synchronised gets none until something
    // is written.
    creerTables(base);
    platform::Requete supprimerCollection = base.preparer("DELETE FROM synchro_collection WHERE url = ?1");
    platform::Requete ecrireCollection =
        base.preparer("INSERT OR REPLACE INTO synchro_collection (url, jeton, ctag) VALUES (?1, ?2, ?3)");
    // A changed key still in memory is inserted or replaced; a key gone from memory was forgotten,
    // and its row is deleted.
    for (const QString& url : std::as_const(collectionsChangees_)) {
        if (const auto it = collections_.constFind(url); it != collections_.constEnd()) {
            ecrireCollection.lierTexte(1, url);
            ecrireCollection.lierTexte(2, it->jetonSynchro);
            ecrireCollection.lierTexte(3, it->ctag);
            ecrireCollection.executer();
        } else {
            supprimerCollection.lierTexte(1, url);
            supprimerCollection.executer();
        }
    }
    platform::Requete supprimer = base.preparer("DELETE FROM synchro_element WHERE collection = ?1 AND uid = ?2");
    // INSERT OR REPLACE also takes away a row of another UID at the same address.
    platform::Requete ecrire = base.preparer("INSERT OR REPLACE INTO synchro_element"
                                             " (collection, uid, url, etag, empreinte) VALUES (?1, ?2, ?3, ?4, ?5)");
    // The deletes first, so that an address moved from one UID to another is free when written.
    for (const Cle& k : std::as_const(elementsChanges_)) {
        // Keys still present are written by the next loop; only forgotten ones are deleted here.
        if (elements_.contains(k))
            continue;
        supprimer.lierTexte(1, k.first);
        supprimer.lierTexte(2, k.second);
        supprimer.executer();
    }
    for (const Cle& k : std::as_const(elementsChanges_)) {
        const auto it = elements_.constFind(k);
        if (it == elements_.constEnd())
            continue;
        ecrire.lierTexte(1, k.first);
        ecrire.lierTexte(2, k.second);
        // Addresses are stored fully encoded, while the keys in memory use decoded paths.
        ecrire.lierTexte(3, it->url.toString(QUrl::FullyEncoded));
        ecrire.lierTexte(4, QString::fromUtf8(it->etag));
        ecrire.lierTexte(5, QString::fromLatin1(it->empreinte.toHex()));
        ecrire.executer();
    }
    // These copies record exactly what this save wrote. enregistrementValide later subtracts them
    // from the changed sets, and until it runs everything stays pending.
    collectionsEcrites_ = collectionsChangees_;
    elementsEcrits_ = elementsChanges_;
}

void EtatSynchro::enregistrementValide()
{
    // Only what that save wrote: a change made since stays to be written.
    collectionsChangees_.subtract(collectionsEcrites_);
    elementsChanges_.subtract(elementsEcrits_);
    collectionsEcrites_.clear();
    elementsEcrits_.clear();
}

std::optional<EtatCollectionConnue> EtatSynchro::collection(const QUrl& url) const
{
    const auto it = collections_.constFind(cle(url));
    return it == collections_.constEnd() ? std::nullopt : std::optional(*it);
}

void EtatSynchro::definirCollection(const EtatCollectionConnue& etat)
{
    collections_.insert(cle(etat.url), etat);
    collectionsChangees_.insert(cle(etat.url));
    // Taking the key out of the written set keeps enregistrementValide from clearing this newer
    // change when an earlier save that wrote the same key is confirmed.
    collectionsEcrites_.remove(cle(etat.url));
}

void EtatSynchro::oublierCollection(const QUrl& url)
{
    const QString c = cle(url);
    collections_.remove(c);
    collectionsChangees_.insert(c);
    collectionsEcrites_.remove(c);
    // Each item of the collection is forgotten too, and each is marked changed so its row is
    // deleted at the next save.
    for (const EtatElement& e : elements(url))
        oublier(url, e.uid);
}

QString EtatSynchro::cleCollection(const QUrl& collection) const
{
    // A one-entry cache: consecutive lookups in the same collection reuse its key instead of
    // rebuilding it. Because this method is const, the cached members must be mutable.
    if (derniereCle_.isEmpty() || derniereCollection_ != collection) {
        derniereCollection_ = collection;
        derniereCle_ = cle(collection);
    }
    return derniereCle_;
}

std::optional<EtatElement> EtatSynchro::parUid(const QUrl& collection, const QString& uid) const
{
    const auto it = elements_.constFind({cleCollection(collection), uid});
    return it == elements_.constEnd() ? std::nullopt : std::optional(*it);
}

std::optional<EtatElement> EtatSynchro::parUrl(const QUrl& collection, const QUrl& url) const
{
    const auto it = parAdresse_.constFind({cleCollection(collection), cle(url)});
    // The address map gives the UID, and the UID map then gives the item.
    return it == parAdresse_.constEnd() ? std::nullopt : parUid(collection, *it);
}

std::vector<EtatElement> EtatSynchro::elements(const QUrl& collection) const
{
    const QString c = cle(collection);
    std::vector<EtatElement> resultat;
    // A linear scan over the items of every collection.
    for (auto it = elements_.constBegin(); it != elements_.constEnd(); ++it)
        if (it.key().first == c)
            resultat.push_back(*it);
    return resultat;
}

void EtatSynchro::definir(const QUrl& collection, const EtatElement& etat)
{
    const QString c = cle(collection);
    // When another UID holds this address, that UID is forgotten first, so the address ends up
    // mapping only to this UID.
    if (const auto autre = parAdresse_.constFind({c, cle(etat.url)});
        autre != parAdresse_.constEnd() && *autre != etat.uid)
        oublier(collection, *autre);
    // When this UID sat at another address before, that old address entry is removed so it no
    // longer points here.
    if (const auto ancien = elements_.constFind({c, etat.uid}); ancien != elements_.constEnd())
        parAdresse_.remove({c, cle(ancien->url)});
    elements_.insert({c, etat.uid}, etat);
    parAdresse_.insert({c, cle(etat.url)}, etat.uid);
    elementsChanges_.insert({c, etat.uid});
    elementsEcrits_.remove({c, etat.uid});
}

void EtatSynchro::oublier(const QUrl& collection, const QString& uid)
{
    const Cle k{cle(collection), uid};
    // Forgetting an unknown UID still marks its key changed, so any row the file holds for it is
    // deleted at the next save.
    if (const auto it = elements_.constFind(k); it != elements_.constEnd()) {
        parAdresse_.remove({k.first, cle(it->url)});
        elements_.remove(k);
    }
    elementsChanges_.insert(k);
    elementsEcrits_.remove(k);
}

} // namespace synchro
