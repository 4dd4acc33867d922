// iCalendar through libical: it knows time zones, folding, escaping and
// repetition rules.
#include "store/textes.h"
#include "exchange/echange.h"
#include "exchange/lecture.h"
#include "exchange/proprietes_gardees.h"
#include "platform/services.h"
#include "store/regles.h"
#include "store/state.h"

#include <QTimeZone>

#include <libical/ical.h>

#include <map>
#include <memory>
#include <set>

namespace echange {
QString uidRendezvous(const Rendezvous& rv);
}

using namespace echange;

namespace {

constexpr const char* SANS_FIN = "X-CORVANE-SANS-FIN";

struct LibererComposant {
    void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};
using Composant = std::unique_ptr<icalcomponent, LibererComposant>;

// The system's zone as libical knows it; null when it does not (floating
// times are written then).
icaltimezone* zoneSysteme()
{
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
    const char* lieu = icaltimezone_get_location(zone);
    return QByteArray(lieu && *lieu ? lieu : icaltimezone_get_tzid(zone));
}

icalproperty* avecZone(icalproperty* p, icaltimezone* zone)
{
    if (zone && zone != icaltimezone_get_utc_timezone())
        icalproperty_add_parameter(p, icalparameter_new_tzid(nomZone(zone).constData()));
    return p;
}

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

QString decrire(const Rendezvous& rv)
{
    return QStringLiteral("« %1 » du %2 à %3").arg(rv.Titre, rv.Date, rv.Heure_debut);
}

} // namespace

QString fctUidRendezvous(int slot)
{
    return uidRendezvous(tabRendezvous[slot]);
}

ResultatExport fctExporterAgenda()
{
    ResultatExport r;
    Composant cal(icalcomponent_new(ICAL_VCALENDAR_COMPONENT));
    icalcomponent_add_property(cal.get(), icalproperty_new_version("2.0"));
    icalcomponent_add_property(cal.get(), icalproperty_new_prodid("-//Corvane//Corvane 1//FR"));
    icaltimezone* zone = zoneSysteme();
    if (zone && zone != icaltimezone_get_utc_timezone()) {
        icalcomponent* vtimezone = icalcomponent_new_clone(icaltimezone_get_component(zone));
        if (icalproperty* id = icalcomponent_get_first_property(vtimezone, ICAL_TZID_PROPERTY))
            icalproperty_set_tzid(id, nomZone(zone).constData());
        icalcomponent_add_component(cal.get(), vtimezone);
    }
    const icaltimetype maintenant =
        icaltime_from_timet_with_zone(platform::maintenant().toSecsSinceEpoch(), 0, icaltimezone_get_utc_timezone());
    pourChaqueRendezvous([&](int k) {
        const Rendezvous& rv = tabRendezvous[k];
        const QDate jour = fctTexteDate(rv.Date);
        const QTime debut = lireHeure(rv.Heure_debut);
        if (!jour.isValid() || !debut.isValid()) {
            r.remarques << QStringLiteral("%1 : date ou heure illisible, non exporté.").arg(decrire(rv));
            return;
        }
        const QDateTime dtDebut(jour, debut);
        QDateTime dtFin = dtDebut.addSecs(3600);
        bool sansFin = false;
        if (rv.Heure_fin.trimmed().isEmpty()) {
            sansFin = true;
        } else if (const QTime fin = lireHeure(rv.Heure_fin); !fin.isValid()) {
            r.remarques << QStringLiteral("%1 : heure de fin illisible (%2), durée d'une heure retenue.")
                               .arg(decrire(rv), rv.Heure_fin);
        } else if (fin < debut) {
            r.remarques << QStringLiteral("%1 : la fin (%2) précède le début, durée d'une heure retenue.")
                               .arg(decrire(rv), rv.Heure_fin);
        } else {
            dtFin = QDateTime(jour, fin);
        }
        icalcomponent* ev = icalcomponent_new(ICAL_VEVENT_COMPONENT);
        icalcomponent_add_property(ev, icalproperty_new_uid(uidRendezvous(rv).toUtf8().constData()));
        icalcomponent_add_property(ev, icalproperty_new_dtstamp(maintenant));
        icalcomponent_add_property(ev, avecZone(icalproperty_new_dtstart(versIcal(dtDebut, zone)), zone));
        icalcomponent_add_property(ev, avecZone(icalproperty_new_dtend(versIcal(dtFin, zone)), zone));
        if (sansFin) {
            // The end was left empty: other programs see an hour, a re-import leaves it empty.
            icalproperty* x = icalproperty_new_x("TRUE");
            icalproperty_set_x_name(x, SANS_FIN);
            icalcomponent_add_property(ev, x);
        }
        icalcomponent_add_property(ev, icalproperty_new_summary(rv.Titre.toUtf8().constData()));
        if (!rv.Description.isEmpty())
            icalcomponent_add_property(ev, icalproperty_new_description(rv.Description.toUtf8().constData()));
        icalcomponent_add_property(ev, icalproperty_new_priority(prioriteIcal(rv.Priorite)));
        if (const int c = fctSlotContactLie(rv); c != 0) {
            const Contact& contact = tabContact[c];
            const QString uid = fctUidPourContact(contact);
            const QString adresse = contact.Email.isEmpty() ? uid : QStringLiteral("mailto:") + contact.Email;
            icalproperty* a = icalproperty_new_attendee(adresse.toUtf8().constData());
            icalproperty_add_parameter(a, icalparameter_new_cn(fctTexteNom(c).toUtf8().constData()));
            icalcomponent_add_property(ev, a);
            icalcomponent_add_property(ev, icalproperty_new_relatedto(uid.toUtf8().constData()));
        }
        fctAjouterProprietesEvenement(ev, rv.identite.Proprietes);
        icalcomponent_add_component(cal.get(), ev);
        ++r.nombre;
    });
    char* texte = icalcomponent_as_ical_string_r(cal.get());
    r.contenu = QByteArray(texte);
    icalmemory_free_buffer(texte);
    if (!r.contenu.contains("\r\n"))
        r.contenu.replace("\n", "\r\n");
    return r;
}

