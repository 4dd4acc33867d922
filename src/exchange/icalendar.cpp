// iCalendar through libical: it knows time zones, folding, escaping and
// repetition rules.
#include "store/textes.h"
#include "exchange/echange.h"
#include "exchange/objets.h"
#include "exchange/caracteres.h"
#include "exchange/fuseaux.h"
#include "exchange/lecture.h"
#include "exchange/lignes_calendrier.h"
#include "exchange/proprietes_gardees.h"
#include "exchange/repetitions.h"
#include "exchange/silence_libical.h"
#include "platform/services.h"
#include "store/horaires.h"
#include "store/regles.h"
#include "store/state.h"
#include "store/occurrences.h"

#include <QTimeZone>

#include <libical/ical.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>

namespace echange {
// The UID an appointment is exported under; remplacements finds a series by this value.
QString uidRendezvous(const Rendezvous& rv);
}

using namespace echange;

namespace {

// An X-property marking an appointment whose end was left empty: the export writes it, and the
// reading looks for it so that the end stays empty.
constexpr const char* SANS_FIN = "X-CORVANE-SANS-FIN";

// The deleter lets Composant free the whole tree with icalcomponent_free, including every
// component added to it.
struct LibererComposant {
    void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};
using Composant = std::unique_ptr<icalcomponent, LibererComposant>;

// The system's zone as libical knows it; null when it does not (floating
// times are written then).
icaltimezone* zoneSysteme()
{
    // Worked out once per process, so a later change of the system zone is not seen. The UTC names
    // map to libical's UTC zone, any other name to its built-in zones, and null when libical lacks
    // the name.
    static icaltimezone* zone = [] {
        const QByteArray id = QTimeZone::systemTimeZoneId();
        if (id.isEmpty())
            return static_cast<icaltimezone*>(nullptr);
        if (id == "UTC" || id == "Etc/UTC" || id == "Etc/GMT" || id == "GMT")
            return icaltimezone_get_utc_timezone();
        return icaltimezone_get_builtin_timezone(id.constData());
    }();
    return zone;
}

QTime lireHeure(const QString& texte)
{
    // Stored hours are "hh:mm"; one written elsewhere as "9:05" is read too.
    return QTime::fromString(texte.trimmed(), QStringLiteral("h:mm"));
}

// For the UTC zone the instant is converted and marked UTC. For any other zone, or none, the
// wall-clock fields are copied without conversion and the seconds are dropped: 09:05:42 gives
// 090500.
icaltimetype versIcal(const QDateTime& local, icaltimezone* zone)
{
    icaltimetype t = icaltime_null_time();
    if (zone == icaltimezone_get_utc_timezone()) {
        const QDateTime u = local.toUTC();
        t = icaltime_from_timet_with_zone(u.toSecsSinceEpoch(), 0, zone);
        return t;
    }
    t.year = local.date().year();
    t.month = local.date().month();
    t.day = local.date().day();
    t.hour = local.time().hour();
    t.minute = local.time().minute();
    t.second = 0;
    t.is_date = 0;
    return t;  // written as the zone's wall clock; the TZID parameter names the zone
}

// The zone's plain name ("Europe/Paris"), which every reader knows, rather
// than libical's own prefixed identifier.
QByteArray nomZone(icaltimezone* zone)
{
    // The location can be null or empty, and then libical's own TZID is used instead.
    const char* lieu = icaltimezone_get_location(zone);
    return QByteArray(lieu && *lieu ? lieu : icaltimezone_get_tzid(zone));
}

icalproperty* avecZone(icalproperty* p, icaltimezone* zone)
{
    // UTC times carry their Z and floating times (a null zone) carry nothing, so only a named zone
    // gets a TZID parameter.
    if (zone && zone != icaltimezone_get_utc_timezone())
        icalproperty_add_parameter(p, icalparameter_new_tzid(nomZone(zone).constData()));
    return p;
}

// Stored 2, 1 and anything else become iCalendar 1, 5 and 9. prioriteCorvane maps them back: 1 to
// 4 give 2, 5 gives 1, and every other value, 0 and 6 to 9 included, gives 0, so 2, 1 and 0
// survive an export and a re-import.
int prioriteIcal(int priorite)
{
    switch (priorite) {
    case 2: return 1;   // Haute
    case 1: return 5;   // Moyenne
    default: return 9;  // Faible
    }
}

qint16 prioriteCorvane(int priorite)
{
    if (priorite >= 1 && priorite <= 4)
        return 2;
    if (priorite == 5)
        return 1;
    return 0;
}

// A DATE value: is_date is set, and the value has no time and no zone.
icaltimetype dateIcal(const QDate& jour)
{
    icaltimetype t = icaltime_null_time();
    t.year = jour.year();
    t.month = jour.month();
    t.day = jour.day();
    t.is_date = 1;
    return t;
}

// The zone an appointment's start is written in: its own when it came with
// one libical knows, else the system's.
icaltimezone* zoneDe(const Horaire* h)
{
    // h->zone is the zone kept when the series was read; a name libical does not have falls back
    // to the system zone.
    if (h && !h->zone.isEmpty())
        if (icaltimezone* z = icaltimezone_get_builtin_timezone(h->zone.constData()))
            return z;
    return zoneSysteme();
}

void ajouterZone(icalcomponent* cal, icaltimezone* zone, std::set<QByteArray>& ecrites)
{
    // The set holds the names already written, so each VTIMEZONE appears once per calendar; insert
    // returns false in .second for a repeat.
    if (!zone || zone == icaltimezone_get_utc_timezone() || !ecrites.insert(nomZone(zone)).second)
        return;
    // The zone's component is cloned because the original belongs to libical; its TZID is renamed
    // to the plain name so that it matches the TZID parameters avecZone writes.
    icalcomponent* vtimezone = icalcomponent_new_clone(icaltimezone_get_component(zone));
    if (icalproperty* id = icalcomponent_get_first_property(vtimezone, ICAL_TZID_PROPERTY))
        icalproperty_set_tzid(id, nomZone(zone).constData());
    icalcomponent_add_component(cal, vtimezone);
}

// A repeating appointment's rule, extra dates and exceptions, as they were
// kept; each date in the start's own form (a day, or the zone's wall clock).
void ajouterRepetition(icalcomponent* ev, const Horaire& h, icaltimezone* zone)
{
    if (!h.regle.isEmpty()) {
        const icalrecurrencetype r = icalrecurrencetype_from_string(h.regle.constData());
        // Clears the error a malformed rule leaves in libical's global state; such a rule parses
        // to ICAL_NO_RECURRENCE and no RRULE is written.
        icalerror_clear_errno();
        if (r.freq != ICAL_NO_RECURRENCE)
            icalcomponent_add_property(ev, icalproperty_new_rrule(r));
    }
    const auto instant = [&](const QDateTime& dt) {
        // A whole-day series gives DATE values. Any other series gives the zone's wall clock:
        // rebuilding the QDateTime from its date and time drops the zone of the stored value.
        return h.journee ? dateIcal(dt.date()) : versIcal(QDateTime(dt.date(), dt.time()), zone);
    };
    for (const QDateTime& a : h.ajouts) {
        icaldatetimeperiodtype rd{};
        rd.time = instant(a);
        rd.period = icalperiodtype_null_period();
        icalcomponent_add_property(ev, h.journee ? icalproperty_new_rdate(rd) : avecZone(icalproperty_new_rdate(rd), zone));
    }
    for (const QDateTime& x : h.exceptions)
        icalcomponent_add_property(ev, h.journee ? icalproperty_new_exdate(instant(x))
                                                 : avecZone(icalproperty_new_exdate(instant(x)), zone));
}

// A changed occurrence of a series is kept as a record of its own whose UID
// is the series' and the occurrence's ("uid#recurrence-id"), and as an
// exception of the series. The export writes it back as an override of the
// series (its UID and RECURRENCE-ID), and leaves that exception out of the
// series' EXDATE, so other programs see one series with one changed
// occurrence. The RECURRENCE-ID is written as it came, so a file read again
// finds the same record.
struct Remplacante {
    QByteArray uidSerie;
    icaltimetype rid;
    icaltimezone* zone = nullptr;  // the series' zone, named with a local RECURRENCE-ID
};

struct Remplacements {
    std::map<int, Remplacante> parSlot;                 // the changed occurrences' records
    std::map<int, std::vector<QDateTime>> exceptionsPrises;  // by series, the exceptions they stand for
};

// Two passes over the live appointments. The first collects each repeating series by its UID. The
// second takes each record that does not repeat and whose UID reads "series#rid", and looks among
// that series' exceptions for the same moment. A match marks the record as an override and the
// exception as taken.
Remplacements remplacements()
{
    Remplacements r;
    std::map<QString, int> series;
    pourChaqueRendezvous([&](int k) {
        if (const Horaire* h = horaireDe(k); h && h->repete())
            series.emplace(uidRendezvous(tabRendezvous[k]), k);
    });
    if (series.empty())
        return r;
    pourChaqueRendezvous([&](int k) {
        const QString& uid = tabRendezvous[k].identite.Uid;
        const qsizetype diese = uid.lastIndexOf(u'#');
        // diese <= 0 covers no '#' and a '#' in first place; a repeating record is never an
        // override, whatever its UID.
        if (diese <= 0 || (horaireDe(k) && horaireDe(k)->repete()))
            return;
        const auto serie = series.find(uid.left(diese));
        if (serie == series.end())
            return;
        // The part after '#' is an iCalendar time such as 20240315T093000, 20240315T093000Z or
        // 20240315; anything else gives a null time and the record is left alone.
        const icaltimetype rid = icaltime_from_string(uid.mid(diese + 1).toLatin1().constData());
        icalerror_clear_errno();
        if (icaltime_is_null_time(rid) || !icaltime_is_valid_time(rid))
            return;
        const Horaire& h = *horaireDe(serie->second);
        const QDate jour(rid.year, rid.month, rid.day);
        const QDateTime mural(jour, rid.is_date ? QTime(0, 0) : QTime(rid.hour, rid.minute, rid.second));
        const QTimeZone zone = !h.zone.isEmpty() && QTimeZone::isTimeZoneIdAvailable(h.zone) ? QTimeZone(h.zone)
                                                                                            : QTimeZone::systemTimeZone();
        for (const QDateTime& x : h.exceptions) {
            // A date matches on the day alone. A UTC RECURRENCE-ID is compared after converting
            // the exception from the series' zone: 10:30 in Paris in March is 09:30 UTC, so
            // 20240315T093000Z matches it. A local one is compared as wall clock.
            const bool meme = rid.is_date || h.journee ? x.date() == jour
                              : icaltime_is_utc(rid)
                                  ? QDateTime(x.date(), x.time(), zone).toUTC() == QDateTime(jour, mural.time(), QTimeZone::utc())
                                  : QDateTime(x.date(), x.time()) == mural;
            if (!meme)
                continue;
            // Only the first matching exception is taken; return ends this record's search.
            r.parSlot[k] = Remplacante{serie->first.toUtf8(), rid, zoneDe(&h)};
            r.exceptionsPrises[serie->second].push_back(x);
            return;
        }
    });
    return r;
}

QString decrire(const Rendezvous& rv)
{
    return QStringLiteral("« %1 » du %2 à %3").arg(rv.Titre, rv.Date, rv.Heure_debut);
}

icalcomponent* evenement(icalcomponent* cal, int k, std::set<QByteArray>& zonesEcrites, const icaltimetype& maintenant,
                         QStringList& remarques, const Remplacements& remplaces);

} // namespace

