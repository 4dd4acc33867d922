/*
 * Saves the password first, under a keyring key built from the account's address and user name,
 * and then the account. If the account cannot be saved, the password just stored is forgotten
 * again. Once both are kept, the password of the account read before the save is forgotten, but
 * only when its key differs from the new one.
 */
#include "app/compte_synchro.h"

#include "synchro/trousseau.h"

bool fctEnregistrerCompteSynchro(const synchro::CompteEnregistre& compte, const std::optional<QString>& motDePasse,
                                 QString& erreur)
{
    const std::optional<synchro::CompteEnregistre> ancien = synchro::lireCompte();
    const QString cle = synchro::cleTrousseau(compte.adresse.toString(), compte.utilisateur);
    QString raison;
    if (motDePasse && !synchro::enregistrerMotDePasse(cle, *motDePasse, raison)) {
        erreur = QStringLiteral("Le mot de passe n'a pas pu être gardé : %1. Rien n'a été enregistré.").arg(raison);
        return false;
    }
    if (!synchro::enregistrerCompte(compte, raison)) {
        QString ignore;
        if (motDePasse)
            synchro::oublierMotDePasse(cle, ignore);
        erreur = raison + QStringLiteral(" Rien n'a été enregistré.");
        return false;
    }
    // The old account was read before the save. A failure to forget its password still returns
    // true, and its reason is dropped.
    if (ancien) {
        const QString ancienneCle = synchro::cleTrousseau(ancien->adresse.toString(), ancien->utilisateur);
        if (ancienneCle != cle)
            synchro::oublierMotDePasse(ancienneCle, raison);
    }
    return true;
}
