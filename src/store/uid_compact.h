#pragma once

#include "store/texte_compact.h"

#include <QString>
#include <QUuid>

#include <cstring>
#include <new>
#include <string>

// A record's UID as the record holds it, in sixteen bytes and nothing beside
// them. Most UIDs are the "urn:uuid:" and lower-case UUID this program gives
// (random for a new record, derived from the key for an older one): those
// are the UUID's own 16 bytes, and their text is made again when read. Any
// other (an imported event's own, a synchronised occurrence's with its "#"
// and date, a UUID written in capitals) keeps its text exactly as it came,
// as a TexteCompact in the first eight bytes with a mark in the last eight
// that no UUID kept as bytes has. All zero is no UID yet.
class UidCompact {
public:
    UidCompact() = default;
    explicit UidCompact(const QString& texte);
    UidCompact(const UidCompact& autre) { copier(autre); }
    UidCompact& operator=(const UidCompact& autre)
    {
        if (this != &autre) {
            vider();
            copier(autre);
        }
        return *this;
    }
    ~UidCompact() { vider(); }
    UidCompact& operator=(const QString& texte) { return *this = UidCompact(texte); }
    UidCompact& operator=(const char* utf8) { return *this = UidCompact(QString::fromUtf8(utf8)); }

    QString texte() const;
    operator QString() const { return texte(); }
    bool isEmpty() const { return haut() == 0 && bas() == 0; }
    std::string toStdString() const { return texte().toStdString(); }
    // Whether it is held as a UUID's bytes (the tests look at the form).
    bool estCompact() const { return !isEmpty() && !estTexte(); }

    friend bool operator==(const UidCompact& a, const UidCompact& b);
    friend bool operator==(const UidCompact& a, const QString& b) { return a.texte() == b; }
    friend bool operator==(const QString& a, const UidCompact& b) { return a == b.texte(); }
    friend bool operator==(const UidCompact& a, const char* b) { return a.texte() == QString::fromUtf8(b); }

private:
    // The last eight bytes of a UID held as text; a UUID whose own last
    // eight bytes are these is held as text too.
    static constexpr quint64 MARQUE_TEXTE = ~quint64{0};

    quint64 bas() const
    {
        quint64 m;
        std::memcpy(&m, octets_, sizeof m);
        return m;
    }
    quint64 haut() const
    {
        quint64 m;
        std::memcpy(&m, octets_ + 8, sizeof m);
        return m;
    }
    bool estTexte() const { return haut() == MARQUE_TEXTE; }
    const TexteCompact& texteGarde() const { return *std::launder(reinterpret_cast<const TexteCompact*>(octets_)); }
    void copier(const UidCompact& autre)
    {
        if (autre.estTexte()) {
            new (octets_) TexteCompact(autre.texteGarde());
            std::memcpy(octets_ + 8, &MARQUE_TEXTE, sizeof MARQUE_TEXTE);
        } else {
            std::memcpy(octets_, autre.octets_, sizeof octets_);
        }
    }
    void vider()
    {
        if (estTexte())
            std::launder(reinterpret_cast<TexteCompact*>(octets_))->~TexteCompact();
        std::memset(octets_, 0, sizeof octets_);
    }

    alignas(TexteCompact) unsigned char octets_[16] = {};
};