// ---------------------------------------------------------------------------
// Reading

namespace {

struct Instant {
    QDateTime local;
    bool journee = false;
};

QByteArray tzidDe(icalproperty* p)
{
    if (!p)
        return {};
    icalparameter* tz = icalproperty_get_first_parameter(p, ICAL_TZID_PARAMETER);
    return tz ? QByteArray(icalparameter_get_tzid(tz)) : QByteArray();
}

// A time of the file in local time: UTC, a zone (the file's VTIMEZONE, or a
// zone name the system knows) or floating.
Instant versLocal(icaltimetype t, const QByteArray& tzid)
{
    const QDate d(t.year, t.month, t.day);
    if (t.is_date)
        return {QDateTime(d, QTime(0, 0)), true};
    const QTime h(t.hour, t.minute, t.second);
    if (icaltime_is_utc(t))
        return {QDateTime(d, h, Qt::UTC).toLocalTime(), false};
    if (t.zone)
        return {QDateTime::fromSecsSinceEpoch(icaltime_as_timet_with_zone(t, t.zone)), false};
    if (!tzid.isEmpty()) {
        QByteArray nom = tzid;
        if (const qsizetype barre = nom.indexOf("/", 1); nom.startsWith('/') && barre > 0)
            nom = nom.mid(nom.indexOf('/', nom.indexOf('/', 1)) + 1);  // "/vendor/.../Europe/Paris"
        const QTimeZone zone(nom);
        if (zone.isValid())
            return {QDateTime(d, h, zone).toLocalTime(), false};
    }
    return {QDateTime(d, h), false};
}

QString texteDe(icalcomponent* ev, icalproperty_kind kind)
{
    icalproperty* p = icalcomponent_get_first_property(ev, kind);
    icalvalue* v = p ? icalproperty_get_value(p) : nullptr;
    const char* t = v && icalvalue_isa(v) == ICAL_TEXT_VALUE ? icalvalue_get_text(v) : nullptr;
    return QString::fromUtf8(t ? t : "");
}

bool aLaPropriete(icalcomponent* ev, const char* nomX)
{
    for (icalproperty* p = icalcomponent_get_first_property(ev, ICAL_X_PROPERTY); p;
         p = icalcomponent_get_next_property(ev, ICAL_X_PROPERTY))
        if (qstrcmp(icalproperty_get_x_name(p), nomX) == 0)
            return true;
    return false;
}

QString hhmm(const QTime& t)
{
    return t.toString(QStringLiteral("hh:mm"));
}

struct Evenement {
    icalcomponent* ev = nullptr;
    QString titre, description;
    qint16 priorite = 0;
    QString uidContact, nomContact, emailContact;
    bool sansFin = false;
};

Lu<Rendezvous> occurrence(const Evenement& e, const Instant& debut, qint64 duree, bool finConnue)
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
        rv.Heure_debut = QStringLiteral("08:00");
        rv.Heure_fin = QStringLiteral("09:00");
        rv.Titre += QStringLiteral(" (journée)");
        return lu;
    }
    rv.Heure_debut = hhmm(debut.local.time());
    if (e.sansFin || !finConnue)
        return lu;
    const QDateTime fin = debut.local.addSecs(duree);
    // The diary holds one day per appointment: a later end shows as the day's last minute.
    rv.Heure_fin = fin.date() == debut.local.date() ? hhmm(fin.time()) : QStringLiteral("23:59");
    return lu;
}

