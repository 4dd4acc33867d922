/*
 * Converts between the panels' six repetition choices and the recurrence rule text of an
 * appointment's Horaire. fctLireRegle reads a rule into a RegleSimple and fctEcrireRegle writes
 * one back, both through FREQUENCES. fctLireHoraire adds the checks that belong to the Horaire as
 * a whole. fctHoraireChoisi builds the Horaire a panel choice gives, and fctTexteRepetition turns
 * the reading into the text the view shows.
 */
#include "store/repetition.h"

#include "store/horaire.h"
#include "store/textes.h"

#include <array>

namespace {

// Index i stands for Repetition value i+1 (DAILY is ChaqueJour, YEARLY is ChaqueAnnee), so this
// order and the enum's must move together for reading and writing to agree.
constexpr std::array<const char*, 4> FREQUENCES = {"DAILY", "WEEKLY", "MONTHLY", "YEARLY"};

// An UNTIL value as a date: 20270301 or 20270301T235959, with or without Z.
QDate lireJusquau(const QByteArray& valeur)
{
    // Only the first eight characters count, so a time part and a Z are dropped:
    // "20270301T235959Z" gives 1 March 2027; a shorter or non-date text gives an invalid QDate.
    return QDate::fromString(QString::fromLatin1(valeur.left(8)), QStringLiteral("yyyyMMdd"));
}

} // namespace

const QStringList& fctTextesRepetition()
{
    static const QStringList textes{QStringLiteral("Jamais"),       QStringLiteral("Chaque jour"),
                                    QStringLiteral("Chaque semaine"), QStringLiteral("Chaque mois"),
                                    QStringLiteral("Chaque année"),  QStringLiteral("Personnalisé")};
    return textes;
}

RegleSimple fctLireRegle(const QByteArray& regle)
{
    if (regle.trimmed().isEmpty())
        return {};
    RegleSimple simple{Repetition::Personnalisee, {}};
    int frequence = -1;
    // Only FREQ, UNTIL and INTERVAL=1 fit a simple choice; any other part (BYDAY, COUNT,
    // INTERVAL=2) makes the whole rule Personnalisée. "FREQ=WEEKLY;UNTIL=20270630" reads as
    // ChaqueSemaine until 30/06/2027.
    for (const QByteArray& partie : regle.trimmed().split(';')) {
        const qsizetype egal = partie.indexOf('=');
        const QByteArray nom = partie.left(egal).trimmed().toUpper();
        const QByteArray valeur = partie.mid(egal + 1).trimmed().toUpper();
        // A part with no '=' makes the rule Personnalisée; this includes the empty part a trailing
        // ';' leaves.
        if (egal < 0)
            return {Repetition::Personnalisee, {}};
        if (nom == "FREQ") {
            // An unknown value such as HOURLY sets nothing; when several FREQ parts match, the
            // last one wins.
            for (size_t i = 0; i < FREQUENCES.size(); ++i)
                if (valeur == FREQUENCES[i])
                    frequence = static_cast<int>(i);
        } else if (nom == "UNTIL") {
            simple.jusquau = lireJusquau(valeur);
            if (!simple.jusquau.isValid())
                return {Repetition::Personnalisee, {}};
        } else if (!(nom == "INTERVAL" && valeur == "1")) {
            return {Repetition::Personnalisee, {}};
        }
    }
    if (frequence < 0)
        return {Repetition::Personnalisee, {}};
    // The +1 skips Jamais, which no FREQ value stands for.
    simple.repetition = static_cast<Repetition>(frequence + 1);
    return simple;
}

QByteArray fctEcrireRegle(Repetition repetition, const QDate& jusquau, bool journee)
{
    const int i = static_cast<int>(repetition) - 1;
    // Jamais gives -1 and Personnalisée gives 4, so both fall outside 0..3 and give an empty rule.
    if (i < 0 || i >= static_cast<int>(FREQUENCES.size()))
        return {};
    QByteArray regle = QByteArray("FREQ=") + FREQUENCES[static_cast<size_t>(i)];
    if (jusquau.isValid())
        regle += ";UNTIL=" + jusquau.toString(QStringLiteral("yyyyMMdd")).toLatin1() + (journee ? "" : "T235959");
    return regle;
}

RegleSimple fctLireHoraire(const Horaire* horaire)
{
    if (!horaire || !horaire->repete())
        return {};
    // Extra dates cannot be shown as a simple choice, so the rule text is not even read.
    if (!horaire->ajouts.empty())
        return {Repetition::Personnalisee, {}};
    return fctLireRegle(horaire->regle);
}

Horaire fctHoraireChoisi(const Horaire* avant, const RegleSimple& choix)
{
    Horaire h = avant ? *avant : Horaire{};
    // With no earlier Horaire, Personnalisée goes on to the steps below and gets an empty rule.
    if (choix.repetition == Repetition::Personnalisee && avant)
        return h;
    // When the choice equals the current reading, nothing is rewritten, so the exceptions are
    // kept.
    if (choix == fctLireHoraire(avant))
        return h;  // the same choice: its exceptions stay
    // The all-day flag comes from the earlier Horaire, so the UNTIL form follows the appointment
    // and not the choice.
    h.regle = fctEcrireRegle(choix.repetition, choix.jusquau, h.journee);
    h.ajouts.clear();
    h.exceptions.clear();
    return h;
}

QString fctTexteRepetition(const Horaire* horaire)
{
    const RegleSimple r = fctLireHoraire(horaire);
    // The enum value indexes the text list, which relies on both being in the same order.
    const QString texte = fctTextesRepetition()[static_cast<int>(r.repetition)];
    if (r.jusquau.isValid())
        return QStringLiteral("%1 jusqu'au %2").arg(texte, fctDateTexte(r.jusquau));
    return texte;
}
