#pragma once

#include <QDateTime>
#include <QString>

#include <map>
#include <vector>

// When reminders fall due, without a window: what is due at a given moment
// and when the next one is. The reminders' timer only asks this and shows
// the result.
//
// The starts a reminder can be for are kept for yesterday, today and
// tomorrow (the timer is aimed at midnight at the latest, and a new day reads
// them all again), so finding the next deadline reads no rule: after a
// change only the appointments it names are read again.
//
// What was announced is kept by occurrence: the record's UID and the start
// of the occurrence. A series' occurrences are told apart by their start,
// and the occurrences still to come that were announced can be written out
// and read back, so a restart does not announce them again.

// The lead time meaning "no reminder".
inline constexpr int RAPPEL_AUCUN = -1;
// An appointment that started longer ago than this is no longer announced.
inline constexpr int RAPPEL_RETARD_MAX_S = 3600;
// A whole day is announced as if it began at this hour.
inline constexpr int HEURE_RAPPEL_JOURNEE = 8;

// One appointment whose reminder is due.
struct Annonce {
    int slot = 0;
    QDateTime debut;
    bool commence = false;  // its start has already passed (late timer, resume)
};

// The start a reminder of appointment slot k is for: its own, or for a
// series the first of its occurrences not yet too old to announce (so each
// occurrence is announced in its turn); a whole day is announced as if it
// began at 08:00. Invalid when its date or start time is not one.
QDateTime fctDebutRappel(int slot);

class PlanRappels {
public:
    // Reads again the starts of every appointment around maintenant's day
    // (the load, a new day, the machine's resume).
    void revoirTout(const QDateTime& maintenant);
    // Reads again those of these appointments only (changed, added, deleted).
    void revoir(const std::vector<int>& numeros, const QDateTime& maintenant);
    // The day the starts were read for; invalid before the first reading.
    QDate jourLu() const { return jour_; }

    // What is due at maintenant with this lead time (minutes, or
    // RAPPEL_AUCUN), of every appointment or of these only. What is due is
    // marked as given: it is not due again unless it moves later. An
    // appointment already begun when first seen, or begun too long ago, is
    // given up silently, as is everything with RAPPEL_AUCUN.
    std::vector<Annonce> dus(const QDateTime& maintenant, int delai);
    std::vector<Annonce> dus(const std::vector<int>& numeros, const QDateTime& maintenant, int delai);

    // The next moment a reminder falls due after maintenant and before
    // limite, and its appointment; limite and 0 when none does.
    struct Echeance {
        QDateTime quand;
        int slot = 0;
    };
    Echeance prochaine(const QDateTime& maintenant, int delai, const QDateTime& limite) const;
    // The same among these appointments only.
    Echeance prochaine(const std::vector<int>& numeros, const QDateTime& maintenant, int delai,
                       const QDateTime& limite) const;

    // The occurrences announced whose start is still to come, one per line
    // ("UID<tab>start"), and reading them back (unknown lines are skipped).
    QString texteAnnonces(const QDateTime& maintenant) const;
    void lireAnnonces(const QString& texte);

private:
    // Instants are compared as milliseconds since 1970, worked out once:
    // comparing local dates and times converts both each time.
    struct Lu {
        QString cle;  // the record's UID (or "#slot" until it has one)
        std::vector<QDateTime> debuts;  // in order
        std::vector<qint64> ms;
    };
    struct Fait {
        QDateTime debut;
        qint64 ms = 0;
    };
    // The start to look at for one appointment: the first of its occurrences
    // not too old and not yet announced, else the last announced one; -1.
    int aExaminer(const Lu& lu, qint64 maintenant) const;
    const Fait* fait(const QString& cle) const;
    Echeance suivante(int slot, const Lu& lu, qint64 maintenant, int delai) const;
    void examiner(int slot, const QDateTime& maintenant, int delai, std::vector<Annonce>& dus);
    void lire(int slot);

    QDate jour_;
    // The starts of each appointment from the day before jour_ to the day
    // after.
    std::map<int, Lu> debuts_;
    // The start each appointment had at its last check in this run.
    std::map<int, QDateTime> vus_;
    // By record UID, the latest occurrence announced (or given up): an
    // occurrence at or before it is not announced.
    std::map<QString, Fait> faits_;
};
