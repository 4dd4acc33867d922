#include "store/identite.h"

#include "platform/services.h"

#include <QUuid>

namespace {

const QUuid ESPACE_UID(QStringLiteral("{6b1f3c1e-2a57-4c8e-9d4e-5f0c2f6a9b31}"));

} // namespace

QString fctUidDeTexte(const QString& texte)
{
    return QStringLiteral("urn:uuid:") + QUuid::createUuidV5(ESPACE_UID, texte).toString(QUuid::WithoutBraces);
}

QString fctUidDerive(const char* table, qint64 cle)
{
    return fctUidDeTexte(QLatin1String(table) + u'/' + QString::number(cle));
}

QString fctNouvelUid()
{
    return QStringLiteral("urn:uuid:") + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

qint64 fctMaintenantUtc()
{
    return platform::maintenant().toMSecsSinceEpoch();
}
