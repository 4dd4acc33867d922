#pragma once

#include "store/texte_commun.h"
#include "store/uid_compact.h"

#include <QString>
#include <QtGlobal>

// What makes a record itself beyond this run's slot: a UID that never
// changes (the same in every export and, later, on a synchronised server),
// the time of its last change, and the content it came with that the
// windows do not show. The file keeps it beside the described tables, so an
// older Corvane still reads the file.
struct Identite {
    UidCompact Uid;       // empty: none given yet; written as the one derived from the key
    qint64 Modifie = 0;   // last change, milliseconds since 1970 UTC; 0 when unknown
    // The content lines an imported event or card brought that Corvane does
    // not show (location, alarms, attendees, extra phones...), as they came;
    // a repeating appointment's rule and a synchronised copy's extra lines
    // have their place here too.
    TexteCommun Proprietes;   // empty in most records: a pointer, nothing more
    // How an appointment repeats, lasts all day or covers several days, as
    // the text of its Horaire (store/horaire.h); empty for a plain one.
    TexteCommun Horaire;
    bool operator==(const Identite&) const = default;
};

// The UID the exports have always given a stored record: a name-based UUID
// of its table and key ("contact", 12), so files already exported keep
// matching the records of a file made before identities.
QString fctUidDerive(const char* table, qint64 cle);
// The UID of a record with no key yet, derived from its text (as the exports
// did for records not yet saved).
QString fctUidDeTexte(const QString& texte);
// A new random UID ("urn:uuid:" and a version 4 UUID).
QString fctNouvelUid();
// Now, in milliseconds since 1970 UTC, by the program's clock.
qint64 fctMaintenantUtc();
