#include "exchange/repetitions.h"

namespace echange {

namespace {

bool sousJournaliere(icalrecurrencetype_frequency f)
{
    return f == ICAL_SECONDLY_RECURRENCE || f == ICAL_MINUTELY_RECURRENCE || f == ICAL_HOURLY_RECURRENCE;
}

bool present(const short* tableau)
{
    return tableau[0] != ICAL_RECURRENCE_ARRAY_MAX;
}

QDate jourDe(const icaltimetype& t)
{
    return QDate(t.year, t.month, t.day);
}

bool memesChamps(const icaltimetype& a, const icaltimetype& b)
{
    return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour && a.minute == b.minute
           && a.second == b.second;
}

// Every value of a list within [bas, haut].
bool dansLesBornes(const short* tableau, int taille, int bas, int haut)
{
    for (int i = 0; i < taille && tableau[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i)
        if (tableau[i] < bas || tableau[i] > haut)
            return false;
    return true;
}

// Whether a rule of hours or minutes has at least one day up to "dernierJour":
// the same day filters walked a day at a time. The library walks an
// impossible rule minute by minute until its last year; a day at a time
// that is a few hundred thousand steps.
bool aDesJours(icalrecurrencetype regle, const icaltimetype& debut, const QDate& dernierJour, BudgetRepetitions& budget)
{
    const bool filtres = present(regle.by_day) || present(regle.by_month_day) || present(regle.by_year_day)
                         || present(regle.by_week_no) || present(regle.by_month) || present(regle.by_set_pos);
    if (!filtres)
        return true;
    regle.freq = ICAL_DAILY_RECURRENCE;
    regle.interval = 1;
    regle.count = 0;
    regle.by_hour[0] = regle.by_minute[0] = regle.by_second[0] = ICAL_RECURRENCE_ARRAY_MAX;
    regle.by_set_pos[0] = ICAL_RECURRENCE_ARRAY_MAX;
    icaltimetype jour = debut;
    jour.is_date = 1;
    jour.hour = jour.minute = jour.second = 0;
    icalrecur_iterator* it = icalrecur_iterator_new(regle, jour);
    if (!it)
        return false;
    const icaltimetype premier = icalrecur_iterator_next(it);
    const bool trouve = budget.pasSuivant() && !icaltime_is_null_time(premier) && jourDe(premier) <= dernierJour;
    icalrecur_iterator_free(it);
    return trouve;
}

} // namespace

bool BudgetRepetitions::pasSuivant()
{
    if (!epuise.isEmpty())
        return false;
    ++pas;
    if (pas > pasMax) {
        epuise = QStringLiteral("le calcul des répétitions dépassait sa limite");
        return false;
    }
    if ((pas & 1023) == 0) {
        if (annuleDemande()) {
            epuise = QStringLiteral("annulé");
            return false;
        }
        if (std::chrono::steady_clock::now() - debut > dureeMax) {
            epuise = QStringLiteral("le calcul des répétitions dépassait %1 secondes")
                         .arg(std::chrono::duration_cast<std::chrono::seconds>(dureeMax).count());
            return false;
        }
    }
    return true;
}

std::optional<QString> fctRegleRefusee(const icalrecurrencetype& regle, const icaltimetype& debut)
{
    if (regle.freq == ICAL_NO_RECURRENCE)
        return QStringLiteral("règle de répétition illisible");
    if (regle.rscale && *regle.rscale && qstricmp(regle.rscale, "GREGORIAN") != 0)
        return QStringLiteral("calendrier de répétition non pris en charge (%1)").arg(QString::fromUtf8(regle.rscale));
    // The diary counts in minutes: a rule of seconds has no meaning here,
    // and the library walks it second by second.
    if (regle.freq == ICAL_SECONDLY_RECURRENCE)
        return QStringLiteral("répétition à la seconde non prise en charge");
    if (debut.is_date && (sousJournaliere(regle.freq) || present(regle.by_hour) || present(regle.by_minute)
                          || present(regle.by_second)))
        return QStringLiteral("répétition en heures sur un événement à la journée");
    if (regle.interval < 1)
        return QStringLiteral("intervalle de répétition invalide");
    // An hour or a minute that no day has would be looked for until the library's last year.
    if (!dansLesBornes(regle.by_hour, ICAL_BY_HOUR_SIZE, 0, 23) || !dansLesBornes(regle.by_minute, ICAL_BY_MINUTE_SIZE, 0, 59)
        || !dansLesBornes(regle.by_second, ICAL_BY_SECOND_SIZE, 0, 60))
        return QStringLiteral("heure de répétition impossible");
    return std::nullopt;
}

std::vector<icaltimetype> fctDevelopperRegle(icalrecurrencetype regle, const icaltimetype& debut,
                                             const QDate& premierJour, const QDate& dernierJour,
                                             BudgetRepetitions& budget)
{
    std::vector<icaltimetype> instants;
    if (fctRegleRefusee(regle, debut) || !budget.epuise.isEmpty())
        return instants;
    regle.rscale = nullptr;  // Gregorian said aloud: the plain iterator
    if (sousJournaliere(regle.freq) && !aDesJours(regle, debut, dernierJour, budget))
        return instants;
    icalrecur_iterator* it = icalrecur_iterator_new(regle, debut);
    if (!it)
        return instants;
    // A rule of hours or minutes begun long ago: straight to the window
    // (possible without COUNT, and kept in step when the interval is one).
    if (sousJournaliere(regle.freq) && regle.count == 0 && regle.interval == 1 && jourDe(debut) < premierJour) {
        icaltimetype depart = debut;
        depart.year = premierJour.year();
        depart.month = premierJour.month();
        depart.day = premierJour.day();
        depart.hour = depart.minute = depart.second = 0;
        icalrecur_iterator_set_start(it, depart);
    }
    bool premier = true;
    while (budget.pasSuivant()) {
        icaltimetype t = icalrecur_iterator_next(it);
        if (icaltime_is_null_time(t))
            break;
        t.zone = debut.zone;
        const QDate jour = jourDe(t);
        if (jour > dernierJour)
            break;
        const bool leDebut = premier && memesChamps(t, debut);
        premier = false;
        if (leDebut || jour < premierJour)
            continue;
        if (budget.occurrences >= budget.occurrencesMax) {
            budget.epuise = QStringLiteral("plus de %1 rendez-vous répétés dans le fichier").arg(budget.occurrencesMax);
            break;
        }
        ++budget.occurrences;
        instants.push_back(t);
    }
    icalrecur_iterator_free(it);
    return instants;
}

} // namespace echange