QString fctUidRendezvous(int slot)
{
    return uidRendezvous(tabRendezvous[slot]);
}

// Builds the whole calendar from every live appointment and returns the text with its count and
// remarks.
ResultatExport fctExporterAgenda()
{
    ResultatExport r;
    Composant cal(icalcomponent_new(ICAL_VCALENDAR_COMPONENT));
    icalcomponent_add_property(cal.get(), icalproperty_new_version("2.0"));
    icalcomponent_add_property(cal.get(), icalproperty_new_prodid("-//Corvane//Corvane 1//FR"));
    std::set<QByteArray> zonesEcrites;
    // The system zone is always written first, even when no appointment uses it.
    ajouterZone(cal.get(), zoneSysteme(), zonesEcrites);
    // A single UTC DTSTAMP serves for every event of this export.
    const icaltimetype maintenant =
        icaltime_from_timet_with_zone(platform::maintenant().toSecsSinceEpoch(), 0, icaltimezone_get_utc_timezone());
    const Remplacements remplaces = remplacements();
    pourChaqueRendezvous([&](int k) {
        if (icalcomponent* ev = evenement(cal.get(), k, zonesEcrites, maintenant, r.remarques, remplaces)) {
            icalcomponent_add_component(cal.get(), ev);
            ++r.nombre;
        }
    });
    // The _r variant hands over a buffer that the caller must free with icalmemory_free_buffer.
    char* texte = icalcomponent_as_ical_string_r(cal.get());
    r.contenu = QByteArray(texte);
    icalmemory_free_buffer(texte);
    // Lines ended by LF alone are turned into CRLF, as the export promises; text that already has
    // CRLF is left as it is.
    if (!r.contenu.contains("\r\n"))
        r.contenu.replace("\n", "\r\n");
    return r;
}

