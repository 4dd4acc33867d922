#include "exchange/fuseaux.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace echange {

namespace {

// A name the system's time-zone database holds. Qt takes any other text
// as a POSIX rule with no offset, so "PST" would silently be UTC. The
// database's old bare names ("EST", "CET", "EST5EDT") count only when the
// file does not define them itself: "EST" in a file usually means New York
// with its summer time, the database's "EST" has none.
bool zoneConnue(const QByteArray& nom, bool definiParLeFichier)
{
    if (nom.isEmpty() || nom.contains("..") || nom.startsWith('/'))
        return false;
    if (QTimeZone::isTimeZoneIdAvailable(nom))
        return true;
    static const QRegularExpression forme(QStringLiteral("^[A-Za-z0-9_+\\-/]+$"));
    return (nom.contains('/') || !definiParLeFichier) && forme.match(QString::fromLatin1(nom)).hasMatch()
           && QFileInfo(QStringLiteral("/usr/share/zoneinfo/") + QString::fromLatin1(nom)).isFile();
}

// A zone definition libical can expand in bounded time: yearly changes
// only, and a few fixed dates.
bool definitionSaine(icalcomponent* vtimezone)
{
    int dates = 0;
    for (icalcomponent* c = icalcomponent_get_first_component(vtimezone, ICAL_ANY_COMPONENT); c;
         c = icalcomponent_get_next_component(vtimezone, ICAL_ANY_COMPONENT)) {
        const icaltimetype debut = icalcomponent_get_dtstart(c);
        if (icaltime_is_null_time(debut) || debut.year < 1 || debut.year > 9999)
            return false;
        for (icalproperty* p = icalcomponent_get_first_property(c, ICAL_RRULE_PROPERTY); p;
             p = icalcomponent_get_next_property(c, ICAL_RRULE_PROPERTY)) {
            const icalrecurrencetype r = icalproperty_get_rrule(p);
            if (r.freq != ICAL_YEARLY_RECURRENCE || r.interval != 1 || (r.rscale && *r.rscale))
                return false;
        }
        for (icalproperty* p = icalcomponent_get_first_property(c, ICAL_RDATE_PROPERTY); p;
             p = icalcomponent_get_next_property(c, ICAL_RDATE_PROPERTY))
            if (++dates > 1000)
                return false;
    }
    return true;
}

QByteArray tzidDe(icalcomponent* vtimezone)
{
    icalproperty* p = icalcomponent_get_first_property(vtimezone, ICAL_TZID_PROPERTY);
    return p ? QByteArray(icalproperty_get_tzid(p)) : QByteArray();
}

} // namespace

QDateTime fctInstantMural(const QDate& jour, const QTime& heure, const QTimeZone& zone)
{
    const QDateTime naif(jour, heure, Qt::UTC);  // the wall clock read as UTC
    const int avant = zone.offsetFromUtc(naif.addDays(-1));
    const int apres = zone.offsetFromUtc(naif.addDays(1));
    // The larger offset first: in an overlap the first of the two instants is meant.
    for (const int decalage : {std::max(avant, apres), std::min(avant, apres)}) {
        const QDateTime instant = naif.addSecs(-decalage);
        if (zone.offsetFromUtc(instant) == decalage)
            return instant;
    }
    return naif.addSecs(-avant);  // in the gap: the offset before it
}

Fuseaux::Fuseaux(icalcomponent* racine)
{
    std::vector<icalcomponent*> calendriers;
    if (icalcomponent_isa(racine) == ICAL_VCALENDAR_COMPONENT)
        calendriers.push_back(racine);
    for (icalcomponent* c = icalcomponent_get_first_component(racine, ICAL_VCALENDAR_COMPONENT); c;
         c = icalcomponent_get_next_component(racine, ICAL_VCALENDAR_COMPONENT))
        calendriers.push_back(c);
    for (icalcomponent* cal : calendriers)
        for (icalcomponent* z = icalcomponent_get_first_component(cal, ICAL_VTIMEZONE_COMPONENT); z;
             z = icalcomponent_get_next_component(cal, ICAL_VTIMEZONE_COMPONENT))
            definies_.insert(tzidDe(z));
    for (icalcomponent* cal : calendriers) {
        std::vector<icalcomponent*> aRetirer;
        for (icalcomponent* z = icalcomponent_get_first_component(cal, ICAL_VTIMEZONE_COMPONENT); z;
             z = icalcomponent_get_next_component(cal, ICAL_VTIMEZONE_COMPONENT)) {
            const QByteArray nom = tzidDe(z);
            if (zoneSysteme(nom))
                continue;  // the system's rules win; the file's are never expanded
            if (!definitionSaine(z)) {
                refuses.insert(nom);
                aRetirer.push_back(z);
            }
        }
        for (icalcomponent* z : aRetirer) {
            icalcomponent_remove_component(cal, z);
            icalcomponent_free(z);
        }
    }
}

std::optional<QTimeZone> Fuseaux::zoneSysteme(const QByteArray& tzid)
{
    if (auto i = connues_.constFind(tzid); i != connues_.constEnd())
        return *i;
    std::optional<QTimeZone> trouvee;
    // "/vendor/.../Europe/Paris" and libical's own prefixes: the longest
    // known tail; a Windows name ("Romance Standard Time") by its usual zone.
    QByteArray nom = tzid.trimmed();
    if (nom.startsWith('"') && nom.endsWith('"') && nom.size() >= 2)
        nom = nom.mid(1, nom.size() - 2);
    QList<QByteArray> candidats;
    if (!nom.startsWith('/'))
        candidats << nom;
    for (qsizetype pos = nom.indexOf('/'); pos >= 0; pos = nom.indexOf('/', pos + 1))
        candidats << nom.mid(pos + 1);
    for (const QByteArray& c : candidats)
        if (!trouvee && zoneConnue(c, definies_.contains(tzid)))
            trouvee = QTimeZone(c);
    if (!trouvee) {
        const QByteArray iana = QTimeZone::windowsIdToDefaultIanaId(nom);
        if (!iana.isEmpty() && zoneConnue(iana, false))
            trouvee = QTimeZone(iana);
    }
    connues_.insert(tzid, trouvee);
    return trouvee;
}

std::optional<QDateTime> Fuseaux::versLocal(const icaltimetype& t, const QByteArray& tzid)
{
    if (t.year < 1 || t.year > 9999)
        return std::nullopt;
    const QDate jour(t.year, t.month, t.day);
    if (!jour.isValid())
        return std::nullopt;
    QDateTime local;
    if (t.is_date) {
        local = QDateTime(jour, QTime(0, 0));
    } else {
        const QTime heure(t.hour, t.minute, std::min(t.second, 59));
        if (!heure.isValid())
            return std::nullopt;
        if (icaltime_is_utc(t)) {
            local = QDateTime(jour, heure, Qt::UTC).toLocalTime();
        } else if (!tzid.isEmpty() && zoneSysteme(tzid)) {
            local = fctInstantMural(jour, heure, *zoneSysteme(tzid)).toLocalTime();
        } else if (!tzid.isEmpty() && t.zone && !refuses.contains(tzid)) {
            local = QDateTime::fromSecsSinceEpoch(icaltime_as_timet_with_zone(t, t.zone));
        } else {
            if (!tzid.isEmpty())
                inconnus.insert(tzid);
            // Floating, or a name nobody defines: the wall clock as it stands.
            local = fctInstantMural(jour, heure, QTimeZone::systemTimeZone()).toLocalTime();
        }
    }
    if (!local.isValid() || local.date().year() < 1 || local.date().year() > 9999)
        return std::nullopt;
    return local;
}

} // namespace echange
