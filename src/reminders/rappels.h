#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTimer>

#include "store/plan_rappels.h"

#include <functional>
#include <vector>

class QActionGroup;
class QMenu;

// Reminders at the appointment's time, while the program runs.
//
// Nothing runs between reminders: one single-shot timer is aimed at the next
// due reminder (or at midnight, whichever comes first) and aimed again after
// every change of the tables, when the lead time changes and when the machine
// resumes. When it fires, the wall clock decides what is due, so a timer that
// fires late or early after a clock jump loses nothing and announces nothing
// twice. What is due and when is the core's (store/plan_rappels.h); the
// occurrences announced are kept in the settings, so a restart does not
// announce them again.

// The lead times of the "Rappel" menu, in minutes; RAPPEL_AUCUN turns them off.
inline constexpr int RAPPEL_DEFAUT = 10;
// More than this many at once are announced as one list.
inline constexpr int RAPPEL_GROUPE = 3;

// The texts of a notification: "Rendez-vous à 14:15 : Dentiste", and a body
// of "avec <contact>" and the first line of the description.
QString fctResumeRappel(const Annonce& a);
QString fctCorpsRappel(const Annonce& a);
// Several at once: "5 rendez-vous" and one line per appointment.
QString fctResumeGroupe(const std::vector<Annonce>& annonces);
QString fctCorpsGroupe(const std::vector<Annonce>& annonces);

class Rappels : public QObject {
    Q_OBJECT
public:
    explicit Rappels(QObject* parent = nullptr);
    ~Rappels() override;

    // The lead time in minutes, or RAPPEL_AUCUN; the setting is written.
    int delai() const { return delai_; }
    void setDelai(int minutes);

    // Reads every appointment's starts again, announces what the wall clock
    // says is due, then aims the timer again.
    void verifier();
    // The same for these appointments only (changed, added or deleted); the
    // timer is aimed again only when one of them comes first or was its aim.
    void verifierChanges(const std::vector<int>& numeros);
    // Where the timer is aimed; invalid when it is stopped.
    QDateTime echeance() const { return echeance_; }

    // Where the announcements go; the default is the desktop's notifications.
    std::function<void(const std::vector<Annonce>&)> annoncer;

    // The "Rappel" submenu, its choices checked as the setting says.
    QMenu* menu() const { return menu_; }

private slots:
    // The machine's sleep (true) and resume (false).
    void sortieDeVeille(bool avant);

private:
    // The timer's end: what is due by the starts already read (all read
    // again on a new day).
    void echeanceAtteinte();
    void viser();
    void viserA(const QDateTime& quand, int slot, const QDateTime& maintenant);
    void annoncerDus(const std::vector<Annonce>& dus, const QDateTime& maintenant);
    void construireMenu();

    QTimer timer_;
    int delai_ = RAPPEL_DEFAUT;
    QDateTime echeance_;
    int slotEcheance_ = 0;  // the appointment the timer aims at; 0 for midnight
    PlanRappels plan_;
    QMenu* menu_ = nullptr;
    QActionGroup* choix_ = nullptr;
};

// The program's reminders; null before installerRappels().
Rappels* rappels();
// Reads the setting, adds the "Rappel" submenu to the tray menu, listens to
// the changes of the tables and to the machine's resume, and aims the timer.
Rappels* installerRappels();
void desinstallerRappels();

// Shows the window with an appointment's view panel (the notification's
// "Voir"); only the window when the appointment is gone.
void subVoirRappel(int slot);

// The lead time choices as the menu shows them.
struct ChoixRappel {
    int minutes;
    const char* texte;
};
inline constexpr ChoixRappel CHOIX_RAPPEL[] = {
    {RAPPEL_AUCUN, "Aucun"},
    {0, "À l'heure du rendez-vous"},
    {5, "5 minutes avant"},
    {10, "10 minutes avant"},
    {15, "15 minutes avant"},
    {30, "30 minutes avant"},
    {60, "1 heure avant"},
};
