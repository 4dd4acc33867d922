/*
 * Decides when each appointment's reminder is due. PlanRappels keeps three maps. debuts_ holds,
 * for each slot, the announcement moments from the day before to the day after jour_; lire fills
 * it, called through revoirTout or revoir. vus_ holds the moment each slot showed at its last
 * look. faits_ holds, for each record key, the last moment announced or given up. dus turns due
 * moments into announcements and records them in faits_. prochaine finds the next moment to wake
 * for. texteAnnonces and lireAnnonces carry faits_ from one run to the next.
 */
#include "store/plan_rappels.h"

#include "platform/services.h"
#include "store/horaires.h"
#include "store/identite.h"
#include "store/index_dates.h"
#include "store/occurrences.h"
#include "store/regles.h"
#include "store/state.h"

#include <QStringList>

#include <algorithm>

namespace {

QDateTime debutAnnonce(const Occurrence& o)
{
    // An all-day occurrence is announced at HEURE_RAPPEL_JOURNEE on its day, not at its midnight
    // start.
    return o.journee ? QDateTime(o.jour, QTime(HEURE_RAPPEL_JOURNEE, 0)) : o.debutLocal();
}

bool tropVieux(const QDateTime& debut, const QDateTime& maintenant)
{
    return debut.secsTo(maintenant) >= RAPPEL_RETARD_MAX_S;
}

// The record an announcement is kept under: its UID, which outlives the
// run; one added in this run without one yet is kept by slot, for this run.
QString cle(int slot)
{
    const Rendezvous& rv = tabRendezvous[slot];
    if (!rv.identite.Uid.isEmpty())
        return rv.identite.Uid;
    // A saved record without a UID gets a key derived from its database key, which texteAnnonces
    // still writes out.
    if (rv.Id_rendezvous > 0)
        return fctUidDerive("rendezvous", rv.Id_rendezvous);
    return QLatin1Char('#') + QString::number(slot);
}

const QString FORMAT_DEBUT = QStringLiteral("yyyy-MM-ddTHH:mm:ss");

} // namespace

QDateTime fctDebutRappel(int slot)
{
    const Rendezvous& rv = tabRendezvous[slot];
    if (const Horaire* h = horaireDe(slot)) {
        const QDateTime maintenant = platform::maintenant();
        std::vector<Occurrence> occurrences;
        // Occurrences are read from yesterday to tomorrow. The first one whose announcement moment
        // is not too old is returned; when none qualifies, the result is an invalid date.
        occurrencesEntre(slot, rv, h, maintenant.date().addDays(-1), maintenant.date().addDays(1), occurrences);
        for (const Occurrence& o : occurrences)
            if (!tropVieux(debutAnnonce(o), maintenant))
                return debutAnnonce(o);
        return {};
    }
    return fctDebutExact(rv).value_or(QDateTime());
}

void PlanRappels::lire(int slot)
{
    debuts_.erase(slot);
    if (!fctRendezvousVivant(slot)) {
        vus_.erase(slot);
        return;
    }
    const Rendezvous& rv = tabRendezvous[slot];
    Lu lu;
    if (const Horaire* h = horaireDe(slot)) {
        std::vector<Occurrence> occurrences;
        occurrencesEntre(slot, rv, h, jour_.addDays(-1), jour_.addDays(1), occurrences);
        for (const Occurrence& o : occurrences)
            lu.debuts.push_back(debutAnnonce(o));
        // Sorted because an all-day occurrence is announced at HEURE_RAPPEL_JOURNEE, not at its
        // midnight start, which can put it after a timed one listed later. aExaminer relies on
        // time order.
        std::sort(lu.debuts.begin(), lu.debuts.end());
    } else if (const auto debut = fctDebutExact(rv);
               debut && debut->date() >= jour_.addDays(-1) && debut->date() <= jour_.addDays(1)) {
        lu.debuts.push_back(*debut);
    }
    if (lu.debuts.empty())
        return;
    for (const QDateTime& d : lu.debuts)
        lu.ms.push_back(d.toMSecsSinceEpoch());
    lu.cle = cle(slot);
    debuts_[slot] = std::move(lu);
}

