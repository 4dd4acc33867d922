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

// Every value of a list within [bas, haut].
bool dansLesBornes(const short* tableau, int taille, int bas, int haut)
{
    for (int i = 0; i < taille && tableau[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i)
        if (tableau[i] < bas || tableau[i] > haut)
            return false;
    return true;
}

} // namespace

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

} // namespace echange
