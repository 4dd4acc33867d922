#pragma once

#include <QDate>
#include <QString>
#include <QTime>

// Text forms of dates and times, and calendar arithmetic.

// dd/mm/yyyy, e.g. 05/03/2004.
QString fctDateTexte(const QDate& date);
// Reads day, month and year; day and month may have one or two digits.
// Anything that is not such a date gives an invalid QDate.
QDate fctTexteDate(const QString& texte);

// hh:mm:ss and hh:mm.
QString fctHeureTexte(const QTime& heure);
QString fctHeureCourte(const QTime& heure);
// The hour of a time text: the integer value of its first ":"-field.
// -1 when that field is not a whole number.
int fctHeure(const QString& texte);
// The leading number of a text, 0 when it has none ("14h" gives 14).
int fctValeurEntete(const QString& texte);
// The whole-hour text of an hour number: 9 gives 9:00:00.
QString fctHeureEntiere(int heure);

int fctJoursDuMois(int mois, int annee);

struct JourMoisAnnee {
    int jour;
    int mois;
    int annee;
    bool operator==(const JourMoisAnnee&) const = default;
};
// Moves a day by a number of days, crossing at most one month boundary.
JourMoisAnnee fctDecalerJour(JourMoisAnnee jma, int decalage);

// Field n (from 1) of a text split by a separator; empty when absent.
QString fctChamp(const QString& texte, int champ, const QString& separateur);

// Shortening rules for long texts.
QString fctCouperTitre(const QString& titre);             // 60+ chars -> 57 + "..."
QString fctCouperDescription(const QString& description); // 250+ chars -> 250 + "..."
