#pragma once

#include "store/texte_compact.h"

#include <QSharedData>
#include <QString>
#include <QUuid>

#include <string>

// A record's UID as the record holds it: one pointer, nothing when it has
// none yet. Most UIDs are the "urn:uuid:" and lower-case UUID this program
// gives (random for a new record, derived from the key for an older one):
// those keep the UUID's 16 bytes instead of 45 characters of UTF-16, and
// their text is made again when read. Any other (an imported event's own,
// a synchronised occurrence's with its "#" and date, a UUID written in
// capitals) keeps its text exactly as it came.
class UidCompact {
public:
    UidCompact() = default;
    explicit UidCompact(const QString& texte);
    UidCompact& operator=(const QString& texte) { return *this = UidCompact(texte); }
    UidCompact& operator=(const char* utf8) { return *this = UidCompact(QString::fromUtf8(utf8)); }

    QString texte() const;
    operator QString() const { return texte(); }
    bool isEmpty() const { return !d_; }
    std::string toStdString() const { return texte().toStdString(); }
    // Whether it is held as a UUID's bytes (the tests look at the form).
    bool estCompact() const { return d_ && d_->texte.isEmpty(); }

    friend bool operator==(const UidCompact& a, const UidCompact& b);
    friend bool operator==(const UidCompact& a, const QString& b) { return a.texte() == b; }
    friend bool operator==(const QString& a, const UidCompact& b) { return a == b.texte(); }
    friend bool operator==(const UidCompact& a, const char* b) { return a.texte() == QString::fromUtf8(b); }

private:
    struct Bloc : QSharedData {
        QUuid uuid;          // when the text is empty: the UID is "urn:uuid:" and this UUID
        TexteCompact texte;  // any other UID, as it came
    };
    QExplicitlySharedDataPointer<Bloc> d_;
};
