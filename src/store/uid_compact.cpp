#include "store/uid_compact.h"

namespace {

constexpr QLatin1StringView PREFIXE("urn:uuid:");
constexpr qsizetype LONGUEUR_UUID = 36;  // 8-4-4-4-12 hexadecimal digits

} // namespace

UidCompact::UidCompact(const QString& texte)
{
    if (texte.isEmpty())
        return;
    d_ = new Bloc;
    if (texte.size() == PREFIXE.size() + LONGUEUR_UUID && texte.startsWith(PREFIXE)) {
        const QStringView chiffres = QStringView(texte).mid(PREFIXE.size());
        const QUuid uuid = QUuid::fromString(chiffres);
        // Only a text the UUID gives back exactly (lower case, dashes) is
        // kept as its bytes: the UID read back is the very text it came as.
        if (!uuid.isNull() && uuid.toString(QUuid::WithoutBraces) == chiffres) {
            d_->uuid = uuid;
            return;
        }
    }
    d_->texte = texte;
}

QString UidCompact::texte() const
{
    if (!d_)
        return QString();
    if (!d_->texte.isEmpty())
        return d_->texte;
    return PREFIXE + d_->uuid.toString(QUuid::WithoutBraces);
}

bool operator==(const UidCompact& a, const UidCompact& b)
{
    if (a.d_ == b.d_)
        return true;
    if (a.estCompact() && b.estCompact())
        return a.d_->uuid == b.d_->uuid;
    return a.texte() == b.texte();
}
