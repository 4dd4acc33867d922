#include "store/identite.h"

#include "platform/services.h"

#include <QUuid>

#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>

namespace {

const QUuid ESPACE_UID(QStringLiteral("{6b1f3c1e-2a57-4c8e-9d4e-5f0c2f6a9b31}"));

// The namespace's 16 bytes as a name-based UUID hashes them (big-endian).
constexpr unsigned char ESPACE_OCTETS[16] = {0x6b, 0x1f, 0x3c, 0x1e, 0x2a, 0x57, 0x4c, 0x8e,
                                             0x9d, 0x4e, 0x5f, 0x0c, 0x2f, 0x6a, 0x9b, 0x31};

constexpr std::uint32_t tourner(std::uint32_t x, int n)
{
    return (x << n) | (x >> (32 - n));
}

// SHA-1 of a message short enough for one block (at most 55 bytes): the
// hash a name-based UUID takes its bytes from.
std::array<unsigned char, 20> sha1UnBloc(const unsigned char* message, size_t taille)
{
    unsigned char bloc[64] = {};
    std::memcpy(bloc, message, taille);
    bloc[taille] = 0x80;
    const std::uint64_t bits = static_cast<std::uint64_t>(taille) * 8;
    for (int i = 0; i < 8; ++i)
        bloc[63 - i] = static_cast<unsigned char>(bits >> (8 * i));
    std::uint32_t w[80];
    for (int i = 0; i < 16; ++i)
        w[i] = (std::uint32_t{bloc[4 * i]} << 24) | (std::uint32_t{bloc[4 * i + 1]} << 16)
               | (std::uint32_t{bloc[4 * i + 2]} << 8) | std::uint32_t{bloc[4 * i + 3]};
    for (int i = 16; i < 80; ++i)
        w[i] = tourner(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);
    std::uint32_t h[5] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
    std::uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4];
    // Four runs of twenty rounds, each with its own function and constant.
    const auto tour = [&](int i, std::uint32_t f, std::uint32_t k) {
        const std::uint32_t t = tourner(a, 5) + f + e + k + w[i];
        e = d;
        d = c;
        c = tourner(b, 30);
        b = a;
        a = t;
    };
    for (int i = 0; i < 20; ++i)
        tour(i, (b & c) | (~b & d), 0x5A827999);
    for (int i = 20; i < 40; ++i)
        tour(i, b ^ c ^ d, 0x6ED9EBA1);
    for (int i = 40; i < 60; ++i)
        tour(i, (b & c) | (b & d) | (c & d), 0x8F1BBCDC);
    for (int i = 60; i < 80; ++i)
        tour(i, b ^ c ^ d, 0xCA62C1D6);
    h[0] += a;
    h[1] += b;
    h[2] += c;
    h[3] += d;
    h[4] += e;
    std::array<unsigned char, 20> hache;
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 4; ++j)
            hache[static_cast<size_t>(4 * i + j)] = static_cast<unsigned char>(h[i] >> (24 - 8 * j));
    return hache;
}

} // namespace

QString fctUidDeTexte(const QString& texte)
{
    return QStringLiteral("urn:uuid:") + QUuid::createUuidV5(ESPACE_UID, texte).toString(QUuid::WithoutBraces);
}

QString fctUidDerive(const char* table, qint64 cle)
{
    // A save derives one for each record it writes without a UID: the UUID
    // is made here in one SHA-1 block, the same one QUuid would give for
    // "table/key" (a longer table name goes the general way).
    const size_t longueurTable = std::strlen(table);
    char chiffres[24];
    const int longueurCle = static_cast<int>(std::to_chars(chiffres, chiffres + sizeof chiffres, cle).ptr - chiffres);
    const size_t taille = 16 + longueurTable + 1 + static_cast<size_t>(longueurCle);
    if (taille > 55)
        return fctUidDeTexte(QLatin1String(table) + u'/' + QString::number(cle));
    unsigned char message[55];
    std::memcpy(message, ESPACE_OCTETS, 16);
    std::memcpy(message + 16, table, longueurTable);
    message[16 + longueurTable] = '/';
    std::memcpy(message + 17 + longueurTable, chiffres, static_cast<size_t>(longueurCle));
    std::array<unsigned char, 20> octets = sha1UnBloc(message, taille);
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
