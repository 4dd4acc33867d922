/*
 * Turns each asynchronous ClientDav operation into a call that returns its outcome. Each public
 * method starts its operation on the wrapped client, which hands back a request number, and passes
 * that number and the matching success signal to attendre. attendre runs a local event loop until
 * a signal carrying that number arrives (success, conflict or failure) or until the stop test set
 * by interrompreSi answers true. It then returns what it saw as a Resultat.
 */
#include "synchro/client_bloquant.h"

#include <QEventLoop>
#include <QTimer>

namespace synchro {

ClientBloquant::ClientBloquant(Compte compte) : client_(std::move(compte)) {}

// The Valeur callable turns the arguments that follow the number in the success signal into the
// Resultat's value.
template <typename T, typename... Args, typename Valeur>
Resultat<T> ClientBloquant::attendre(quint64 numero, void (ClientDav::*signal)(quint64, Args...), Valeur valeur)
{
    // The operation's end always comes through the event loop, so connecting
    // after starting it misses nothing.
    Resultat<T> resultat;
    QEventLoop boucle;
    // Each connection uses boucle as its context, so Qt drops it when boucle is destroyed on
    // return. A later signal for the same number then never reaches the destroyed locals.
    QObject::connect(&client_, signal, &boucle, [&](quint64 n, Args... arguments) {
        // Other operations on the same client emit with other numbers, and those signals are
        // ignored here.
        if (n != numero)
            return;
        resultat.valeur = valeur(arguments...);
        boucle.quit();
    });
    QObject::connect(&client_, &ClientDav::conflit, &boucle, [&](quint64 n, const QUrl&) {
        if (n != numero)
            return;
        resultat.conflit = true;
        boucle.quit();
    });
    QObject::connect(&client_, &ClientDav::echec, &boucle, [&](quint64 n, const Erreur& e) {
        if (n != numero)
            return;
        resultat.erreur = e;
        boucle.quit();
    });
    // The timer only exists while this wait runs, and every 50 ms it asks arret_ whether to stop.
    // With no stop test set, only the operation's own signals end the loop.
    QTimer garde;
    if (arret_) {
        QObject::connect(&garde, &QTimer::timeout, &boucle, [&] {
            if (!arret_())
                return;
            resultat.erreur = Erreur{GenreErreur::Delai,
                                     QStringLiteral("La synchronisation a été interrompue avant la fin : le reste se "
                                                    "fera à la prochaine."),
                                     0, {}, {}};
            boucle.quit();
        });
        garde.start(50);
    }
    boucle.exec();
    return resultat;
}

Resultat<Decouverte> ClientBloquant::decouvrir()
{
    return attendre<Decouverte>(client_.decouvrir(), &ClientDav::decouverteTerminee,
                                [](const Decouverte& d) { return d; });
}

Resultat<EtatCollection> ClientBloquant::lireCollection(const Collection& collection, const QString& jetonConnu,
                                                        const QString& ctagConnu)
{
    return attendre<EtatCollection>(client_.lireCollection(collection, jetonConnu, ctagConnu),
                                    &ClientDav::collectionLue, [](const EtatCollection& e) { return e; });
}

Resultat<QList<ElementDistant>> ClientBloquant::recuperer(const Collection& collection, const QList<QUrl>& elements)
{
    return attendre<QList<ElementDistant>>(client_.recuperer(collection, elements), &ClientDav::elementsRecuperes,
                                           [](const QList<ElementDistant>& l) { return l; });
}

Resultat<QByteArray> ClientBloquant::ecrire(const QUrl& element, const QByteArray& donnees, bool carte,
                                            const QByteArray& etagConnu)
{
    // The value is the ETag passed by elementEcrit, which is empty when the server's ETag was
    // weak.
    return attendre<QByteArray>(client_.ecrire(element, donnees, carte, etagConnu), &ClientDav::elementEcrit,
                                [](const QUrl&, const QByteArray& etag) { return etag; });
}

Resultat<bool> ClientBloquant::supprimer(const QUrl& element, const QByteArray& etagConnu)
{
    // A successful delete carries only the URL, so the value is simply true.
    return attendre<bool>(client_.supprimer(element, etagConnu), &ClientDav::elementSupprime,
                          [](const QUrl&) { return true; });
}

} // namespace synchro
