#include "store/occurrences.h"

#include "store/records.h"
#include "store/textes.h"

#include <QElapsedTimer>
#include <QTimeZone>

#include <libical/ical.h>

#include <algorithm>
#include <array>

namespace {

// The numbers of a time text "hh:mm[:ss]", each its leading digits; what
// is not a number reads as 0, as the views have always read it.
QTime lireHeure(const QString& texte)
{
    const int h = fctValeurEntete(fctChamp(texte, 1, QStringLiteral(":")));
    const int m = fctValeurEntete(fctChamp(texte, 2, QStringLiteral(":")));
    const QTime t(h, m);
    return t.isValid() ? t : QTime(std::clamp(h, 0, 23), 0);
}

bool estHeure(const QString& texte)
{
    const QString t = texte.trimmed();
    if (t.isEmpty() || !t[0].isDigit())
        return false;
    return QTime(fctValeurEntete(fctChamp(t, 1, QStringLiteral(":"))),
                 fctValeurEntete(fctChamp(t, 2, QStringLiteral(":"))))
        .isValid();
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

} // namespace

std::optional<QDateTime> fctDebutRendezvous(const Rendezvous& rv)
{
    const QDate jour = fctTexteDate(rv.Date);
    const int heure = fctHeureRendezvous(rv);
    if (!jour.isValid() || heure < 0 || heure > 23)
        return std::nullopt;
    return QDateTime(jour, lireHeure(rv.Heure_debut));
}

int fctHeureRendezvous(const Rendezvous& rv)
{
    return fctHeure(rv.Heure_debut);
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

void occurrencesEntre(int slot, const Rendezvous& rv, const Horaire* horaire, const QDate& debut,
                      const QDate& fin, std::vector<Occurrence>& sortie)
{
    const std::optional<QDateTime> premier = fctDebutRendezvous(rv);
    if (!premier || debut > fin)
        return;
    const bool journee = horaire && horaire->journee;
    const int joursEnPlus = horaire ? std::max(0, horaire->joursEnPlus) : 0;
    const QTime heureDebut = premier->time();
    const QDateTime finTexte = fctFinRendezvous(rv);
    // The length of one occurrence, from its first start to its end.
    const qint64 duree = finTexte.isValid()
                             ? std::max<qint64>(0, premier->secsTo(finTexte.addDays(joursEnPlus)))
                             : -1;
    std::optional<QTimeZone> zone;
    if (horaire && !horaire->zone.isEmpty() && QTimeZone::isTimeZoneIdAvailable(horaire->zone))
        zone.emplace(horaire->zone);
    const QTimeZone* z = zone ? &*zone : nullptr;

    // One start, given as the wall clock of the appointment's zone.
    auto ajouter = [&](const QDate& jour, const QTime& heure, std::vector<Occurrence>& dans) {
        Occurrence o;
        o.slot = slot;
        o.journee = journee;
        o.joursEnPlus = joursEnPlus;
        o.debut = journee ? QDateTime(jour, QTime(0, 0)) : versLocal(jour, heure, z);
        if (!journee && duree >= 0)
            o.fin = o.debut.addSecs(duree);
        if (!journee && o.fin.isValid())
            o.joursEnPlus = static_cast<int>(o.debut.date().daysTo(o.fin.date()));
        if (o.dernierJour() >= debut && o.jour() <= fin)
            dans.push_back(o);
    };

    const bool repete = horaire && horaire->repete();
    const EtatRegle etat = repete ? fctEtatRegle(horaire->regle, journee) : EtatRegle::Lisible;
    if (!repete || etat == EtatRegle::Illisible) {
        ajouter(premier->date(), heureDebut, sortie);
        return;
    }
    if (etat == EtatRegle::Vide)
        return;

    std::vector<Occurrence> trouvees;
    // The starts that can cover the range: a zone may move a start by a day
    // either way, and an occurrence over several days begins before it.
    const QDate depuis = debut.addDays(-joursEnPlus - 1);
    const QDate jusqua = fin.addDays(1);
    if (!horaire->regle.isEmpty()) {
        icalrecurrencetype regle = icalrecurrencetype_from_string(horaire->regle.constData());
        icalerror_clear_errno();
        const icaltimetype dtDebut = enIcal(premier->date(), heureDebut, journee);
        Iterateur iter{icalrecur_iterator_new(regle, dtDebut)};
        icalerror_clear_errno();
        if (iter.it) {
            // Past occurrences are skipped by the library, not walked one
            // by one, so a series begun years ago costs what a new one does.
            // It cannot skip when the rule counts its occurrences.
            if (regle.count == 0 && depuis > premier->date())
                icalrecur_iterator_set_start(iter.it, enIcal(depuis, journee ? QTime() : QTime(0, 0), journee));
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
                    ajouter(jour, journee ? QTime(0, 0) : QTime(t.hour, t.minute, t.second), trouvees);
            }
            icalerror_clear_errno();
        }
    }
    for (const QDateTime& a : horaire->ajouts)
        if (a.date() >= depuis && a.date() <= jusqua)
            ajouter(a.date(), journee ? QTime(0, 0) : a.time(), trouvees);

    // An exception names a start in the appointment's own zone.
    auto exclue = [&](const Occurrence& o) {
        return std::any_of(horaire->exceptions.begin(), horaire->exceptions.end(), [&](const QDateTime& x) {
            if (journee)
                return x.date() == o.jour();
            return versLocal(x.date(), x.time(), z) == o.debut;
        });
    };
    std::sort(trouvees.begin(), trouvees.end(),
              [](const Occurrence& a, const Occurrence& b) { return a.debut < b.debut; });
    QDateTime precedente;
    for (const Occurrence& o : trouvees) {
        if (o.debut == precedente || exclue(o))
            continue;
        sortie.push_back(o);
        precedente = o.debut;
    }
}
