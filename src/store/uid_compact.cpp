#include "store/uid_compact.h"

#include <type_traits>

namespace {

constexpr QLatin1StringView PREFIXE("urn:uuid:");
constexpr qsizetype LONGUEUR_UUID = 36;  // 8-4-4-4-12 hexadecimal digits

static_assert(sizeof(QUuid) == 16 && std::is_trivially_copyable_v<QUuid>);
static_assert(sizeof(TexteCompact) == 8);

} // namespace

UidCompact::UidCompact(const QString& texte)
{
    if (texte.isEmpty())
        return;
    if (texte.size() == PREFIXE.size() + LONGUEUR_UUID && texte.startsWith(PREFIXE)) {
        const QStringView chiffres = QStringView(texte).mid(PREFIXE.size());
        const QUuid uuid = QUuid::fromString(chiffres);
        // Only a text the UUID gives back exactly (lower case, dashes) is
        // kept as its bytes: the UID read back is the very text it came as.
        if (!uuid.isNull() && uuid.toString(QUuid::WithoutBraces) == chiffres) {
            std::memcpy(octets_, &uuid, sizeof uuid);
            if (!estTexte())
                return;
        }
    }
    new (octets_) TexteCompact(texte);
    std::memcpy(octets_ + 8, &MARQUE_TEXTE, sizeof MARQUE_TEXTE);
}

QString UidCompact::texte() const
{
    if (isEmpty())
        return QString();
    if (estTexte())
        return texteGarde().texte();
    QUuid uuid;
    std::memcpy(&uuid, octets_, sizeof uuid);
    return PREFIXE + uuid.toString(QUuid::WithoutBraces);
}

bool operator==(const UidCompact& a, const UidCompact& b)
{
    if (a.estTexte() != b.estTexte())
        return false;  // the same text always takes the same form
    if (a.estTexte())
        return a.texteGarde() == b.texteGarde();
    return std::memcmp(a.octets_, b.octets_, sizeof a.octets_) == 0;
}
