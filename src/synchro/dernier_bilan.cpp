/*
 * Keeps the last run's result as three keys of the settings file's Synchronisation section and
 * reads them back, with the end stored as ISO text in UTC.
 */
#include "synchro/dernier_bilan.h"

#include "platform/configuration.h"

#include <QSettings>

namespace synchro {

namespace {

const QString REUSSI = QStringLiteral("Synchronisation/DernierReussi");
const QString MESSAGE = QStringLiteral("Synchronisation/DernierMessage");
const QString FIN = QStringLiteral("Synchronisation/DerniereFin");

} // namespace

void enregistrerDernierBilan(const BilanSynchro& bilan)
{
    QSettings s(platform::cheminParametres(), QSettings::IniFormat);
    s.setValue(REUSSI, bilan.reussi);
    s.setValue(MESSAGE, bilan.message);
    // Stored in UTC, so the instant read back does not depend on the zone of the run that wrote
    // it.
    s.setValue(FIN, bilan.fin.toUTC().toString(Qt::ISODate));
    // The status is not checked after sync, so a failed write goes unnoticed.
    s.sync();
}

std::optional<BilanSynchro> lireDernierBilan()
{
    const QSettings s(platform::cheminParametres(), QSettings::IniFormat);
    BilanSynchro b;
    b.fin = QDateTime::fromString(s.value(FIN).toString(), Qt::ISODate);
    b.message = s.value(MESSAGE).toString();
    // A missing or unparsable end, or an empty message, counts as no kept result.
    if (!b.fin.isValid() || b.message.isEmpty())
        return std::nullopt;
    b.fin = b.fin.toUTC();
    b.reussi = s.value(REUSSI).toBool();
    return b;
}

} // namespace synchro
