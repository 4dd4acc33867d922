#pragma once

#include <QString>

namespace platform { class Base; class Requete; }
struct Identite;

// The records' identities in the file: the schema's version and its upgrade,
// the companion tables' check and repair, and their reading. Their writing
// goes with the journals' (persistence/ecriture_journaux.cpp).

// The file's schema version (PRAGMA user_version).
int fctVersionSchema(platform::Base& base);

// What the file's companion tables are: all there as this program makes
// them, some missing (a file from before identities), or one damaged (a
// view or another kind of object in its place, other columns or types, no
// uniqueness of the UIDs).
struct ExamenCompagnes {
    bool toutesPresentes = true;
    bool endommagee = false;
    QString table;   // the first damaged one
    QString raison;  // in French
};
ExamenCompagnes fctExaminerCompagnes(platform::Base& base);

inline const QString MSG_VERSION_RECENTE = QStringLiteral(
    "Ce fichier a été enregistré par une version plus récente de Corvane (format %1 ; cette version lit "
    "jusqu'au format %2).\n%3\n\nLe fichier n'a pas été modifié. Installez une version récente de Corvane "
    "pour l'ouvrir.");

inline const QString MSG_COMPAGNE_ENDOMMAGEE = QStringLiteral(
    "Dans la base de données\n%1\nla table « %2 », qui garde l'identité des fiches, était endommagée (%3). "
    "Elle a été mise de côté et refaite : vos contacts et rendez-vous sont intacts, ceux qui avaient été "
    "modifiés reprennent l'identifiant de leur numéro.");

// Inside the load's write transaction, after the described tables were
// read: a file of an older version is first copied beside itself as
// bdd-avant-version-N.mdb, then damaged companions are set aside under a new
// name (a view dropped), missing ones created, and the version written.
// Throws platform::ErreurBase; the caller rolls the step back.
void subMonterSchema(platform::Base& base, int version);
// The copy's path for this database and version.
QString fctCheminAvantVersion(const QString& base, int version);

// Gives the loaded records the identities their companion rows hold; a
// record without one keeps an empty UID (the one derived from its key).
void subLireIdentites(platform::Base& base);
// Only how each loaded appointment repeats (the text of its Horaire), for a
// reading that needs no other part of the identities.
void subLireHoraires(platform::Base& base);
