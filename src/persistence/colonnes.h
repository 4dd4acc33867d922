#pragma once

// The columns of the two tables of bdd.mdb and the record field each holds,
// in the order of the file's schema. The schema, the load, the save, the
// recovery file and the read-only export are all built from these lists:
// a new field is one line here (and its place in the record and the panels).

#include "store/records.h"

#include <span>
#include <variant>

template <typename Fiche>
using ChampColonne =
    std::variant<QString Fiche::*, TexteCommun Fiche::*, TexteCompact Fiche::*, UidCompact Fiche::*, qint16 Fiche::*, qint64 Fiche::*>;

template <typename Fiche>
struct Colonne {
    const char* nom;
    ChampColonne<Fiche> champ;
    bool requise = false;  // a row with this column empty is left in the file, never loaded
    bool unique = false;   // the file refuses two rows with the same value
};

template <typename Fiche>
struct TableBase {
    const char* nom;
    const char* cle;  // the identifier column, given by the database
    qint64 Fiche::*champCle;
    std::span<const Colonne<Fiche>> colonnes;  // the columns the program writes
    bool cleDonnee = false;  // a companion's key: the described record's key, not the database's
};

inline constexpr Colonne<Contact> COLONNES_CONTACT[] = {
    {"Nom", &Contact::Nom},
    {"Prenom", &Contact::Prenom},
    {"Adresse1", &Contact::Adresse1},
    {"Adresse2", &Contact::Adresse2},
    {"CP", &Contact::CP},
    {"Ville", &Contact::Ville},
    {"Pays", &Contact::Pays},
    {"Telephone", &Contact::Telephone},
    {"Telecopie", &Contact::Telecopie},
    {"Societe", &Contact::Societe},
    {"Portable", &Contact::Portable},
    {"Email", &Contact::Email},
    {"Note", &Contact::Note},
};

inline constexpr Colonne<Rendezvous> COLONNES_RENDEZVOUS[] = {
    {"Date", &Rendezvous::Date, true},
    {"Heure_debut", &Rendezvous::Heure_debut, true},
    {"Heure_fin", &Rendezvous::Heure_fin},
    {"Titre", &Rendezvous::Titre, true},
    {"Description", &Rendezvous::Description},
    {"Priorite", &Rendezvous::Priorite},
    {"Id_contact", &Rendezvous::Id_contact},
};

inline constexpr TableBase<Contact> TABLE_CONTACT{"contact", "Id_contact", &Contact::Id_contact,
                                                  COLONNES_CONTACT};
inline constexpr TableBase<Rendezvous> TABLE_RENDEZVOUS{"rendezvous", "Id_rendezvous",
                                                        &Rendezvous::Id_rendezvous, COLONNES_RENDEZVOUS};

// Beside the two described tables, which stay exactly as an older Corvane
// reads and writes them, the file keeps each record's identity in a
// companion table keyed by the record's key, and the deleted records'
// tombstones. A record without a companion row (a row of a file from before
// identities, or written by an older Corvane) has the UID derived from its
// key (fctUidDerive) and no known change time; its row is written the first
// time the record changes. Later companions (a synchronisation's per-item
// state: href, ETag, fingerprint at the last exchange) are declared here the
// same way and keyed the same way.
inline constexpr Colonne<Identite> COLONNES_IDENTITE[] = {
    {"Uid", &Identite::Uid, true, true},
    {"Modifie", &Identite::Modifie},
    {"Proprietes", &Identite::Proprietes},
    {"Horaire", &Identite::Horaire},
};
inline constexpr TableBase<Identite> IDENTITE_CONTACT{"contact_identite", "Id", nullptr, COLONNES_IDENTITE, true};
inline constexpr TableBase<Identite> IDENTITE_RENDEZVOUS{"rendezvous_identite", "Id", nullptr, COLONNES_IDENTITE,
                                                         true};

// A deleted record: its UID, its table's name and when it was deleted, so a
// copy elsewhere (an export re-imported, a server) learns it is gone.
struct Tombe {
    QString Uid;
    QString Fiche;
    qint64 Supprime = 0;  // milliseconds since 1970 UTC
    qint64 Id = 0;
};
inline constexpr Colonne<Tombe> COLONNES_TOMBE[] = {
    {"Uid", &Tombe::Uid, true},
    {"Fiche", &Tombe::Fiche, true},
    {"Supprime", &Tombe::Supprime},
};
inline constexpr TableBase<Tombe> TABLE_TOMBES{"suppression", "Id", &Tombe::Id, COLONNES_TOMBE};

// The file's schema version (PRAGMA user_version): 0 is the described tables
// alone, 1 adds the companions above. Each new version is one more step of
// the upgrade at load (persistence/identites.cpp).
inline constexpr int VERSION_SCHEMA = 1;