bool memeInstant(const icaltimetype& a, const icaltimetype& b)
{
    if (a.is_date || b.is_date)
        return a.year == b.year && a.month == b.month && a.day == b.day;
    return icaltime_compare(a, b) == 0;
}

} // namespace

namespace echange {

std::optional<ErreurFichier> fctLireAgenda(const QByteArray& contenu, const QDate& aujourdhui,
                                           LectureAgenda& lecture)
{
    if (auto e = fctVerifierOctets(contenu, true))
        return e;
    std::optional<ErreurFichier> erreur;
    const std::vector<LigneContenu> lignes = fctLignesContenu(contenu, erreur);
    if (erreur)
        return erreur;
    // The structure first: libical reads what it can, and we want the line of a fault.
    std::vector<std::pair<QByteArray, int>> pile;
    for (const LigneContenu& l : lignes) {
        if (l.nom == "BEGIN") {
            if (pile.empty() && l.valeur.trimmed().toUpper() != "VCALENDAR")
                return ErreurFichier{QStringLiteral("BEGIN:VCALENDAR attendu"), l.numero};
            pile.emplace_back(l.valeur.trimmed().toUpper(), l.numero);
        } else if (l.nom == "END") {
            if (pile.empty() || pile.back().first != l.valeur.trimmed().toUpper())
                return ErreurFichier{QStringLiteral("END:%1 inattendu").arg(QString::fromUtf8(l.valeur.trimmed())),
                                     l.numero};
            pile.pop_back();
        } else if (pile.empty()) {
            return ErreurFichier{QStringLiteral("« %1 » hors du calendrier (BEGIN:VCALENDAR attendu)")
                                     .arg(QString::fromUtf8(l.nom)),
                                 l.numero};
        }
    }
    if (!pile.empty())
        return ErreurFichier{QStringLiteral("fichier tronqué : %1 commencé sans fin")
                                 .arg(QString::fromUtf8(pile.back().first)),
                             pile.back().second};

    Composant racine(icalparser_parse_string(contenu.constData()));
    if (!racine)
        return ErreurFichier{QStringLiteral("calendrier illisible"), 1};
    std::vector<icalcomponent*> calendriers;
    if (icalcomponent_isa(racine.get()) == ICAL_VCALENDAR_COMPONENT) {
        calendriers.push_back(racine.get());
    } else {
        for (icalcomponent* c = icalcomponent_get_first_component(racine.get(), ICAL_VCALENDAR_COMPONENT); c;
             c = icalcomponent_get_next_component(racine.get(), ICAL_VCALENDAR_COMPONENT))
            calendriers.push_back(c);
    }
    const QDateTime fenetreDebut(aujourdhui.addMonths(-1), QTime(0, 0));
    const QDateTime fenetreFin(aujourdhui.addMonths(12), QTime(23, 59, 59));

    // Changed occurrences of a repeated event come as events of their own
    // with its UID and a RECURRENCE-ID: the expansion leaves those out.
    std::map<QByteArray, std::vector<icaltimetype>> remplacees;
    for (icalcomponent* cal : calendriers)
        for (icalcomponent* ev = icalcomponent_get_first_component(cal, ICAL_VEVENT_COMPONENT); ev;
             ev = icalcomponent_get_next_component(cal, ICAL_VEVENT_COMPONENT))
            if (icalcomponent_get_first_property(ev, ICAL_RECURRENCEID_PROPERTY) && icalcomponent_get_uid(ev))
                remplacees[icalcomponent_get_uid(ev)].push_back(icalcomponent_get_recurrenceid(ev));

    for (icalcomponent* cal : calendriers) {
        lecture.taches += icalcomponent_count_components(cal, ICAL_VTODO_COMPONENT);
        lecture.journaux += icalcomponent_count_components(cal, ICAL_VJOURNAL_COMPONENT);
        for (icalcomponent* ev = icalcomponent_get_first_component(cal, ICAL_VEVENT_COMPONENT); ev;
             ev = icalcomponent_get_next_component(cal, ICAL_VEVENT_COMPONENT)) {
            Evenement e;
            e.ev = ev;
            e.titre = texteDe(ev, ICAL_SUMMARY_PROPERTY).trimmed();
            e.titre.replace(u'\n', u' ');
            e.description = texteDe(ev, ICAL_DESCRIPTION_PROPERTY);
            if (icalproperty* p = icalcomponent_get_first_property(ev, ICAL_PRIORITY_PROPERTY))
                e.priorite = prioriteCorvane(icalproperty_get_priority(p));
            e.sansFin = aLaPropriete(ev, SANS_FIN);
            if (icalproperty* a = icalcomponent_get_first_property(ev, ICAL_ATTENDEE_PROPERTY)) {
                if (icalparameter* cn = icalproperty_get_first_parameter(a, ICAL_CN_PARAMETER))
                    e.nomContact = QString::fromUtf8(icalparameter_get_cn(cn));
                const QString adresse = QString::fromUtf8(icalproperty_get_attendee(a));
                if (adresse.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive))
                    e.emailContact = adresse.mid(7).trimmed().toLower();
            }
            if (icalproperty* rel = icalcomponent_get_first_property(ev, ICAL_RELATEDTO_PROPERTY))
                e.uidContact = QString::fromUtf8(icalproperty_get_relatedto(rel));

            icalproperty* pDebut = icalcomponent_get_first_property(ev, ICAL_DTSTART_PROPERTY);
            const icaltimetype dtDebut = icalcomponent_get_dtstart(ev);
            // libical keeps what it cannot check, such as a 13th month.
            const bool dateLisible = pDebut && !icaltime_is_null_time(dtDebut)
                                     && QDate(dtDebut.year, dtDebut.month, dtDebut.day).isValid()
                                     && (dtDebut.is_date || QTime(dtDebut.hour, dtDebut.minute, dtDebut.second).isValid());
            if (!dateLisible) {
                Lu<Rendezvous> lu;
                lu.record.Titre = e.titre;
                lu.ignore = QStringLiteral("date illisible : « %1 »").arg(e.titre);
                lecture.rendezvous.push_back(lu);
                continue;
            }
            const QByteArray tzDebut = tzidDe(pDebut);
            const Instant debut = versLocal(dtDebut, tzDebut);
            icalproperty* pFin = icalcomponent_get_first_property(ev, ICAL_DTEND_PROPERTY);
            const bool finConnue = pFin || icalcomponent_get_first_property(ev, ICAL_DURATION_PROPERTY);
            const icaltimetype dtFin = icalcomponent_get_dtend(ev);
            qint64 duree = 0;
            if (finConnue && !icaltime_is_null_time(dtFin))
                duree = std::max<qint64>(0, debut.local.secsTo(versLocal(dtFin, tzidDe(pFin ? pFin : pDebut)).local));

            const bool repete = icalcomponent_get_first_property(ev, ICAL_RRULE_PROPERTY)
                                || icalcomponent_get_first_property(ev, ICAL_RDATE_PROPERTY);
            if (!repete) {
                lecture.rendezvous.push_back(occurrence(e, debut, duree, finConnue));
                // A single event is one record: its UID finds it again (an
                // occurrence of a repeated one shares its event's UID).
                if (const char* uid = icalcomponent_get_uid(ev))
                    lecture.rendezvous.back().record.identite.Uid = QString::fromUtf8(uid).trimmed();
                lecture.rendezvous.back().record.identite.Proprietes = fctProprietesEvenement(ev);
                continue;
            }
            // The occurrences, in the event's own time form, then filtered by date.
            std::vector<icaltimetype> instants{dtDebut};
            for (icalproperty* p = icalcomponent_get_first_property(ev, ICAL_RRULE_PROPERTY); p;
                 p = icalcomponent_get_next_property(ev, ICAL_RRULE_PROPERTY)) {
                icalrecur_iterator* it = icalrecur_iterator_new(icalproperty_get_rrule(p), dtDebut);
                if (!it)
                    continue;
                for (int garde = 0; garde < 200000; ++garde) {
                    icaltimetype t = icalrecur_iterator_next(it);
                    if (icaltime_is_null_time(t))
                        break;
                    t.zone = dtDebut.zone;
                    if (versLocal(t, tzDebut).local > fenetreFin)
                        break;
                    instants.push_back(t);
                }
                icalrecur_iterator_free(it);
            }
            for (icalproperty* p = icalcomponent_get_first_property(ev, ICAL_RDATE_PROPERTY); p;
                 p = icalcomponent_get_next_property(ev, ICAL_RDATE_PROPERTY)) {
                const icaldatetimeperiodtype rd = icalproperty_get_rdate(p);
                icaltimetype t = !icaltime_is_null_time(rd.time) ? rd.time : rd.period.start;
                if (icaltime_is_null_time(t))
                    continue;
                if (!t.zone && !icaltime_is_utc(t))
                    t.zone = dtDebut.zone;
                instants.push_back(t);
            }
            std::vector<icaltimetype> exclues;
            for (icalproperty* p = icalcomponent_get_first_property(ev, ICAL_EXDATE_PROPERTY); p;
                 p = icalcomponent_get_next_property(ev, ICAL_EXDATE_PROPERTY))
                exclues.push_back(icalproperty_get_exdate(p));
            if (const char* uid = icalcomponent_get_uid(ev);
                uid && !icalcomponent_get_first_property(ev, ICAL_RECURRENCEID_PROPERTY))
                if (auto r = remplacees.find(uid); r != remplacees.end())
                    exclues.insert(exclues.end(), r->second.begin(), r->second.end());
            std::set<QDateTime> vus;
            for (const icaltimetype& t : instants) {
                bool exclue = false;
                for (const icaltimetype& x : exclues)
                    exclue = exclue || memeInstant(t, x);
                if (exclue)
                    continue;
                const Instant i = versLocal(t, tzDebut);
                if (i.local < fenetreDebut || i.local > fenetreFin || !vus.insert(i.local).second)
                    continue;
                lecture.rendezvous.push_back(occurrence(e, i, duree, finConnue));
                ++lecture.repetitions;
            }
            lecture.repetitionsDebut = fenetreDebut.date();
            lecture.repetitionsFin = fenetreFin.date();
        }
    }
    return std::nullopt;
}

} // namespace echange
