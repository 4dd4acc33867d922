#pragma once

#include "synchro/client_dav.h"

#include <functional>

// The engine's operations run to their end, for the command line and
// scripts: each call turns the event loop until its operation's signal.

namespace synchro {

template <typename T>
struct Resultat {
    T valeur{};
    Erreur erreur;
    bool conflit = false;  // a write or delete refused with 412
    bool reussi() const { return !erreur.estErreur() && !conflit; }
};

class ClientBloquant {
public:
    explicit ClientBloquant(Compte compte);

    Resultat<Decouverte> decouvrir();
    Resultat<EtatCollection> lireCollection(const Collection& collection, const QString& jetonConnu = {},
                                           const QString& ctagConnu = {});
    Resultat<QList<ElementDistant>> recuperer(const Collection& collection, const QList<QUrl>& elements);
    Resultat<QByteArray> ecrire(const QUrl& element, const QByteArray& donnees, bool carte,
                                const QByteArray& etagConnu = {});  // the new ETag
    Resultat<bool> supprimer(const QUrl& element, const QByteArray& etagConnu);

    ClientDav& client() { return client_; }
    // Looked at while an operation waits: once true, the wait ends as a
    // failure at once (the request's answer, if it comes, is left unread).
    void interrompreSi(std::function<bool()> arret) { arret_ = std::move(arret); }

private:
    template <typename T, typename... Args, typename Valeur>
    Resultat<T> attendre(quint64 numero, void (ClientDav::*signal)(quint64, Args...), Valeur valeur);

    ClientDav client_;
    std::function<bool()> arret_;
};

} // namespace synchro
