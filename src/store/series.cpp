/*
 * Changes or deletes one occurrence of a repeating appointment in tabRendezvous, or that
 * occurrence and those after it, by editing the slot's Horaire. Seulement adds an exception at the
 * occurrence's start. Suivants ends the rule the day before and drops later extra dates. A
 * modification first adds a new record with fctAjouterRendezvous, then trims the series only if
 * that add succeeded, so a refused add leaves the series as it was. Each Horaire change goes
 * through changerHoraire, and slots that do not repeat, or are deleted, go to the plain
 * operations.
 */
#include "store/series.h"

#include "store/changements.h"
#include "store/horaires.h"
#include "store/journal.h"
#include "store/occurrences.h"
#include "store/operations.h"
#include "store/repetition.h"
#include "store/state.h"
#include "store/textes.h"

namespace {

// The wall-clock start of the series' occurrence on that day, as its
// exceptions name it.
QDateTime debutOccurrence(int slot, const QDate& jour)
{
    QDate premier;
    QTime heure;
    // Only the time is used; the day comes from jour.
    fctLireDebut(tabRendezvous[slot], premier, heure);
    const Horaire* h = horaireDe(slot);
    // An all-day series names its occurrences at midnight. A series at 14:30 gives 12/03 14:30 for
    // jour 12/03.
    return QDateTime(jour, h && h->journee ? QTime(0, 0) : heure);
}

// The series' rule ended on the day before this one (its UNTIL replaced).
QByteArray regleFinissantAvant(const QByteArray& regle, const QDate& jour, bool journee)
{
    QList<QByteArray> parties;
    for (const QByteArray& p : regle.split(';')) {
        const QByteArray nom = p.left(p.indexOf('=')).trimmed().toUpper();
        // UNTIL and COUNT are dropped so that the new end is the only bound; every other part is
        // kept in order.
        if (nom != "UNTIL" && nom != "COUNT")
            parties << p;
    }
    const QDate veille = jour.addDays(-1);
    // For jour 15/04/2027 this gives UNTIL=20270414T235959 with hours, or UNTIL=20270414 for a
    // whole day.
    parties << "UNTIL=" + veille.toString(QStringLiteral("yyyyMMdd")).toLatin1() + (journee ? "" : "T235959");
    return parties.join(';');
}

void changerHoraire(int slot, const Horaire& h)
{
    noterModificationRendezvous(slot);
    tabRendezvous[slot].identite.Modifie = fctMaintenantUtc();
    poserHoraire(slot, h);
    // The change is signalled last, after the journal note, the time stamp and the new Horaire.
    signalerChangement(Changement::modification(TableChangee::Rendezvous, slot));
}

bool commenceCeJour(int slot, const QDate& jour)
{
    // This is also true when the series starts after jour: no occurrence lies before it to keep.
    return fctJourRendezvous(tabRendezvous[slot]) >= jour;
}

} // namespace

bool fctRepete(int slot)
{
    const Horaire* h = horaireDe(slot);
    return slot >= 1 && slot <= dernierRendezvous && h && h->repete();
}

bool fctSupprimerOccurrence(int slot, const QDate& jour, PorteeOccurrence portee)
{
    if (!fctRepete(slot) || tabRendezvous[slot].estSupprime)
        return fctSupprimerRendezvous(slot);
    Horaire h = *horaireDe(slot);
    switch (portee) {
    case PorteeOccurrence::Seulement:
        // The exception must match the occurrence's wall-clock start, not just its day.
        h.exceptions.push_back(debutOccurrence(slot, jour));
        changerHoraire(slot, h);
        return true;
    case PorteeOccurrence::Suivants:
        if (commenceCeJour(slot, jour))
            return fctSupprimerRendezvous(slot);
        h.regle = regleFinissantAvant(h.regle, jour, h.journee);
        // Extra dates on or after jour would outlive the ended rule, so they are removed as well.
        std::erase_if(h.ajouts, [&](const QDateTime& a) { return a.date() >= jour; });
        changerHoraire(slot, h);
        return true;
    case PorteeOccurrence::Serie:
        break;
    }
    return fctSupprimerRendezvous(slot);
}

ResultatAjout fctModifierOccurrence(int slot, const QDate& jour, PorteeOccurrence portee,
                                    const Rendezvous& valeurs, const Horaire& horaire)
{
    if (!fctRepete(slot) || tabRendezvous[slot].estSupprime)
        return fctModifierRendezvous(slot, valeurs, &horaire);
    // This refusal comes before anything is added or changed.
    if (valeurs.Titre.isEmpty())
        return {0, RefusAjout::FormulaireIncomplet};
    // What becomes a record of its own never takes the series' identity.
    Rendezvous nouveau = valeurs;
    nouveau.identite = Identite{};
    switch (portee) {
    case PorteeOccurrence::Seulement: {
        // The values become a plain appointment of their own; the series
        // skips the day it had there.
        Horaire seul = horaire;
        seul.regle.clear();
        seul.ajouts.clear();
        seul.exceptions.clear();
        const ResultatAjout r = fctAjouterRendezvous(nouveau, &seul);
        if (r.reussi())
            fctSupprimerOccurrence(slot, jour, PorteeOccurrence::Seulement);
        return r;
    }
    case PorteeOccurrence::Suivants: {
        if (commenceCeJour(slot, jour))
            return fctModifierRendezvous(slot, valeurs, &horaire);
        const ResultatAjout r = fctAjouterRendezvous(nouveau, &horaire);
        if (r.reussi())
            fctSupprimerOccurrence(slot, jour, PorteeOccurrence::Suivants);
        return r;
    }
    case PorteeOccurrence::Serie:
        break;
    }
    // The whole series keeps its first day, moved as the occurrence was.
    Rendezvous serie = valeurs;
    const QDate nouveauJour = fctJourRendezvous(valeurs);
    const QDate premier = fctJourRendezvous(tabRendezvous[slot]);
    if (nouveauJour.isValid() && premier.isValid())
        serie.Date = fctDateTexte(premier.addDays(jour.daysTo(nouveauJour)));
    return fctModifierRendezvous(slot, serie, &horaire);
}