void PlanRappels::revoirTout(const QDateTime& maintenant)
{
    jour_ = maintenant.date();
    debuts_.clear();
    // This pass reads plain appointments filed in the three days. Series are skipped here because
    // the second pass reads every appointment with an Horaire, whatever day it is filed under.
    pourRendezvousEntre(jour_.addDays(-1), jour_.addDays(1), [&](int slot) {
        if (!horaireDe(slot))
            lire(slot);
    });
    pourHoraires([&](int slot, const Horaire&) { lire(slot); });
}

void PlanRappels::revoir(const std::vector<int>& numeros, const QDateTime& maintenant)
{
    if (jour_ != maintenant.date()) {
        revoirTout(maintenant);
        return;
    }
    for (int slot : numeros)
        if (slot >= 1 && slot <= dernierRendezvous)
            lire(slot);
}

const PlanRappels::Fait* PlanRappels::fait(const QString& cle) const
{
    const auto trouve = faits_.find(cle);
    return trouve == faits_.end() ? nullptr : &trouve->second;
}

int PlanRappels::aExaminer(const Lu& lu, qint64 maintenant) const
{
    const Fait* f = fait(lu.cle);
    // Example: moments 09:00 and 15:00, with 09:00 already announced, at 10:00 and neither too
    // old. Index 0 becomes premier but is not returned; index 1 is later than 09:00 and is
    // returned. With 15:00 announced, premier 0 comes back and examiner finds it done.
    int premier = -1;
    for (int i = 0; i < static_cast<int>(lu.ms.size()); ++i) {
        if (maintenant - lu.ms[i] >= qint64(RAPPEL_RETARD_MAX_S) * 1000)
            continue;  // too old
        premier = premier < 0 ? i : premier;
        // The first occurrence not yet announced; else the first one that
        // was, so an appointment moved earlier is not announced again.
        if (!f || lu.ms[i] > f->ms)
            return i;
    }
    return premier;
}

void PlanRappels::examiner(int slot, const QDateTime& maintenant, int delai, std::vector<Annonce>& dus)
{
    const auto trouve = debuts_.find(slot);
    if (trouve == debuts_.end())
        return;
    const Lu& lu = trouve->second;
    const qint64 ms = maintenant.toMSecsSinceEpoch();
    const int i = aExaminer(lu, ms);
    if (i < 0)
        return;
    const QDateTime& debut = lu.debuts[i];
    const qint64 debutMs = lu.ms[i];
    const auto vu = vus_.find(slot);
    // nouveau is true when the moment differs from the one this slot showed at its last look, as
    // on the first look or after the appointment moved.
    const bool nouveau = vu == vus_.end() || vu->second != debut;
    vus_[slot] = debut;
    const Fait* f = fait(lu.cle);
    // Once; again only when it moved to a later moment.
    if (f && debutMs <= f->ms)
        return;
    // Past when first seen (at start, or entered so), or too old: given up.
    if ((nouveau && debutMs <= ms) || ms - debutMs >= qint64(RAPPEL_RETARD_MAX_S) * 1000) {
        faits_[lu.cle] = Fait{debut, debutMs};
        return;
    }
    // Example: delai 10 and a start at 14:00. At 13:49 it waits. At 13:52 it is due, and its last
    // field is false because the start has not come. A negative delai counts as 0.
    if (debutMs - qint64(60000) * std::max(0, delai) > ms)
        return;
    faits_[lu.cle] = Fait{debut, debutMs};
    // With RAPPEL_AUCUN the moment is still recorded as done, so turning reminders on later does
    // not announce it.
    if (delai != RAPPEL_AUCUN)
        dus.push_back(Annonce{slot, debut, debutMs <= ms});
}

