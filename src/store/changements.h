#pragma once

#include <QObject>

#include <vector>

// Says what changed in the tables. Every record operation, the load, the
// import and the automatic save end with one change set; the windows, the
// reminders and the automatic save listen. The main window's redraw is
// connected directly, so it runs at the same instant the operation ends, as
// a direct call would.

enum class TableChangee { Contact, Rendezvous };

// Who made the change.
enum class Origine {
    Utilisateur,      // a panel, a menu, a key
    Import,           // an iCalendar or vCard file
    Chargement,       // the file was read: every record is new to the listeners
    SauvegardeAuto,   // a save gave keys to records added this run
    Synchronisation,  // a server's copy: never sent back to it
};

// The slots of one table that changed, each listed once per list, in the
// order they changed. A slot added then changed in the same set is only in
// ajoutes; one added then deleted is in both ajoutes and supprimes.
struct ChangementsTable {
    std::vector<int> ajoutes;
    std::vector<int> modifies;
    std::vector<int> supprimes;
    bool vide() const { return ajoutes.empty() && modifies.empty() && supprimes.empty(); }
};

// One change set.
struct Changement {
    Origine origine = Origine::Utilisateur;
    bool toutRemplace = false;  // the tables were emptied and read again (the load)
    ChangementsTable contacts;
    ChangementsTable rendezvous;

    bool vide() const { return !toutRemplace && contacts.vide() && rendezvous.vide(); }
    bool touche(TableChangee t) const { return toutRemplace || !de(t).vide(); }
    ChangementsTable& de(TableChangee t) { return t == TableChangee::Contact ? contacts : rendezvous; }
    const ChangementsTable& de(TableChangee t) const { return t == TableChangee::Contact ? contacts : rendezvous; }
    // Adds another set's slots to this one (its origin is this one's).
    void fusionner(const Changement& autre);

    static Changement ajout(TableChangee t, int slot);
    static Changement modification(TableChangee t, int slot);
    static Changement suppression(TableChangee t, int slot);
};

class Changements : public QObject {
    Q_OBJECT
signals:
    // After every change set the user can see (every origin but the
    // automatic save), with no detail: the redraws listen to it.
    void tablesChangees();
    // Every change set, with its detail and origin, just before
    // tablesChangees() when both are emitted.
    void changementFait(const Changement& changement);
};

Changements& changements();

// Hands a change set to the listeners, or to the batch under way, which
// hands them all at its end as one.
void signalerChangement(const Changement& changement);
// The tables were read again: a change set of the load touching everything.
void signalerChangement();

// A batch: every change made while it lives becomes one change set, handed
// at its end with this origin (a batch inside another adds to the outer
// one). The import gathers its records in one; the window then redraws once.
class LotChangements {
public:
    explicit LotChangements(Origine origine);
    ~LotChangements();
    LotChangements(const LotChangements&) = delete;
    LotChangements& operator=(const LotChangements&) = delete;
};
