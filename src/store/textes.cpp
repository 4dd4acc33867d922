/*
 * Text helpers for dates (dd/MM/yyyy), times (hh:mm:ss), fields split by a separator, month
 * lengths, one-day calendar shifts and display truncation. fctTexteDate reads back what
 * fctDateTexte writes, and also takes one-digit days and months and surrounding spaces.
 */
#include "store/textes.h"


#include <algorithm>
#include <vector>


QString fctDateTexte(const QDate& date)
{
    return date.toString(QStringLiteral("dd/MM/yyyy"));
}

namespace {

// Reads 1..maxi digits at i; -1 when there are none or too many.
int lireNombre(const QString& t, qsizetype& i, int maxi)
{
    int valeur = 0;
    const qsizetype debut = i;
    // At most maxi digits are read. With maxi 2, "123" reads 12, then sees a third digit and gives
    // -1; i stays just past the digits read.
    while (i < t.size() && t[i] >= u'0' && t[i] <= u'9' && i - debut < maxi)
        valeur = valeur * 10 + (t[i++].unicode() - u'0');
    const bool encore = i < t.size() && t[i] >= u'0' && t[i] <= u'9';
    return (i == debut || encore) ? -1 : valeur;
}

} // namespace

QDate fctTexteDate(const QString& texte)
{
    // Hand-written: the views convert every appointment's date on each redraw.
    qsizetype i = 0;
    while (i < texte.size() && texte[i].isSpace())
        ++i;
    const int jour = lireNombre(texte, i, 2);
    // " 5/3/2027 " reads as 5, 3 and 2027, which is 5 March 2027; QDate itself gives an invalid
    // date for 31/02.
    if (jour < 0 || i >= texte.size() || texte[i++] != u'/')
        return {};
    const int mois = lireNombre(texte, i, 2);
    if (mois < 0 || i >= texte.size() || texte[i++] != u'/')
        return {};
    const qsizetype debutAnnee = i;
    const int annee = lireNombre(texte, i, 4);
    // The year must have exactly four digits, so "5/3/27" is refused.
    if (annee < 0 || i - debutAnnee != 4)
        return {};
    while (i < texte.size() && texte[i].isSpace())
        ++i;
    if (i != texte.size())
        return {};
    return QDate(annee, mois, jour);
}

QString fctHeureTexte(const QTime& heure)
{
    return heure.toString(QStringLiteral("hh:mm:ss"));
}

QString fctHeureCourte(const QTime& heure)
{
    return heure.toString(QStringLiteral("hh:mm"));
}

int fctHeure(const QString& texte)
{
    bool ok = false;
    // The hour is the first ':' field: " 9:30" gives 9, and non-digits give -1.
    const int h = fctChamp(texte, 1, QStringLiteral(":")).trimmed().toInt(&ok);
    return ok ? h : -1;
}

int fctValeurEntete(const QString& texte)
{
    qsizetype i = 0;
    while (i < texte.size() && texte[i].isSpace())
        ++i;
    const qsizetype debut = i;
    // At most nine digits are read, so the value fits an int. Only leading digits count: "12h"
    // gives 12, and no digits gives 0.
    while (i < texte.size() && i - debut < 9 && texte[i] >= u'0' && texte[i] <= u'9')
        ++i;
    return texte.mid(debut, i - debut).toInt();
}

QString fctHeureEntiere(int heure)
{
    // There is no zero padding: 9 gives "9:00:00".
    return QString::number(heure) + QStringLiteral(":00:00");
}

int fctJoursDuMois(int mois, int annee)
{
    switch (mois) {
    case 2: {
        // Gregorian rule: 2024 and 2000 are leap years, 1900 is not.
        const bool bissextile = (annee % 4 == 0 && annee % 100 != 0) || annee % 400 == 0;
        return bissextile ? 29 : 28;
    }
    case 4: case 6: case 9: case 11:
        return 30;
    default:
        return 31;
    }
}

JourMoisAnnee fctDecalerJour(JourMoisAnnee jma, int decalage)
{
    const int longueurMois = fctJoursDuMois(jma.mois, jma.annee);
    // January's predecessor is December, which has January's length.
    const int longueurPrecedent = jma.mois == 1 ? 31 : fctJoursDuMois(jma.mois - 1, jma.annee);
    JourMoisAnnee r{jma.jour + decalage, jma.mois, jma.annee};
    // At most one month edge is crossed. 30/01 + 3 is 33, minus 31 gives 2/02; 1/01 - 1 is 0, plus
    // 31 gives 31/12 of the year before.
    if (r.jour > longueurMois) {
        r.jour -= longueurMois;
        if (++r.mois > 12) {
            r.mois = 1;
            ++r.annee;
        }
    } else if (r.jour < 1) {
        r.jour += longueurPrecedent;
        if (--r.mois < 1) {
            r.mois = 12;
            --r.annee;
        }
    }
    return r;
}

QString fctChamp(const QString& texte, int champ, const QString& separateur)
{
    if (champ < 1 || separateur.isEmpty())
        return {};
    QString t = texte;
    // The added separator closes the last field: field 2 of "a:b" is "b".
    if (!t.endsWith(separateur))
        t += separateur;
    qsizetype debut = 0;
    for (int n = 1;; ++n) {
        const qsizetype pos = t.indexOf(separateur, debut);
        if (pos < 0)
            return {};
        if (n == champ)
            return t.mid(debut, pos - debut);
        debut = pos + separateur.size();
        // Past the final separator there is no field left, so "a:b" has no field 3.
        if (pos >= t.size() - 1)
            return {};
    }
}

QString fctCouperTitre(const QString& titre)
{
    // At 60 characters or more, 57 are kept plus "...", 60 in all.
    return titre.size() >= 60 ? titre.left(57) + QStringLiteral("...") : titre;
}

QString fctCouperDescription(const QString& description)
{
    // The description keeps 250 characters before the "...", so a shortened one has 253.
    return description.size() >= 250 ? description.left(250) + QStringLiteral("...") : description;
}