std::vector<Annonce> PlanRappels::dus(const QDateTime& maintenant, int delai)
{
    std::vector<Annonce> resultat;
    for (auto it = debuts_.begin(); it != debuts_.end(); ++it)
        examiner(it->first, maintenant, delai, resultat);
    return resultat;
}

std::vector<Annonce> PlanRappels::dus(const std::vector<int>& numeros, const QDateTime& maintenant, int delai)
{
    std::vector<Annonce> resultat;
    for (int slot : numeros)
        examiner(slot, maintenant, delai, resultat);
    return resultat;
}

PlanRappels::Echeance PlanRappels::suivante(int slot, const Lu& lu, qint64 maintenant, int delai) const
{
    const int i = aExaminer(lu, maintenant);
    if (i < 0)
        return {};
    if (const Fait* f = fait(lu.cle); f && lu.ms[i] <= f->ms)
        return {};
    if (lu.ms[i] - qint64(60000) * delai <= maintenant)
        return {};
    return Echeance{lu.debuts[i].addSecs(-60 * delai), slot};
}

PlanRappels::Echeance PlanRappels::prochaine(const QDateTime& maintenant, int delai, const QDateTime& limite) const
{
    Echeance e{limite, 0};
    if (delai == RAPPEL_AUCUN)
        return e;
    const qint64 ms = maintenant.toMSecsSinceEpoch();
    qint64 plusTot = limite.toMSecsSinceEpoch();
    for (const auto& [slot, lu] : debuts_) {
        const int i = aExaminer(lu, ms);
        if (i < 0)
            continue;
        const qint64 du = lu.ms[i] - qint64(60000) * delai;
        // suivante is asked only for a moment earlier than the best so far and still ahead; it
        // also drops moments already announced.
        if (du < plusTot && du > ms)
            if (const Echeance s = suivante(slot, lu, ms, delai); s.quand.isValid()) {
                e = s;
                plusTot = du;
            }
    }
    return e;
}

PlanRappels::Echeance PlanRappels::prochaine(const std::vector<int>& numeros, const QDateTime& maintenant, int delai,
                                             const QDateTime& limite) const
{
    Echeance e{limite, 0};
    if (delai == RAPPEL_AUCUN)
        return e;
    const qint64 ms = maintenant.toMSecsSinceEpoch();
    for (int slot : numeros) {
        const auto trouve = debuts_.find(slot);
        if (trouve == debuts_.end())
            continue;
        const Echeance s = suivante(slot, trouve->second, ms, delai);
        // limite counts as the best so far unless it is invalid; in that case the first valid
        // moment is taken.
        if (s.quand.isValid() && (!e.quand.isValid() || s.quand < e.quand))
            e = s;
    }
    return e;
}

QString PlanRappels::texteAnnonces(const QDateTime& maintenant) const
{
    QStringList lignes;
    for (const auto& [uid, f] : faits_)
        if (f.debut > maintenant && !uid.startsWith(QLatin1Char('#')) && !uid.contains(QLatin1Char('\n')))
            lignes << uid + QLatin1Char('\t') + f.debut.toString(FORMAT_DEBUT);
    return lignes.join(QLatin1Char('\n'));
}

void PlanRappels::lireAnnonces(const QString& texte)
{
    for (const QString& ligne : texte.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // The line is split at its last tab, so a key containing a tab still reads whole; a line
        // with no tab, or with an empty key, is skipped.
        const qsizetype tab = ligne.lastIndexOf(QLatin1Char('\t'));
        if (tab <= 0)
            continue;
        const QDateTime debut = QDateTime::fromString(ligne.mid(tab + 1), FORMAT_DEBUT);
        if (!debut.isValid())
            continue;
        Fait& f = faits_[ligne.left(tab)];
        // Between a stored and a read moment for the same key, the later one stays, since examiner
        // announces only a moment later than the one recorded.
        if (!f.debut.isValid() || debut > f.debut)
            f = Fait{debut, debut.toMSecsSinceEpoch()};
    }
}
