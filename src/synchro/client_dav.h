#pragma once

#include "synchro/collection.h"
#include "synchro/compte.h"
#include "synchro/elements.h"
#include "synchro/erreur.h"
#include "synchro/multistatus.h"
#include "synchro/transport.h"

#include <QObject>

#include <memory>

// The CalDAV/CardDAV engine: each call starts one operation and returns its
// number at once; the operation ends with exactly one signal carrying that
// number (its result, a conflict, or echec with the French message). Several
// operations may run at once. Nothing here touches the diary: the caller
// decides what the answers mean for its records.

namespace synchro {

class ClientDav : public QObject {
    Q_OBJECT
public:
    explicit ClientDav(Compte compte, QObject* parent = nullptr);

    // RFC 6764: the address given, then its well-known URLs, to the
    // principal, its calendar and address-book homes and their collections.
    quint64 decouvrir();
    // What changed in a collection since the token or ctag of the last read
    // (empty: everything).
    quint64 lireCollection(const Collection& collection, const QString& jetonConnu, const QString& ctagConnu);
    // The contents of these items (calendar-multiget / addressbook-multiget);
    // items gone meanwhile are left out of the answer.
    quint64 recuperer(const Collection& collection, const QList<QUrl>& elements);
    // A new item (etagConnu empty: If-None-Match: *, never over an existing
    // one) or a change of the version read (If-Match).
    quint64 ecrire(const QUrl& element, const QByteArray& donnees, bool carte, const QByteArray& etagConnu);
    // A delete of the version read (If-Match).
    quint64 supprimer(const QUrl& element, const QByteArray& etagConnu);

    // Where a new item of this collection goes, named after its UID.
    static QUrl adresseNouvelElement(const Collection& collection, const QString& uid, bool carte);

    int requetesEnvoyees() const { return transport_.requetesEnvoyees(); }

signals:
    void decouverteTerminee(quint64 numero, const synchro::Decouverte& decouverte);
    void collectionLue(quint64 numero, const synchro::EtatCollection& etat);
    void elementsRecuperes(quint64 numero, const QList<synchro::ElementDistant>& elements);
    // etag empty when the server changed what it stored and sent no ETag:
    // read the item again before the next change.
    void elementEcrit(quint64 numero, const QUrl& element, const QByteArray& etag);
    void elementSupprime(quint64 numero, const QUrl& element);
    // 412: the item changed (or appeared) on the server since it was read.
    // Nothing was written.
    void conflit(quint64 numero, const QUrl& element);
    void echec(quint64 numero, const synchro::Erreur& erreur);

private:
    struct Decouvrir;
    struct Lire;
    struct Recuperer;

    quint64 nouveauNumero() { return ++dernierNumero_; }
    void propfind(const QUrl& url, int profondeur, const QByteArray& corps,
                  std::function<void(const Multistatus&, const Reponse&, const Erreur&)> suite);
    void report(const QUrl& url, int profondeur, const QByteArray& corps,
                std::function<void(const Multistatus&, const Reponse&, const Erreur&)> suite);
    void multistatus(Demande demande, std::function<void(const Multistatus&, const Reponse&, const Erreur&)> suite);

    void chercherPrincipal(std::shared_ptr<Decouvrir> etat);
    void lireDossiers(std::shared_ptr<Decouvrir> etat);
    void listerDossier(std::shared_ptr<Decouvrir> etat);
    void lireParSynchro(std::shared_ptr<Lire> etat);
    void lireParEtags(std::shared_ptr<Lire> etat);
    void recupererLot(std::shared_ptr<Recuperer> etat);

    Transport transport_;
    quint64 dernierNumero_ = 0;
};

} // namespace synchro
