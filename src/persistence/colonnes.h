#pragma once

// The columns of the two tables of bdd.mdb and the record field each holds,
// in the order of the file's schema. The schema, the load, the save, the
// recovery file and the read-only export are all built from these lists:
// a new field is one line here (and its place in the record and the panels).

#include "store/records.h"

#include <span>
#include <variant>

template <typename Fiche>
using ChampColonne = std::variant<QString Fiche::*, qint16 Fiche::*, qint64 Fiche::*>;

template <typename Fiche>
struct Colonne {
    const char* nom;
    ChampColonne<Fiche> champ;
    bool requise = false;  // a row with this column empty is left in the file, never loaded
};

template <typename Fiche>
struct TableBase {
    const char* nom;
    const char* cle;  // the identifier column, given by the database
    qint64 Fiche::*champCle;
    std::span<const Colonne<Fiche>> colonnes;  // the columns the program writes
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