namespace {

// One appointment as a VEVENT (its zone added to the calendar); null, with a
// remark, when its date or hour cannot be read.
icalcomponent* evenement(icalcomponent* cal, int k, std::set<QByteArray>& zonesEcrites, const icaltimetype& maintenant,
                         QStringList& remarques, const Remplacements& remplaces)
{
    {
        const Rendezvous& rv = tabRendezvous[k];
        const std::optional<QDateTime> lu = fctDebutExact(rv);
        if (!lu) {
            remarques << QStringLiteral("%1 : date ou heure illisible, non exporté.").arg(decrire(rv));
            return nullptr;
        }
        const QDate jour = lu->date();
        const QTime debut = lu->time();
        const Horaire* h = horaireDe(k);
        icaltimezone* zone = zoneDe(h);
        ajouterZone(cal, zone, zonesEcrites);
        // A negative count of extra days is taken as 0.
        const int joursEnPlus = h ? std::max(0, h->joursEnPlus) : 0;
        const QDateTime dtDebut(jour, debut);
        // One hour is the end used when the end is empty, unreadable, or before the start on the
        // same day.
        QDateTime dtFin = dtDebut.addSecs(3600);
        bool sansFin = false;
        if (h && h->journee) {
            // A whole day, or several: dates only, the end the day after the last.
        } else if (rv.Heure_fin.trimmed().isEmpty()) {
            // No remark is made here: the hour is written, and SANS_FIN further down tells a
            // re-import to leave the end empty.
            sansFin = true;
        } else if (const QTime fin = lireHeure(rv.Heure_fin); !fin.isValid()) {
            remarques << QStringLiteral("%1 : heure de fin illisible (%2), durée d'une heure retenue.")
                               .arg(decrire(rv), rv.Heure_fin);
        } else if (joursEnPlus == 0 && fin < debut) {
            remarques << QStringLiteral("%1 : la fin (%2) précède le début, durée d'une heure retenue.")
                               .arg(decrire(rv), rv.Heure_fin);
        } else {
            // With extra days the end moves forward: 22:00 to 01:00 with joursEnPlus 1 ends at
            // 01:00 the next day.
            dtFin = QDateTime(jour.addDays(joursEnPlus), fin);
        }
        icalcomponent* ev = icalcomponent_new(ICAL_VEVENT_COMPONENT);
        // An override takes its series' UID and its own RECURRENCE-ID instead of its stored
        // "uid#rid".
        if (const auto o = remplaces.parSlot.find(k); o != remplaces.parSlot.end()) {
            const Remplacante& rem = o->second;
            icalcomponent_add_property(ev, icalproperty_new_uid(rem.uidSerie.constData()));
            icalproperty* rid = icalproperty_new_recurrenceid(rem.rid);
            // A date or UTC RECURRENCE-ID carries no TZID; a local one is named by the series'
            // zone, as it was when read.
            icalcomponent_add_property(ev, rem.rid.is_date || icaltime_is_utc(rem.rid) ? rid : avecZone(rid, rem.zone));
        } else {
            icalcomponent_add_property(ev, icalproperty_new_uid(uidRendezvous(rv).toUtf8().constData()));
        }
        icalcomponent_add_property(ev, icalproperty_new_dtstamp(maintenant));
        if (h && h->journee) {
            icalcomponent_add_property(ev, icalproperty_new_dtstart(dateIcal(jour)));
            // DTEND of a DATE is exclusive: a start on 2024-03-15 with 2 extra days gives
            // 20240318.
            icalcomponent_add_property(ev, icalproperty_new_dtend(dateIcal(jour.addDays(joursEnPlus + 1))));
        } else {
            icalcomponent_add_property(ev, avecZone(icalproperty_new_dtstart(versIcal(dtDebut, zone)), zone));
            icalcomponent_add_property(ev, avecZone(icalproperty_new_dtend(versIcal(dtFin, zone)), zone));
        }
        // The exceptions that overrides stand for are removed from a copy of the schedule, so they
        // leave EXDATE while the stored schedule stays unchanged.
        if (const auto prises = remplaces.exceptionsPrises.find(k); h && prises != remplaces.exceptionsPrises.end()) {
            Horaire sansRemplacees = *h;
            std::erase_if(sansRemplacees.exceptions, [&](const QDateTime& x) {
                return std::find(prises->second.begin(), prises->second.end(), x) != prises->second.end();
            });
            ajouterRepetition(ev, sansRemplacees, zone);
        } else if (h) {
            ajouterRepetition(ev, *h, zone);
        }
        if (sansFin) {
            // The end was left empty: other programs see an hour, a re-import leaves it empty.
            icalproperty* x = icalproperty_new_x("TRUE");
            icalproperty_set_x_name(x, SANS_FIN);
            icalcomponent_add_property(ev, x);
        }
        icalcomponent_add_property(ev, icalproperty_new_summary(fctTexteStockable(rv.Titre).toUtf8().constData()));
        if (!rv.Description.isEmpty())
            icalcomponent_add_property(ev, icalproperty_new_description(fctTexteStockable(rv.Description).toUtf8().constData()));
        icalcomponent_add_property(ev, icalproperty_new_priority(prioriteIcal(rv.Priorite)));
        // 0 means no linked contact.
        if (const int c = fctSlotContactLie(rv); c != 0) {
            const Contact& contact = tabContact[c];
            const QString uid = fctUidPourContact(contact);
            // Without an e-mail address, the contact's UID serves as the attendee's address.
            const QString adresse = contact.Email.isEmpty() ? uid : QStringLiteral("mailto:") + contact.Email;
            icalproperty* a = icalproperty_new_attendee(adresse.toUtf8().constData());
            icalproperty_add_parameter(a, icalparameter_new_cn(fctTexteStockable(fctTexteNom(c)).toUtf8().constData()));
            icalcomponent_add_property(ev, a);
            // RELATED-TO carries the contact's UID; reading puts it back into uidContact.
            icalcomponent_add_property(ev, icalproperty_new_relatedto(uid.toUtf8().constData()));
        }
        // The properties kept from an earlier import are appended after the ones written here.
        fctAjouterProprietesEvenement(ev, rv.identite.Proprietes);
        return ev;
    }
}

} // namespace

