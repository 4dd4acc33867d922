/*
 * Turns an Horaire into a text of NAME:value lines and reads it back. JOURNEE stands alone, and
 * RDATE and EXDATE hold either 8-digit dates or 15-character local instants. A default Horaire
 * writes an empty text. Reading skips unknown names, blank lines and dates it cannot parse.
 */
#include "store/horaire.h"

#include <QStringList>

namespace {

const QString FORME_DATE = QStringLiteral("yyyyMMdd");
const QString FORME_INSTANT = QStringLiteral("yyyyMMdd'T'HHmmss");

// An all-day Horaire keeps only the date, so a time in ajouts or exceptions is lost when written.
QString instant(const QDateTime& dt, bool journee)
{
    return journee ? dt.date().toString(FORME_DATE) : dt.toString(FORME_INSTANT);
}

QDateTime lireInstant(const QString& texte)
{
    // Eight characters is the date-only form, read as midnight. Anything else is cut to 15
    // characters, so a trailing Z or other text after the seconds is dropped rather than failing
    // the parse.
    if (texte.size() == 8)
        return QDateTime(QDate::fromString(texte, FORME_DATE), QTime(0, 0));
    return QDateTime::fromString(texte.left(15), FORME_INSTANT);
}

} // namespace

QString fctTexteHoraire(const Horaire& h)
{
    if (h == Horaire{})
        return {};
    QStringList lignes;
    if (h.journee)
        lignes << QStringLiteral("JOURNEE");
    // Written only when positive. Reading clamps a negative or unreadable count to 0.
    if (h.joursEnPlus > 0)
        lignes << QStringLiteral("JOURS:%1").arg(h.joursEnPlus);
    if (!h.zone.isEmpty())
        lignes << QStringLiteral("TZID:") + QString::fromUtf8(h.zone);
    if (!h.regle.isEmpty())
        lignes << QStringLiteral("RRULE:") + QString::fromUtf8(h.regle);
    for (const QDateTime& a : h.ajouts)
        lignes << QStringLiteral("RDATE:") + instant(a, h.journee);
    for (const QDateTime& x : h.exceptions)
        lignes << QStringLiteral("EXDATE:") + instant(x, h.journee);
    return lignes.join(u'\n');
}

Horaire fctLireTexteHoraire(const QString& texte)
{
    Horaire h;
    for (const QString& ligne : texte.split(u'\n', Qt::SkipEmptyParts)) {
        const QString l = ligne.trimmed();
        const qsizetype deuxPoints = l.indexOf(u':');
        // Names match in any case. A line without a colon is a bare name with an empty value,
        // which is how JOURNEE is read.
        const QString nom = (deuxPoints < 0 ? l : l.left(deuxPoints)).toUpper();
        const QString valeur = deuxPoints < 0 ? QString() : l.mid(deuxPoints + 1).trimmed();
        if (nom == QLatin1String("JOURNEE")) {
            h.journee = true;
        } else if (nom == QLatin1String("JOURS")) {
            h.joursEnPlus = std::max(0, valeur.toInt());
        } else if (nom == QLatin1String("TZID")) {
            h.zone = valeur.toUtf8();
        } else if (nom == QLatin1String("RRULE")) {
            h.regle = valeur.toUtf8();
        } else if (nom == QLatin1String("RDATE") || nom == QLatin1String("EXDATE")) {
            const QDateTime dt = lireInstant(valeur);
            // An unreadable date is dropped, not kept as an invalid entry.
            if (dt.isValid())
                (nom == QLatin1String("RDATE") ? h.ajouts : h.exceptions).push_back(dt);
        }
    }
    return h;
}
