#pragma once

#include "exchange/lecture.h"
#include "synchro/fiches_locales.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

// A server's item read into records and put in the diary, through the core's
// operations, in place of the records of the same UID; and the other ways
// the synchronisation changes the diary (a delete, a conflict's copy).

namespace synchro {

struct ObjetRecu {
    QString uid;       // the object's: a series' without any "#"
    bool carte = false;
    std::vector<echange::Lu<Rendezvous>> rendezvous;  // the series first, then its changed occurrences
    std::optional<echange::Lu<Contact>> contact;
    QString proprietes;  // every record's kept lines together, to tell a change of them
    // Corvane can hold it (an event with a title, a card with a name).
    bool gardable() const { return carte ? contact.has_value() : !rendezvous.empty(); }
};

// nullopt when the bytes are not one calendar object or card. "nomParDefaut"
// names an object with no UID (the item's address's last part), so it keeps
// one name on both sides.
std::optional<ObjetRecu> lireObjet(const QByteArray& donnees, bool carte, const QString& nomParDefaut);
QByteArray empreinteObjet(const ObjetRecu& objet, const FichesLocales& fiches);
// The kept lines of the object's records in the diary, as ObjetRecu::proprietes says them.
QString proprietesLocales(const QString& uid, bool carte, const FichesLocales& fiches);

void appliquerObjet(const ObjetRecu& objet, FichesLocales& fiches);
void supprimerLocal(const QString& uid, bool carte, FichesLocales& fiches);
// The local version becomes a new record of its own UID, its title (a
// contact: its last name) ending with " (conflit)".
void copierEnConflit(const QString& uid, bool carte, FichesLocales& fiches);

inline const QString SUFFIXE_CONFLIT = QStringLiteral(" (conflit)");

} // namespace synchro