namespace echange {

// Writes the given records as one calendar object, such as a series together with its changed
// occurrences. Remplacements stays empty, so a series keeps every exception in EXDATE; an
// override's UID and RECURRENCE-ID are rebuilt from its stored "uid#rid". zonesEcrites starts
// empty, so only the zones the events use are written. Returns an empty array when no record could
// be written.
QByteArray fctObjetEvenement(const std::vector<int>& cases)
{
    Composant cal(icalcomponent_new(ICAL_VCALENDAR_COMPONENT));
    icalcomponent_add_property(cal.get(), icalproperty_new_version("2.0"));
    icalcomponent_add_property(cal.get(), icalproperty_new_prodid("-//Corvane//Corvane 1//FR"));
    std::set<QByteArray> zonesEcrites;
    const icaltimetype maintenant =
        icaltime_from_timet_with_zone(platform::maintenant().toSecsSinceEpoch(), 0, icaltimezone_get_utc_timezone());
    QStringList remarques;
    // Each changed occurrence is written below with its series' UID and
    // RECURRENCE-ID; the reader takes the series' EXDATE of that day as the same.
    const Remplacements aucun;
    int n = 0;
    for (const int k : cases) {
        icalcomponent* ev = evenement(cal.get(), k, zonesEcrites, maintenant, remarques, aucun);
        if (!ev)
            continue;
        // A changed occurrence is kept as "UID#RECURRENCE-ID": on a server it
        // is a part of its series' object, named by the series' UID.
        const QString uid = uidRendezvous(tabRendezvous[k]);
        // Here the first '#' splits the UID, whereas remplacements splits at the last one.
        if (const qsizetype diese = uid.indexOf(u'#'); diese > 0) {
            if (icalproperty* p = icalcomponent_get_first_property(ev, ICAL_UID_PROPERTY))
                icalproperty_set_uid(p, uid.left(diese).toUtf8().constData());
            icaltimetype quand = icaltime_from_string(uid.mid(diese + 1).toLatin1().constData());
            if (!icaltime_is_null_time(quand)) {
                icalproperty* rid = icalproperty_new_recurrenceid(quand);
                // A local RECURRENCE-ID gets the same TZID as DTSTART; the parameter is cloned
                // because a parameter belongs to one property.
                if (!quand.is_date && !icaltime_is_utc(quand))
                    if (icalproperty* debut = icalcomponent_get_first_property(ev, ICAL_DTSTART_PROPERTY))
                        if (icalparameter* tz = icalproperty_get_first_parameter(debut, ICAL_TZID_PARAMETER))
                            icalproperty_add_parameter(rid, icalparameter_new_clone(tz));
                icalcomponent_add_property(ev, rid);
            }
        }
        icalcomponent_add_component(cal.get(), ev);
        ++n;
    }
    if (n == 0)
        return {};
    char* texte = icalcomponent_as_ical_string_r(cal.get());
    QByteArray contenu(texte);
    icalmemory_free_buffer(texte);
    if (!contenu.contains("\r\n"))
        contenu.replace("\n", "\r\n");
    return contenu;
}

} // namespace echange

