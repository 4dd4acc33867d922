#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

struct Horaire;

// The repetitions the entry panels offer, and how each reads as a rule.
// A rule that came from a file and says more than these (an interval, a
// count, given days...) is "Personnalisé": it is kept as it came unless the
// user picks another choice.

enum class Repetition {
    Jamais,
    ChaqueJour,
    ChaqueSemaine,
    ChaqueMois,
    ChaqueAnnee,
    Personnalisee,
};

// The choices of the panels' "Répéter" list, in the order of the enum:
// "Jamais", "Chaque jour", ..., "Personnalisé".
const QStringList& fctTextesRepetition();

struct RegleSimple {
    Repetition repetition = Repetition::Jamais;
    QDate jusquau;  // the last day it may happen; invalid: no end
    bool operator==(const RegleSimple&) const = default;
};

// How the panels show a rule (an empty rule is "Jamais").
RegleSimple fctLireRegle(const QByteArray& regle);
// The rule of a choice: FREQ, with an UNTIL in the form RFC 5545 asks for
// an appointment with hours (the end of that day, local time) or a whole
// day (a date). Empty for "Jamais"; not for "Personnalisé", which has none.
QByteArray fctEcrireRegle(Repetition repetition, const QDate& jusquau, bool journee);

// How the panels show an appointment's Horaire (none: "Jamais"). Extra
// dates beside the rule make it "Personnalisé" too.
RegleSimple fctLireHoraire(const Horaire* horaire);
// The Horaire a panel's choice gives, from the one the appointment had:
// "Personnalisé" keeps the rule as it came; another choice replaces it (and
// its extra dates and exceptions); "Jamais" ends the repetition. All day,
// several days and the zone stay as they were.
Horaire fctHoraireChoisi(const Horaire* avant, const RegleSimple& choix);
// What the view panel reads: "Jamais", "Chaque semaine", "Chaque mois
// jusqu'au 30/06/2027", "Personnalisé".
QString fctTexteRepetition(const Horaire* horaire);
