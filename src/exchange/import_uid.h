#pragma once

#include "store/records.h"

#include <QHash>
#include <QString>

// An import finds the records it already holds by their UID: a record of
// the file whose UID a live record has is that record, changed if the file
// says otherwise, never a second one.

// The live records of one table by UID (their own, or the one derived from
// their key).
class IndexUid {
public:
    static IndexUid contacts();
    static IndexUid rendezvous();
    // The slot of the live record with this UID; 0 for none (or no UID).
    int slot(const QString& uid) const { return uid.isEmpty() ? 0 : slots_.value(uid, 0); }
    void ajouter(const QString& uid, int slot)
    {
        if (!uid.isEmpty())
            slots_.insert(uid, slot);
    }

private:
    QHash<QString, int> slots_;
};

enum class Rapprochement {
    Identique,  // the file says what the record says
    MisAJour,   // the record now shows what the file says
};

// Gives the record of this slot the shown fields the file has, when they
// differ as a user would see them (outer spaces, a "-" the export wrote for
// an empty name, a title cut as the panels cut it are no difference); its
// key, link and identity stay.
Rapprochement fctRapprocherContact(int slot, const Contact& lu);
Rapprochement fctRapprocherRendezvous(int slot, const Rendezvous& lu);