// ---------------------------------------------------------------------------
// Reading

namespace {

struct Instant {
    QDateTime local;
    bool journee = false;
};

// Empty when there is no property or no TZID parameter, which is the case for floating and UTC
// times.
QByteArray tzidDe(icalproperty* p)
{
    if (!p)
        return {};
    icalparameter* tz = icalproperty_get_first_parameter(p, ICAL_TZID_PARAMETER);
    return tz ? QByteArray(icalparameter_get_tzid(tz)) : QByteArray();
}

// A time of the file in local time (see Fuseaux); nothing when it cannot be held.
std::optional<Instant> versLocal(Fuseaux& fuseaux, const icaltimetype& t, const QByteArray& tzid)
{
    const std::optional<QDateTime> local = fuseaux.versLocal(t, tzid);
    if (!local)
        return std::nullopt;
    return Instant{*local, t.is_date != 0};
}

QString texteDe(icalcomponent* ev, icalproperty_kind kind)
{
    icalproperty* p = icalcomponent_get_first_property(ev, kind);
    icalvalue* v = p ? icalproperty_get_value(p) : nullptr;
    // Only a TEXT value is read; any other value type counts as empty text.
    const char* t = v && icalvalue_isa(v) == ICAL_TEXT_VALUE ? icalvalue_get_text(v) : nullptr;
    return fctTexteStockable(fctEspacesGardes(QString::fromUtf8(t ? t : "")));
}

bool aLaPropriete(icalcomponent* ev, const char* nomX)
{
    for (icalproperty* p = icalcomponent_get_first_property(ev, ICAL_X_PROPERTY); p;
         p = icalcomponent_get_next_property(ev, ICAL_X_PROPERTY))
        if (qstrcmp(icalproperty_get_x_name(p), nomX) == 0)
            return true;
    return false;
}

bool estAnnule(icalcomponent* ev)
{
    icalproperty* p = icalcomponent_get_first_property(ev, ICAL_STATUS_PROPERTY);
    return p && icalproperty_get_status(p) == ICAL_STATUS_CANCELLED;
}

QString hhmm(const QTime& t)
{
    return t.toString(QStringLiteral("hh:mm"));
}

// What is read once from a VEVENT and copied into the record that occurrence builds.
struct Evenement {
    icalcomponent* ev = nullptr;
    QString titre, description;
    qint16 priorite = 0;
    QString uidContact, nomContact, emailContact;
    bool sansFin = false;
};

// One record of an event from its start: a whole day (or several) as such,
// a later end on another day as a record over several days. What the texts
// cannot say goes into h.
Lu<Rendezvous> occurrence(const Evenement& e, const Instant& debut, qint64 duree, bool finConnue, Horaire& h)
{
    Lu<Rendezvous> lu;
    Rendezvous& rv = lu.record;
    rv.Date = fctDateTexte(debut.local.date());
    rv.Titre = e.titre;
    rv.Description = e.description;
    rv.Priorite = e.priorite;
    lu.uidContact = e.uidContact;
    lu.nomContact = e.nomContact;
    lu.emailContact = e.emailContact;
    if (debut.journee) {
        // The end of a whole day is the next day's start (a day of 23 or 25
        // hours when the clocks change).
        rv.Heure_debut = QStringLiteral("00:00");
        h.journee = true;
        // Extra days come from the rounded length minus one: an end two days after the start gives
        // 172800 s, 2 − 1 = 1; a 23-hour day gives 1 − 1 = 0.
        if (finConnue)
            h.joursEnPlus = std::max(0, static_cast<int>(qRound(duree / 86400.0)) - 1);
        return lu;
    }
    rv.Heure_debut = hhmm(debut.local.time());
    // With no end, Heure_fin stays empty and no extra day is set.
    if (e.sansFin || !finConnue)
        return lu;
    const QDateTime fin = debut.local.addSecs(duree);
    rv.Heure_fin = hhmm(fin.time());
    // Counted in days between the start date and the end date: 22:00 lasting 3 hours ends at 01:00
    // the next day, so joursEnPlus is 1.
    h.joursEnPlus = static_cast<int>(debut.local.date().daysTo(fin.date()));
    // An end at exactly midnight would otherwise count as a second day with an end at 00:00.
    if (h.joursEnPlus == 1 && fin.time() == QTime(0, 0)) {
        // Ending at midnight: the day's last minute, not a second day.
        rv.Heure_fin = QStringLiteral("23:59");
        h.joursEnPlus = 0;
    }
    return lu;
}

// An ignored record carries only its title and the reason given.
Lu<Rendezvous> ignore(const QString& titre, const QString& raison)
{
    Lu<Rendezvous> lu;
    lu.record.Titre = titre;
    lu.ignore = raison;
    return lu;
}

// The dates a repeated event leaves out (EXDATE, and the occurrences given
// as events of their own), looked up in a set so that thousands of them
// cost no more than their number.
class Exclusions {
public:
    void ajouter(Fuseaux& fuseaux, const icaltimetype& x, const QByteArray& tzid)
    {
        const QDate jour(x.year, x.month, x.day);
        tousLesJours_.insert(jour);
        if (x.is_date) {
            jours_.insert(jour);
        } else if (const std::optional<QDateTime> l = fuseaux.versLocal(x, tzid)) {
            instants_.insert(l->toSecsSinceEpoch());
        }
    }
    bool exclut(const icaltimetype& t, const Instant& local) const
    {
        const QDate jour(t.year, t.month, t.day);
        if (t.is_date)
            return tousLesJours_.count(jour) > 0;
        return jours_.count(jour) > 0 || instants_.count(local.local.toSecsSinceEpoch()) > 0;
    }

private:
    std::set<qint64> instants_;
    std::set<QDate> jours_;
    std::set<QDate> tousLesJours_;
};

// What libical kept of the lines it could not read, in French.
QString raisonLibical(icalproperty* erreur)
{
    icalparameter* type = icalproperty_get_first_parameter(erreur, ICAL_XLICERRORTYPE_PARAMETER);
    switch (type ? icalparameter_get_xlicerrortype(type) : ICAL_XLICERRORTYPE_NONE) {
    case ICAL_XLICERRORTYPE_COMPONENTPARSEERROR: return QStringLiteral("composant illisible");
    case ICAL_XLICERRORTYPE_PARAMETERNAMEPARSEERROR: return QStringLiteral("paramètre inconnu");
    case ICAL_XLICERRORTYPE_PARAMETERVALUEPARSEERROR: return QStringLiteral("valeur de paramètre illisible");
    case ICAL_XLICERRORTYPE_VALUEPARSEERROR: return QStringLiteral("valeur illisible");
    default: return QStringLiteral("propriété illisible");
    }
}

// Walks the whole tree, so unreadable lines inside events and zones are noted as well as those at
// the top.
void noterErreursLibical(icalcomponent* c, std::vector<ErreurFichier>& ignorees)
{
    for (icalproperty* p = icalcomponent_get_first_property(c, ICAL_XLICERROR_PROPERTY); p;
         p = icalcomponent_get_next_property(c, ICAL_XLICERROR_PROPERTY))
        ignorees.push_back({raisonLibical(p), 0});
    for (icalcomponent* s = icalcomponent_get_first_component(c, ICAL_ANY_COMPONENT); s;
         s = icalcomponent_get_next_component(c, ICAL_ANY_COMPONENT))
        noterErreursLibical(s, ignorees);
}

struct Remplacee {
    icaltimetype quand;
    QByteArray tzid;
};

} // namespace

