// iCalendar through libical: it knows time zones, folding, escaping and
// repetition rules.
#include "store/textes.h"
#include "exchange/echange.h"
#include "exchange/caracteres.h"
#include "exchange/fuseaux.h"
#include "exchange/lecture.h"
#include "exchange/lignes_calendrier.h"
#include "exchange/repetitions.h"
#include "exchange/silence_libical.h"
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
        icalcomponent_add_property(ev, icalproperty_new_summary(fctTexteStockable(rv.Titre).toUtf8().constData()));
        if (!rv.Description.isEmpty())
            icalcomponent_add_property(ev, icalproperty_new_description(fctTexteStockable(rv.Description).toUtf8().constData()));
        icalcomponent_add_property(ev, icalproperty_new_priority(prioriteIcal(rv.Priorite)));
        if (const int c = fctSlotContactLie(rv); c != 0) {
            const Contact& contact = tabContact[c];
            const QString uid = fctUidPourContact(contact);
            const QString adresse = contact.Email.isEmpty() ? uid : QStringLiteral("mailto:") + contact.Email;
            icalproperty* a = icalproperty_new_attendee(adresse.toUtf8().constData());
            icalproperty_add_parameter(a, icalparameter_new_cn(fctTexteStockable(fctTexteNom(c)).toUtf8().constData()));
            icalcomponent_add_property(ev, a);
            icalcomponent_add_property(ev, icalproperty_new_relatedto(uid.toUtf8().constData()));
        }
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
    if (auto e = fctPreparerCalendrier(contenu, texte, lecture.lignesIgnorees))
        return e;
    Composant racine(icalparser_parse_string(texte.constData()));
    texte = QByteArray();
    if (!racine)
        return ErreurFichier{QStringLiteral("calendrier illisible"), 1};
    noterErreursLibical(racine.get(), lecture.lignesIgnorees);
    Fuseaux fuseaux(racine.get());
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
    lecture.repetitionsDebut = fenetreDebut.date();
    lecture.repetitionsFin = fenetreFin.date();
    const auto dansLaPeriode = [&](const QDateTime& l) { return l >= fenetreDebut && l <= fenetreFin; };

    // Changed occurrences of a repeated event come as events of their own
    // with its UID and a RECURRENCE-ID: the expansion leaves those out.
    std::map<QByteArray, std::vector<Remplacee>> remplacees;
    for (icalcomponent* cal : calendriers)
        for (icalcomponent* ev = icalcomponent_get_first_component(cal, ICAL_VEVENT_COMPONENT); ev;
             ev = icalcomponent_get_next_component(cal, ICAL_VEVENT_COMPONENT))
            if (icalproperty* rid = icalcomponent_get_first_property(ev, ICAL_RECURRENCEID_PROPERTY);
                rid && icalcomponent_get_uid(ev))
                remplacees[icalcomponent_get_uid(ev)].push_back({icalproperty_get_recurrenceid(rid), tzidDe(rid)});

    BudgetRepetitions budget;
    budget.annule = annule;
    for (icalcomponent* cal : calendriers) {
        lecture.taches += icalcomponent_count_components(cal, ICAL_VTODO_COMPONENT);
        lecture.journaux += icalcomponent_count_components(cal, ICAL_VJOURNAL_COMPONENT);
        for (icalcomponent* ev = icalcomponent_get_first_component(cal, ICAL_VEVENT_COMPONENT); ev;
             ev = icalcomponent_get_next_component(cal, ICAL_VEVENT_COMPONENT)) {
            if (annule && annule->load()) {
                lecture.annule = true;
                return std::nullopt;
            }
            ++lecture.evenements;
            const bool modifiee = icalcomponent_get_first_property(ev, ICAL_RECURRENCEID_PROPERTY) != nullptr;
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
                lecture.rendezvous.push_back(ignore(e.titre, dateLisible && (dtDebut.year >= 9999 || dtDebut.year < 2)
                                                                 ? QStringLiteral("date hors des années 1 à 9999 : « %1 »").arg(e.titre)
                                                                 : QStringLiteral("date illisible : « %1 »").arg(e.titre)));
                continue;
            }
            icalproperty* pFin = icalcomponent_get_first_property(ev, ICAL_DTEND_PROPERTY);
            bool finConnue = pFin || icalcomponent_get_first_property(ev, ICAL_DURATION_PROPERTY);
            const icaltimetype dtFin = icalcomponent_get_dtend(ev);
            qint64 duree = 0;
            if (finConnue && !icaltime_is_null_time(dtFin)) {
                if (const std::optional<Instant> fin = versLocal(fuseaux, dtFin, tzidDe(pFin ? pFin : pDebut)))
                    duree = std::max<qint64>(0, debut->local.secsTo(fin->local));
                else
                    finConnue = false;
            }

            if (modifiee && !dansLaPeriode(debut->local)) {
                // Until series are kept whole, a changed occurrence follows the period as its series does.
                ++lecture.modifieesHorsPeriode;
                continue;
            }
            const bool repete = icalcomponent_get_first_property(ev, ICAL_RRULE_PROPERTY)
                                || icalcomponent_get_first_property(ev, ICAL_RDATE_PROPERTY);
            if (!repete) {
                lecture.rendezvous.push_back(occurrence(e, *debut, duree, finConnue));
                continue;
            }
            // The occurrences, in the event's own time form, then filtered by date.
            std::vector<icaltimetype> instants{dtDebut};
            std::vector<QByteArray> zones{tzDebut};  // the zone each of them is written in
            std::optional<QString> refus;
            for (icalproperty* p = icalcomponent_get_first_property(ev, ICAL_RRULE_PROPERTY); p && !refus;
                 p = icalcomponent_get_next_property(ev, ICAL_RRULE_PROPERTY)) {
                const icalrecurrencetype regle = icalproperty_get_rrule(p);
                refus = fctRegleRefusee(regle, dtDebut);
                if (refus)
                    break;
                // A day's margin each side: the period is in local time, the rule in the event's.
                const std::vector<icaltimetype> r = fctDevelopperRegle(
                    regle, dtDebut, fenetreDebut.date().addDays(-1), fenetreFin.date().addDays(1), budget);
                instants.insert(instants.end(), r.begin(), r.end());
                zones.resize(instants.size(), tzDebut);
            }
            if (refus) {
                lecture.rendezvous.push_back(ignore(e.titre, QStringLiteral("%1 : « %2 »").arg(*refus, e.titre)));
                continue;
            }
            for (icalproperty* p = icalcomponent_get_first_property(ev, ICAL_RDATE_PROPERTY); p && budget.pasSuivant();
                 p = icalcomponent_get_next_property(ev, ICAL_RDATE_PROPERTY)) {
                const icaldatetimeperiodtype rd = icalproperty_get_rdate(p);
                icaltimetype t = !icaltime_is_null_time(rd.time) ? rd.time : rd.period.start;
                if (icaltime_is_null_time(t))
                    continue;
                const QByteArray tz = tzidDe(p);
                if (!t.zone && !icaltime_is_utc(t))
                    t.zone = dtDebut.zone;
                instants.push_back(t);
                zones.push_back(tz.isEmpty() ? tzDebut : tz);
            }
            Exclusions exclues;
            for (icalproperty* p = icalcomponent_get_first_property(ev, ICAL_EXDATE_PROPERTY); p;
                 p = icalcomponent_get_next_property(ev, ICAL_EXDATE_PROPERTY)) {
                const QByteArray tz = tzidDe(p);
                exclues.ajouter(fuseaux, icalproperty_get_exdate(p), tz.isEmpty() ? tzDebut : tz);
            }
            if (const char* uid = icalcomponent_get_uid(ev); uid && !modifiee)
                if (auto r = remplacees.find(uid); r != remplacees.end())
                    for (const Remplacee& x : r->second)
                        exclues.ajouter(fuseaux, x.quand, x.tzid.isEmpty() ? tzDebut : x.tzid);
            std::set<QDateTime> vus;
            int dansPeriode = 0;
            for (size_t n = 0; n < instants.size(); ++n) {
                const icaltimetype& t = instants[n];
                const std::optional<Instant> i = versLocal(fuseaux, t, zones[n]);
                if (!i || exclues.exclut(t, *i) || !dansLaPeriode(i->local) || !vus.insert(i->local).second)
                    continue;
                lecture.rendezvous.push_back(occurrence(e, *i, duree, finConnue));
                ++lecture.repetitions;
                ++dansPeriode;
            }
            if (dansPeriode == 0)
                ++lecture.seriesHorsPeriode;
        }
    }
    if (annule && annule->load()) {
        lecture.annule = true;
        return std::nullopt;
    }
    lecture.repetitionsArretees = budget.epuise;
    for (const QByteArray& nom : fuseaux.inconnus)
        lecture.zonesInconnues << fctTexteStockable(QString::fromUtf8(nom));
    lecture.zonesInconnues.sort();
    return std::nullopt;
}

} // namespace echange
