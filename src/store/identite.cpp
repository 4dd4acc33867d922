#include "store/identite.h"

#include "platform/services.h"

#include <QCryptographicHash>
#include <QUuid>

#include <array>
#include <charconv>
#include <cstring>

namespace {

const QUuid ESPACE_UID(QStringLiteral("{6b1f3c1e-2a57-4c8e-9d4e-5f0c2f6a9b31}"));

// The namespace's 16 bytes as a name-based UUID hashes them (big-endian).
constexpr unsigned char ESPACE_OCTETS[16] = {0x6b, 0x1f, 0x3c, 0x1e, 0x2a, 0x57, 0x4c, 0x8e,
                                             0x9d, 0x4e, 0x5f, 0x0c, 0x2f, 0x6a, 0x9b, 0x31};

} // namespace

QString fctUidDeTexte(const QString& texte)
{
    return QStringLiteral("urn:uuid:") + QUuid::createUuidV5(ESPACE_UID, texte).toString(QUuid::WithoutBraces);
}

QString fctUidDerive(const char* table, qint64 cle)
{
    // A save derives one for each record it writes without a UID: the
    // name-based UUID of "table/key" (the one QUuid gives) is hashed here
    // straight from the bytes, and written without going through QUuid's
    // texts.
    char chiffres[24];
    const char* const finCle = std::to_chars(chiffres, chiffres + sizeof chiffres, cle).ptr;
    thread_local QCryptographicHash sha1(QCryptographicHash::Sha1);
    sha1.reset();
    sha1.addData(QByteArrayView(reinterpret_cast<const char*>(ESPACE_OCTETS), sizeof ESPACE_OCTETS));
    sha1.addData(QByteArrayView(table));
    sha1.addData(QByteArrayView("/", 1));
    sha1.addData(QByteArrayView(chiffres, finCle - chiffres));
    const QByteArrayView hache = sha1.resultView();
    std::array<unsigned char, 16> octets;
    std::memcpy(octets.data(), hache.data(), octets.size());
    octets[6] = static_cast<unsigned char>((octets[6] & 0x0F) | 0x50);  // version 5
    octets[8] = static_cast<unsigned char>((octets[8] & 0x3F) | 0x80);  // RFC 4122 variant
    static constexpr char HEX[] = "0123456789abcdef";
    QString uid(45, Qt::Uninitialized);
    char16_t* p = reinterpret_cast<char16_t*>(uid.data());
    for (char c : {'u', 'r', 'n', ':', 'u', 'u', 'i', 'd', ':'})
        *p++ = static_cast<char16_t>(c);
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10)
            *p++ = u'-';
        *p++ = static_cast<char16_t>(HEX[octets[static_cast<size_t>(i)] >> 4]);
        *p++ = static_cast<char16_t>(HEX[octets[static_cast<size_t>(i)] & 0x0F]);
    }
    return uid;
}

QString fctNouvelUid()
{
    return QStringLiteral("urn:uuid:") + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

qint64 fctMaintenantUtc()
{
    return platform::maintenant().toMSecsSinceEpoch();
}
