#include "store/occurrences.h"

#include "store/records.h"
#include "store/textes.h"

#include <QElapsedTimer>
#include <QStringList>
#include <QHash>
#include <QTimeZone>

#include <libical/ical.h>

#include <algorithm>
#include <array>
#include <limits>
#include <utility>

namespace {

// The numbers of a time text "hh:mm[:ss]", each its leading digits; what
// is not a number reads as 0, as the views have always read it.
// A time text read without building any other text: every view reads the
// start of every appointment it shows.
struct HeureLue {
    int heure = -1;   // the first ":"-field as a whole number (spaces around it allowed), -1 if it is not one
    int minute = 0;   // the leading digits of the second field, 0 without any
    bool commenceParChiffre = false;
};

HeureLue analyserHeure(const QString& texte)
{
    HeureLue lu;
    const QChar* c = texte.constData();
    const qsizetype n = texte.size();
    qsizetype i = 0;
    while (i < n && c[i].isSpace())
        ++i;
    lu.commenceParChiffre = i < n && c[i].isDigit();
    qsizetype chiffres = 0;
    qint64 h = 0;
    bool signe = false;
    if (i < n && (c[i] == u'+' || c[i] == u'-')) {
        signe = c[i] == u'-';
        ++i;
    }
    while (i < n && c[i] >= u'0' && c[i] <= u'9' && chiffres < 10) {
        h = h * 10 + (c[i++].unicode() - u'0');
        ++chiffres;
    }
    while (i < n && c[i].isSpace())
        ++i;
    const bool entier = chiffres > 0 && (i == n || c[i] == u':');
    if (entier && h <= std::numeric_limits<int>::max())
        lu.heure = static_cast<int>(signe ? -h : h);
    while (i < n && c[i] != u':')
        ++i;
    if (i < n) {
        ++i;
        while (i < n && c[i].isSpace())
            ++i;
        int m = 0;
        for (int k = 0; i < n && k < 9 && c[i] >= u'0' && c[i] <= u'9'; ++k)
            m = m * 10 + (c[i++].unicode() - u'0');
        lu.minute = m;
    }
    return lu;
}

QTime lireHeure(const QString& texte)
{
    const HeureLue lu = analyserHeure(texte);
    const QTime t(lu.heure, lu.minute);
    return t.isValid() ? t : QTime(std::clamp(lu.heure, 0, 23), 0);
}

bool estHeure(const QString& texte)
{
    const HeureLue lu = analyserHeure(texte);
    return lu.commenceParChiffre && QTime(lu.heure, lu.minute).isValid();
}

// A wall-clock time of a zone, in local time. A time that the zone skips
// (the spring-forward gap) is the instant it would be at the offset in
// force before the change, as RFC 5545 reads it: 02:30 becomes 03:30.
QDateTime versLocal(const QDate& jour, const QTime& heure, const QTimeZone* zone)
{
    QDateTime dt = zone ? QDateTime(jour, heure, *zone) : QDateTime(jour, heure);
    if (!dt.isValid() || dt.time() != heure) {
        const QDateTime naif(jour, heure, Qt::UTC);
        const QDateTime veille = naif.addDays(-1);
        const int decalage = zone ? zone->offsetFromUtc(veille)
                                  : QDateTime(veille.date(), veille.time()).offsetFromUtc();
        dt = QDateTime::fromSecsSinceEpoch(naif.toSecsSinceEpoch() - decalage, Qt::UTC);
    }
    return dt.toLocalTime();
}

// The days the local clock changes its offset, by year. Asking Qt for a
// local time costs the system's conversion, and a view asks for hundreds.
struct ChangementsLocaux {
    QByteArray zone;
    QHash<int, QList<qint64>> parAnnee;  // Julian days
};

ChangementsLocaux& changementsLocaux()
{
    static ChangementsLocaux c;
    return c;
}

// Forgets the days when the local zone is no longer the one they were
// read for (asked once per expansion, not per occurrence).
void verifierZoneLocale()
{
    ChangementsLocaux& c = changementsLocaux();
    const QByteArray zone = qgetenv("TZ") + '|' + QTimeZone::systemTimeZoneId();
    if (zone != c.zone) {
        c.zone = zone;
        c.parAnnee.clear();
    }
}

bool jourDeChangement(const QDate& jour)
{
    ChangementsLocaux& c = changementsLocaux();
    auto trouve = c.parAnnee.find(jour.year());
    if (trouve == c.parAnnee.end()) {
        QList<qint64> jours;
        const QDateTime debut(QDate(jour.year(), 1, 1).addDays(-1), QTime(0, 0), Qt::UTC);
        for (const QTimeZone::OffsetData& t : QTimeZone::systemTimeZone().transitions(debut, debut.addDays(368)))
            for (int d = -1; d <= 1; ++d)  // the local day of a change is near its UTC day
                jours << t.atUtc.date().addDays(d).toJulianDay();
        trouve = c.parAnnee.insert(jour.year(), jours);
    }
    return trouve->contains(jour.toJulianDay());
}

// Whether the local clock shows this time on that day: false in the hour
// skipped when summer time starts.
bool heureLocaleExiste(const QDate& jour, const QTime& heure)
{
    if (!jourDeChangement(jour))
        return true;
    const QDateTime dt(jour, heure);
    return dt.isValid() && dt.time() == heure;
}

icaltimetype enIcal(const QDate& jour, const QTime& heure, bool journee)
{
    icaltimetype t = icaltime_null_time();
    t.year = jour.year();
    t.month = jour.month();
    t.day = jour.day();
    t.is_date = journee ? 1 : 0;
    if (!journee) {
        t.hour = heure.hour();
        t.minute = heure.minute();
        t.second = heure.second();
    }
    return t;
}

struct Iterateur {
    icalrecur_iterator* it = nullptr;
    ~Iterateur()
    {
        if (it)
            icalrecur_iterator_free(it);
    }
};

bool frequenceSousJour(icalrecurrencetype_frequency f)
{
    return f == ICAL_SECONDLY_RECURRENCE || f == ICAL_MINUTELY_RECURRENCE || f == ICAL_HOURLY_RECURRENCE;
}

// Whether some month allows one of the rule's days of the month. A rule
// asking for the 30th of February every minute would otherwise make the
// library walk every minute up to its last year before giving up.
bool joursDuMoisPossibles(const icalrecurrencetype& r)
{
    if (r.by_month_day[0] == ICAL_RECURRENCE_ARRAY_MAX)
        return true;
    std::array<bool, 13> mois{};
    if (r.by_month[0] == ICAL_RECURRENCE_ARRAY_MAX)
        mois.fill(true);
    for (int i = 0; i < ICAL_BY_MONTH_SIZE && r.by_month[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i) {
        const int m = icalrecurrencetype_month_month(r.by_month[i]);
        if (m >= 1 && m <= 12)
            mois[static_cast<size_t>(m)] = true;
    }
    for (int i = 0; i < ICAL_BY_MONTHDAY_SIZE && r.by_month_day[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i) {
        const int j = std::abs(r.by_month_day[i]);
        for (int m = 1; m <= 12; ++m)
            if (mois[static_cast<size_t>(m)] && j >= 1 && j <= (m == 2 ? 29 : fctJoursDuMois(m, 2001)))
                return true;
    }
    return false;
}

bool filtreDesJours(const icalrecurrencetype& r)
{
    for (const short* t : {r.by_day, r.by_month_day, r.by_year_day, r.by_week_no, r.by_month, r.by_set_pos})
        if (t[0] != ICAL_RECURRENCE_ARRAY_MAX)
            return true;
    return false;
}

bool unJourDansLaPlage(icalrecurrencetype regle, const icaltimetype& dtDebut, const QDate& depuis, const QDate& jusqua)
{
    regle.freq = ICAL_DAILY_RECURRENCE;
    regle.interval = 1;
    regle.count = 0;
    for (short* t : {regle.by_hour, regle.by_minute, regle.by_second, regle.by_set_pos})
        t[0] = ICAL_RECURRENCE_ARRAY_MAX;
    icaltimetype debutJour = dtDebut;
    debutJour.hour = debutJour.minute = debutJour.second = 0;
    Iterateur iter{icalrecur_iterator_new(regle, debutJour)};
    icalerror_clear_errno();
    if (!iter.it)
        return false;
    icaltimetype entree = icaltime_null_time();
    entree.year = depuis.year();
    entree.month = depuis.month();
    entree.day = depuis.day();
    if (depuis > QDate(dtDebut.year, dtDebut.month, dtDebut.day))
        icalrecur_iterator_set_start(iter.it, entree);
    for (int n = 0; n < MAX_ITERATIONS_PAR_PLAGE; ++n) {
        const icaltimetype t = icalrecur_iterator_next(iter.it);
        if (icaltime_is_null_time(t))
            return false;
        const QDate jour(t.year, t.month, t.day);
        if (!jour.isValid() || jour > jusqua)
            return false;
        if (jour >= depuis)
            return true;
    }
    return false;
}

} // namespace

QDate fctJourRendezvous(const Rendezvous& rv)
{
    return fctTexteDate(rv.Date);
}

bool fctLireDebut(const Rendezvous& rv, QDate& jour, QTime& heure)
{
    jour = fctTexteDate(rv.Date);
    const int h = fctHeureRendezvous(rv);
    if (!jour.isValid() || h < 0 || h > 23)
        return false;
    heure = lireHeure(rv.Heure_debut);
    return true;
}

std::optional<QDateTime> fctDebutRendezvous(const Rendezvous& rv)
{
    QDate jour;
    QTime heure;
    if (!fctLireDebut(rv, jour, heure))
        return std::nullopt;
    return QDateTime(jour, heure);
}

std::optional<QDateTime> fctDebutExact(const Rendezvous& rv)
{
    const QDate jour = fctTexteDate(rv.Date);
    if (!jour.isValid())
        return std::nullopt;
    const QStringList champs = rv.Heure_debut.trimmed().split(QLatin1Char(':'));
    if (champs.size() < 2 || champs.size() > 3)
        return std::nullopt;
    bool okH = false, okM = false;
    const QTime t(champs[0].toInt(&okH), champs[1].toInt(&okM));
    if (!okH || !okM || !t.isValid())
        return std::nullopt;
    return QDateTime(jour, t);
}

int fctHeureRendezvous(const Rendezvous& rv)
{
    return analyserHeure(rv.Heure_debut).heure;
}

QDateTime fctFinRendezvous(const Rendezvous& rv)
{
    const QDate jour = fctTexteDate(rv.Date);
    if (!jour.isValid() || !estHeure(rv.Heure_fin))
        return {};
    return QDateTime(jour, lireHeure(rv.Heure_fin));
}

EtatRegle fctEtatRegle(const QByteArray& regle, bool journee)
{
    if (regle.isEmpty())
        return EtatRegle::Lisible;
    const icalrecurrencetype r = icalrecurrencetype_from_string(regle.constData());
    icalerror_clear_errno();
    if (r.freq == ICAL_NO_RECURRENCE)
        return EtatRegle::Illisible;
    // A rule in seconds, minutes or hours on a day without hours gives no
    // time of day the appointment could fall at.
    if (journee && frequenceSousJour(r.freq))
        return EtatRegle::Vide;
    if (!joursDuMoisPossibles(r))
        return EtatRegle::Vide;
    return EtatRegle::Lisible;
}

namespace {

// A start as the wall clock of the appointment's zone.
struct Mural {
    QDate jour;
    QTime heure;
    bool operator==(const Mural&) const = default;
    bool operator<(const Mural& m) const
    {
        return std::pair(jour.toJulianDay(), heure.msecsSinceStartOfDay())
               < std::pair(m.jour.toJulianDay(), m.heure.msecsSinceStartOfDay());
    }
};

Mural mural(const QDateTime& dt, bool journee)
{
    return {dt.date(), journee ? QTime(0, 0) : QTime(dt.time().hour(), dt.time().minute(), dt.time().second())};
}

// The day a rule with a COUNT gives its last occurrence on, worked out once
// per rule and start: such a rule cannot be entered in the middle, so
// without this every view would walk it from its first occurrence. Invalid
// when it could not be found within the bound.
QDate dernierJourCompte(const QByteArray& regle, const icaltimetype& dtDebut)
{
    static QHash<QByteArray, QDate> connus;
    const QByteArray cle = regle + '|' + QByteArray::number(dtDebut.year) + '-' + QByteArray::number(dtDebut.month)
                           + '-' + QByteArray::number(dtDebut.day) + 'T' + QByteArray::number(dtDebut.hour) + ':'
                           + QByteArray::number(dtDebut.minute) + ':' + QByteArray::number(dtDebut.second);
    if (const auto trouve = connus.constFind(cle); trouve != connus.constEnd())
        return *trouve;
    QDate dernier;
    const icalrecurrencetype r = icalrecurrencetype_from_string(regle.constData());
    Iterateur iter{icalrecur_iterator_new(r, dtDebut)};
    icalerror_clear_errno();
    if (iter.it) {
        QElapsedTimer chrono;
        chrono.start();
        for (int n = 0; n <= r.count && n < 10 * MAX_ITERATIONS_PAR_PLAGE; ++n) {
            const icaltimetype t = icalrecur_iterator_next(iter.it);
            if (icaltime_is_null_time(t))
                break;
            dernier = QDate(t.year, t.month, t.day);
            if ((n & 63) == 63 && chrono.elapsed() > 10 * MAX_MS_PAR_PLAGE)
                break;
        }
    }
    connus.insert(cle, dernier);
    return dernier;
}

} // namespace

void occurrencesEntre(int slot, const Rendezvous& rv, const Horaire* horaire, const QDate& debut,
                      const QDate& fin, std::vector<Occurrence>& sortie)
{
    QDate premierJour;
    QTime heureDebut;
    if (!fctLireDebut(rv, premierJour, heureDebut) || debut > fin)
        return;
    const bool journee = horaire && horaire->journee;
    const int joursEnPlus = horaire ? std::max(0, horaire->joursEnPlus) : 0;
    const QTime heureFin = estHeure(rv.Heure_fin) ? lireHeure(rv.Heure_fin) : QTime();
    // The length of one occurrence, from its start to its end, in seconds
    // of the wall clock (a change of offset inside it is not counted).
    const qint64 duree = heureFin.isValid()
                             ? std::max<qint64>(0, heureDebut.secsTo(heureFin) + qint64(joursEnPlus) * 86400)
                             : -1;
    std::optional<QTimeZone> zone;
    if (horaire && !horaire->zone.isEmpty() && QTimeZone::isTimeZoneIdAvailable(horaire->zone))
        zone.emplace(horaire->zone);
    const QTimeZone* z = zone ? &*zone : nullptr;

    const bool repete = horaire && horaire->repete();
    if (repete && !z)
        verifierZoneLocale();
    // One start, given as the wall clock of the appointment's zone.
    auto ajouter = [&](const Mural& m) {
        Occurrence o;
        o.slot = slot;
        o.journee = journee;
        o.joursEnPlus = joursEnPlus;
        o.jour = m.jour;
        o.debut = journee ? QTime(0, 0) : m.heure;
        if (!journee && z) {
            const QDateTime local = versLocal(m.jour, m.heure, z);
            o.jour = local.date();
            o.debut = local.time();
        } else if (!journee && repete && !heureLocaleExiste(m.jour, m.heure)) {
            // A series' start in the hour the clock skips; a plain
            // appointment stays at the hour its text says.
            o.debut = versLocal(m.jour, m.heure, nullptr).time();
        }
        if (!journee && duree >= 0) {
            const qint64 finSecs = o.debut.msecsSinceStartOfDay() / 1000 + duree;
            o.joursEnPlus = static_cast<int>(finSecs / 86400);
            o.fin = QTime::fromMSecsSinceStartOfDay(static_cast<int>(finSecs % 86400) * 1000);
        }
        if (o.dernierJour() >= debut && o.jour <= fin)
            sortie.push_back(o);
    };

    const EtatRegle etat = repete ? fctEtatRegle(horaire->regle, journee) : EtatRegle::Lisible;
    if (!repete || etat == EtatRegle::Illisible) {
        ajouter({premierJour, heureDebut});
        return;
    }
    if (etat == EtatRegle::Vide)
        return;

    std::vector<Mural> debuts;
    // The starts that can cover the range: a zone may move a start by a day
    // either way, and an occurrence over several days begins before it.
    const QDate depuis = debut.addDays(-joursEnPlus - 1);
    const QDate jusqua = fin.addDays(1);
    if (!horaire->regle.isEmpty()) {
        icalrecurrencetype regle = icalrecurrencetype_from_string(horaire->regle.constData());
        icalerror_clear_errno();
        const icaltimetype dtDebut = enIcal(premierJour, heureDebut, journee);
        // The starts are walked as the zone's wall clock: an UNTIL given in
        // UTC is that wall clock too (09:30 in Paris in summer is 07:30Z).
        if (!journee && !icaltime_is_null_time(regle.until) && !regle.until.is_date
            && icaltime_is_utc(regle.until)) {
            const QDateTime u(QDate(regle.until.year, regle.until.month, regle.until.day),
                              QTime(regle.until.hour, regle.until.minute, regle.until.second), Qt::UTC);
            const QDateTime m = z ? u.toTimeZone(*z) : u.toLocalTime();
            regle.until = enIcal(m.date(), m.time(), false);
        }
        bool passe = true;  // an ended rule gives nothing in the range
        if (regle.count > 0 && depuis > premierJour) {
            // A rule that counts: the same rule ending on its last day can
            // be entered at the range like any other.
            const QDate dernier = dernierJourCompte(horaire->regle, dtDebut);
            passe = dernier.isValid() && dernier >= depuis;
            if (passe) {
                regle.count = 0;
                regle.until = enIcal(dernier, QTime(23, 59, 59), journee);
            }
        }
        // A rule of hours or minutes kept to some days: the library walks
        // every minute up to the next such day, years away for a rare one.
        // The same days, walked a day at a time, say first whether the range
        // holds one.
        if (passe && frequenceSousJour(regle.freq) && !journee && filtreDesJours(regle))
            passe = unJourDansLaPlage(regle, dtDebut, depuis, jusqua);
        Iterateur iter{passe ? icalrecur_iterator_new(regle, dtDebut) : nullptr};
        icalerror_clear_errno();
        if (iter.it) {
            // Past occurrences are skipped by the library, not walked one
            // by one, so a series begun years ago costs what a new one does.
            if (regle.count == 0 && depuis > premierJour)
                icalrecur_iterator_set_start(iter.it, enIcal(depuis, QTime(0, 0), journee));
            QElapsedTimer chrono;
            chrono.start();
            for (int n = 0; n < MAX_ITERATIONS_PAR_PLAGE; ++n) {
                const icaltimetype t = icalrecur_iterator_next(iter.it);
                if (icaltime_is_null_time(t))
                    break;
                const QDate jour(t.year, t.month, t.day);
                if (!jour.isValid() || jour > jusqua)
                    break;
                if ((n & 63) == 63 && chrono.elapsed() > MAX_MS_PAR_PLAGE)
                    break;
                if (jour >= depuis)
                    debuts.push_back({jour, journee ? QTime(0, 0) : QTime(t.hour, t.minute, t.second)});
            }
            icalerror_clear_errno();
        }
    }
    for (const QDateTime& a : horaire->ajouts)
        if (a.date() >= depuis && a.date() <= jusqua)
            debuts.push_back(mural(a, journee));
    std::sort(debuts.begin(), debuts.end());
    debuts.erase(std::unique(debuts.begin(), debuts.end()), debuts.end());
    std::vector<Mural> exclus;
    for (const QDateTime& x : horaire->exceptions)
        exclus.push_back(mural(x, journee));
    std::sort(exclus.begin(), exclus.end());
    for (const Mural& m : debuts)
        if (!std::binary_search(exclus.begin(), exclus.end(), m))
            ajouter(m);
}