namespace echange {

std::optional<ErreurFichier> fctLireAgenda(const QByteArray& contenu, const QDate& aujourdhui,
                                           LectureAgenda& lecture, const std::atomic<bool>* annule)
{
    const SilenceLibical silence;
    QByteArray texte;
    // A refusal from the preparation of the text is returned at once, before anything is parsed.
    if (auto e = fctPreparerCalendrier(contenu, texte, lecture.lignesIgnorees))
        return e;
    Composant racine(icalparser_parse_string(texte.constData()));
    // The prepared text is released once the tree holds the content.
    texte = QByteArray();
    if (!racine)
        return ErreurFichier{QStringLiteral("calendrier illisible"), 1};
    noterErreursLibical(racine.get(), lecture.lignesIgnorees);
    // Fuseaux is built before any time is read, because it takes refused VTIMEZONEs out of the
    // tree so that libical never expands them.
    Fuseaux fuseaux(racine.get());
    std::vector<icalcomponent*> calendriers;
    // The root is either one VCALENDAR or a container holding several; both cases give the same
    // list.
    if (icalcomponent_isa(racine.get()) == ICAL_VCALENDAR_COMPONENT) {
        calendriers.push_back(racine.get());
    } else {
        for (icalcomponent* c = icalcomponent_get_first_component(racine.get(), ICAL_VCALENDAR_COMPONENT); c;
             c = icalcomponent_get_next_component(racine.get(), ICAL_VCALENDAR_COMPONENT))
            calendriers.push_back(c);
    }
    (void)aujourdhui;  // a series is kept whole: no period to cut it to

    // Changed occurrences of a repeated event come as events of their own
    // with its UID and a RECURRENCE-ID: the expansion leaves those out.
    std::map<QByteArray, std::vector<Remplacee>> remplacees;
    // A first pass collects the overrides by UID across every calendar, so an override is found
    // whether it comes before or after its series.
    for (icalcomponent* cal : calendriers)
        for (icalcomponent* ev = icalcomponent_get_first_component(cal, ICAL_VEVENT_COMPONENT); ev;
             ev = icalcomponent_get_next_component(cal, ICAL_VEVENT_COMPONENT))
            if (icalproperty* rid = icalcomponent_get_first_property(ev, ICAL_RECURRENCEID_PROPERTY);
                rid && icalcomponent_get_uid(ev))
                remplacees[icalcomponent_get_uid(ev)].push_back({icalproperty_get_recurrenceid(rid), tzidDe(rid)});

    for (icalcomponent* cal : calendriers) {
        lecture.taches += icalcomponent_count_components(cal, ICAL_VTODO_COMPONENT);
        lecture.journaux += icalcomponent_count_components(cal, ICAL_VJOURNAL_COMPONENT);
        for (icalcomponent* ev = icalcomponent_get_first_component(cal, ICAL_VEVENT_COMPONENT); ev;
             ev = icalcomponent_get_next_component(cal, ICAL_VEVENT_COMPONENT)) {
            // Cancelling is checked before each event; the records already read stay in lecture,
            // and lecture.annule tells the caller.
            if (annule && annule->load()) {
                lecture.annule = true;
                return std::nullopt;
            }
            ++lecture.evenements;
            const bool modifiee = icalcomponent_get_first_property(ev, ICAL_RECURRENCEID_PROPERTY) != nullptr;
            // Cancelled events are counted and skipped before anything else in them is read.
            if (estAnnule(ev)) {
                ++lecture.annules;
                continue;
            }
            Evenement e;
            e.ev = ev;
            e.titre = texteDe(ev, ICAL_SUMMARY_PROPERTY);
            e.titre.replace(u'\n', u' ');
            e.description = texteDe(ev, ICAL_DESCRIPTION_PROPERTY);
            if (icalproperty* p = icalcomponent_get_first_property(ev, ICAL_PRIORITY_PROPERTY))
                e.priorite = prioriteCorvane(icalproperty_get_priority(p));
            e.sansFin = aLaPropriete(ev, SANS_FIN);
            // Only the first ATTENDEE is read; mid(7) below drops "mailto:".
            if (icalproperty* a = icalcomponent_get_first_property(ev, ICAL_ATTENDEE_PROPERTY)) {
                if (icalparameter* cn = icalproperty_get_first_parameter(a, ICAL_CN_PARAMETER))
                    e.nomContact = fctTexteStockable(QString::fromUtf8(icalparameter_get_cn(cn)));
                const QString adresse = QString::fromUtf8(icalproperty_get_attendee(a));
                if (adresse.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive))
                    e.emailContact = adresse.mid(7).trimmed().toLower();
            }
            if (icalproperty* rel = icalcomponent_get_first_property(ev, ICAL_RELATEDTO_PROPERTY))
                e.uidContact = QString::fromUtf8(icalproperty_get_relatedto(rel));

            icalproperty* pDebut = icalcomponent_get_first_property(ev, ICAL_DTSTART_PROPERTY);
            const icaltimetype dtDebut = icalcomponent_get_dtstart(ev);
            const QByteArray tzDebut = tzidDe(pDebut);
            // libical keeps what it cannot check, such as a 13th month.
            const bool dateLisible = pDebut && !icaltime_is_null_time(dtDebut)
                                     && QDate(dtDebut.year, dtDebut.month, dtDebut.day).isValid()
                                     && (dtDebut.is_date || QTime(dtDebut.hour, dtDebut.minute, dtDebut.second).isValid());
            const std::optional<Instant> debut =
                dateLisible ? versLocal(fuseaux, dtDebut, tzDebut) : std::nullopt;
            if (!debut) {
                // A readable date that could not be converted gets the out-of-range reason when
                // its year is near the limits, for instance 9999 moved past the year by the local
                // offset.
                lecture.rendezvous.push_back(ignore(e.titre, dateLisible && (dtDebut.year >= 9999 || dtDebut.year < 2)
                                                                 ? QStringLiteral("date hors des années 1 à 9999 : « %1 »").arg(e.titre)
                                                                 : QStringLiteral("date illisible : « %1 »").arg(e.titre)));
                continue;
            }
            icalproperty* pFin = icalcomponent_get_first_property(ev, ICAL_DTEND_PROPERTY);
            // A DURATION also gives a known end, since icalcomponent_get_dtend computes the end
            // from it.
            bool finConnue = pFin || icalcomponent_get_first_property(ev, ICAL_DURATION_PROPERTY);
            const icaltimetype dtFin = icalcomponent_get_dtend(ev);
            qint64 duree = 0;
            if (finConnue && !icaltime_is_null_time(dtFin)) {
                // With DURATION there is no DTEND property, so the end uses DTSTART's zone; an end
                // before the start gives a length of 0.
                if (const std::optional<Instant> fin = versLocal(fuseaux, dtFin, tzidDe(pFin ? pFin : pDebut)))
                    duree = std::max<qint64>(0, debut->local.secsTo(fin->local));
                else
                    finConnue = false;
            }

            // An override never repeats, even when it carries an RRULE.
            const bool repete = !modifiee
                                && (icalcomponent_get_first_property(ev, ICAL_RRULE_PROPERTY)
                                    || icalcomponent_get_first_property(ev, ICAL_RDATE_PROPERTY));
            // A series is kept whole, at the wall clock of its own zone when
            // the system knows it: its occurrences are shown at the local
            // time each falls at, across every change of the clocks.
            std::optional<QTimeZone> zoneSerie;
            Instant premier = *debut;
            // The start of a series stays at the wall clock of its zone rather than being
            // converted: a weekly 09:00 in America/New_York stays 09:00 there across its clock
            // changes. A zone the system lacks keeps the converted local start.
            if (repete && !debut->journee) {
                if (icaltime_is_utc(dtDebut))
                    zoneSerie = QTimeZone::utc();
                else if (!tzDebut.isEmpty())
                    zoneSerie = fuseaux.zoneDuSysteme(tzDebut);
                if (zoneSerie)
                    premier.local = QDateTime(QDate(dtDebut.year, dtDebut.month, dtDebut.day),
                                              QTime(dtDebut.hour, dtDebut.minute, dtDebut.second));
            }
            Horaire h;
            lecture.rendezvous.push_back(occurrence(e, premier, duree, finConnue, h));
            Rendezvous& rv = lecture.rendezvous.back().record;
            // Its UID finds it again; a changed occurrence of a series is a
            // record of its own, named by its series and its day.
            if (const char* uid = icalcomponent_get_uid(ev)) {
                rv.identite.Uid = fctTexteStockable(QString::fromUtf8(uid)).trimmed();
                // "abc" with RECURRENCE-ID 20240315T090000 becomes "abc#20240315T090000", the form
                // remplacements and fctObjetEvenement split again.
                if (modifiee)
                    rv.identite.Uid = rv.identite.Uid.texte() + QStringLiteral("#") + QString::fromUtf8(icaltime_as_ical_string(
                        icalproperty_get_recurrenceid(icalcomponent_get_first_property(ev, ICAL_RECURRENCEID_PROPERTY))));
            }
            // Kept as libical writes them: escaped text, lines joined by CRLF.
            rv.identite.Proprietes = fctProprietesEvenement(ev);
            if (repete) {
                if (zoneSerie)
                    h.zone = zoneSerie->id();
                // A date of the file as the wall clock of the series' zone.
                const auto mural = [&](const icaltimetype& t, const QByteArray& tz) -> std::optional<QDateTime> {
                    if (h.journee || t.is_date)
                        return QDateTime(QDate(t.year, t.month, t.day), QTime(0, 0));
                    // A date in the start's own zone is its wall clock as written.
                    if (zoneSerie && !icaltime_is_utc(t) && (tz.isEmpty() || tz == tzDebut))
                        return QDateTime(QDate(t.year, t.month, t.day), QTime(t.hour, t.minute, t.second));
                    const std::optional<QDateTime> l = fuseaux.versLocal(t, tz.isEmpty() ? tzDebut : tz);
                    if (!l)
                        return std::nullopt;
                    // A date in another zone, or in UTC, is converted to the series' zone and then
                    // stripped down to its wall clock.
                    const QDateTime m = zoneSerie ? l->toTimeZone(*zoneSerie) : *l;
                    return QDateTime(m.date(), m.time());
                };
                if (icalproperty* p = icalcomponent_get_first_property(ev, ICAL_RRULE_PROPERTY)) {
                    icalrecurrencetype regle = icalproperty_get_rrule(p);
                    // A refused rule is not stored, so the series keeps its first occurrence and
                    // any RDATE.
                    if (const std::optional<QString> refus = fctRegleRefusee(regle, dtDebut)) {
                        // Kept as its first occurrence, and said.
                        lecture.reglesRefusees << QStringLiteral("%1 : « %2 »").arg(*refus, e.titre);
                    } else if (char* texteRegle = icalrecurrencetype_as_string_r(&regle)) {
                        h.regle = texteRegle;
                        icalmemory_free_buffer(texteRegle);
                    }
                }
                for (icalproperty* p = icalcomponent_get_first_property(ev, ICAL_RDATE_PROPERTY); p;
                     p = icalcomponent_get_next_property(ev, ICAL_RDATE_PROPERTY)) {
                    const icaldatetimeperiodtype rd = icalproperty_get_rdate(p);
                    // An RDATE given as a PERIOD is taken at the period's start.
                    const icaltimetype t = !icaltime_is_null_time(rd.time) ? rd.time : rd.period.start;
                    if (!icaltime_is_null_time(t))
                        if (const auto m = mural(t, tzidDe(p)))
                            h.ajouts.push_back(*m);
                }
                for (icalproperty* p = icalcomponent_get_first_property(ev, ICAL_EXDATE_PROPERTY); p;
                     p = icalcomponent_get_next_property(ev, ICAL_EXDATE_PROPERTY))
                    if (const auto m = mural(icalproperty_get_exdate(p), tzidDe(p)))
                        h.exceptions.push_back(*m);
                // The overrides' RECURRENCE-IDs become exceptions, added only once since our own
                // objects also write them as EXDATE.
                if (const char* uid = icalcomponent_get_uid(ev))
                    if (auto r = remplacees.find(uid); r != remplacees.end())
                        for (const Remplacee& x : r->second)
                            // Its EXDATE may be there too (our own objects write both).
                            if (const auto m = mural(x.quand, x.tzid);
                                m && std::find(h.exceptions.begin(), h.exceptions.end(), *m) == h.exceptions.end())
                                h.exceptions.push_back(*m);
                // Counted only when something repeats in the end: a refused rule with no RDATE
                // does not count.
                if (h.repete())
                    ++lecture.repetitions;
            }
            // The schedule is written for every record, since it also carries whole-day and
            // extra-day facts.
            rv.identite.Horaire = fctTexteHoraire(h);
        }
    }
    if (annule && annule->load()) {
        lecture.annule = true;
        return std::nullopt;
    }
    // The names read as local time are reported, sorted.
    for (const QByteArray& nom : fuseaux.inconnus)
        lecture.zonesInconnues << fctTexteStockable(QString::fromUtf8(nom));
    lecture.zonesInconnues.sort();
    return std::nullopt;
}

} // namespace echange
