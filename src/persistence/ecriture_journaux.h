#pragma once

#include <QString>
#include <QtGlobal>

#include <unordered_map>
#include <vector>

#include "platform/database.h"
#include "store/journal.h"

// Writing this run's journals into a database: the save writes them into
// bdd.mdb, the recovery file into a copy. A change or a delete reaches
// exactly the row its record came from, still as it was when last read or
// written, or the whole write is refused as a conflict.

inline const QString MSG_CONFLIT = QStringLiteral(
    "Le fichier a été modifié ou remplacé par un autre programme depuis l'ouverture de Corvane "
    "(outil de synchronisation, restauration d'une sauvegarde, autre copie de l'agenda) : "
    "l'enregistrement écraserait des données qui ne sont pas celles que vous avez modifiées.");
inline const QString MSG_TABLE_DOUTEUSE = QStringLiteral(
    "Ce fichier n'est pas une base Corvane digne de confiance : « %1 » n'y est pas une vraie table.");

// A save refused because the file no longer holds what was loaded.
struct ConflitSauvegarde {
    QString raison;
};

// Where each record of the file came from: its row and that row's
// fingerprint as the program last read or wrote it.
struct LigneChargee {
    qint64 rowid = 0;
    qint64 empreinte = 0;
};
// By slot; a slot past the end or with rowid 0 has no row in the file.
using LignesChargees = std::vector<LigneChargee>;
extern LignesChargees lignesContact;
extern LignesChargees lignesRendezvous;
void noterLigne(LignesChargees& lignes, int slot, LigneChargee ligne);

// How many contacts the load read, and whether their keys increase with
// their slots (a file whose key is its row number): a link is then checked
// without passing over the whole address book.
struct ContactsCharges {
    int nombre = 0;
    bool clesCroissantes = true;
};
extern ContactsCharges contactsCharges;

// The rows the load passed over (no key, a required column empty), each
// column as stored (the key first, as sqlColonnesLues lists them): a
// recovery file made from memory keeps them. A file seldom has any.
using RangeeBrute = std::vector<platform::ValeurBrute>;
extern std::vector<RangeeBrute> ignoreesContact;
extern std::vector<RangeeBrute> ignoreesRendezvous;

// What a write did to the file, for the records once it is committed: the
// keys the inserts got and the rows written with their new fingerprints.
struct BilanEcriture {
    std::unordered_map<int, qint64> clesContacts;      // added contact slot -> its key
    std::unordered_map<int, qint64> clesRendezvous;    // added appointment slot -> its key
    std::vector<std::pair<int, LigneChargee>> ecritsContact;     // slot -> its row now
    std::vector<std::pair<int, LigneChargee>> ecritsRendezvous;
};

// Both tables must be plain tables of the file: a view or a virtual table
// under their name is code the file brings with it.
void exigerTables(platform::Base& base);

// Replays both journals into an open transaction of that database, which
// must hold the rows as they were last read or written. Throws
// platform::ErreurBase, or ConflitSauvegarde when a row is no longer the one
// that was read.
BilanEcriture subEcrireJournaux(platform::Base& base);

// What memory gives back when a write it already took is not committed
// after all: the journals that write replayed and the rows its records had
// before it.
struct RetourBilan {
    Journal contact;
    Journal rendezvous;
    std::vector<std::pair<int, LigneChargee>> lignesContact;
    std::vector<std::pair<int, LigneChargee>> lignesRendezvous;
};

// Once the transaction holding that write is committed (or about to be, by
// another thread): the keys go into the records, links to contacts added
// this run become keys, each written row's fingerprint is kept and the
// journals are emptied, so the next save writes only what changes from now
// on. Returns what subReprendreBilan needs if that commit fails.
RetourBilan subAppliquerBilan(const BilanEcriture& bilan);

// That commit failed: the file holds what it held before, so the records it
// wrote are to be written again, merged with the changes made since. Added
// records keep the keys they were given (the next insert asks for the same
// key: another program that took it meanwhile is a conflict), so whatever
// names them since stays right; one deleted since is forgotten, as a record
// added then deleted before any save.
void subReprendreBilan(RetourBilan&& retour);

bool journauxVides();

// Copy one record into a prepared row (the text columns in table order,
// then for appointments Priorite and Id_contact).
void subEcrireContact(platform::Requete& ligne, int slot);
void subEcrireRendezvous(platform::Requete& ligne, int slot);
