#pragma once

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

#include "synchro/compte.h"
#include "synchro/compte_enregistre.h"

// One two-way synchronisation of the diary with the account kept in the
// settings (password from the keyring). The network part runs on the event
// loop; what the server sent is applied to the diary through the core's
// operations, in one batch whose origin is the synchronisation, so nothing
// received is sent back. The window and the command line both drive it.

namespace synchro {

// How a record changed on both sides since the last synchronisation is
// settled.
enum class ModeConflits {
    // Without a window: the server's version takes the record, the local one
    // becomes a copy whose title (a contact: last name) ends with
    // " (conflit)", sent too. Nothing is lost and nobody is asked.
    Copies,
    // In the window: the record is left as it is on both sides and the
    // conflict is reported in the result; the user's choice is given back
    // with resoudreConflit().
    Demander,
};

enum class ChoixConflit { GarderLaMienne, GarderCelleDuServeur, GarderLesDeux };

// A record changed on both sides, as the window presents it.
struct ConflitSynchro {
    QString uid;
    bool contact = false;
    QString resumeLocal;    // a line in French: title, day and hour (a contact: name)
    QString resumeServeur;
};

struct BilanSynchro {
    bool reussi = false;
    int recus = 0;       // records added or changed in the diary
    int envoyes = 0;     // records added or changed on the server
    int supprimes = 0;   // deletes, both ways
    int conflits = 0;
    QList<ConflitSynchro> conflitsEnAttente;  // ModeConflits::Demander only
    QString message;     // French: the summary line, or the failure's reason
    QDateTime fin;       // UTC
    int requetes = 0;    // HTTP requests the run made
    // SHA-256 of a certificate no authority signs, when that is why it
    // failed: the window offers to trust it for this server.
    QByteArray certificatNonApprouve;
};

class Synchroniseur : public QObject {
    Q_OBJECT
public:
    explicit Synchroniseur(QObject* parent = nullptr);
    ~Synchroniseur() override;

    // Starts one run with the saved account; false (and nothing started)
    // when a run is going on or no account is set.
    bool lancer(ModeConflits mode);
    bool enCours() const;
    // Waits for the run going on, at most this long; what is not done by
    // then waits for the next run (the diary and the server stay
    // consistent). Used at quit.
    void attendre(int limiteMs);
    // The run going on gives up this long from now, at its next wait: for
    // a quit asked from inside the run, which cannot wait for it.
    void limiter(int limiteMs);

    // The user's answer to a conflict of the last run (ModeConflits::Demander):
    // applied to the diary at once; what must reach the server goes at the
    // next run.
    void resoudreConflit(const QString& uid, ChoixConflit choix);

    // The runs use this account (its password given) instead of the saved
    // one and the keyring's: tests, and a panel trying an account before
    // keeping it.
    void utiliserCompte(const Compte& compte, const CompteEnregistre& collections);

    // The first one made in the run: a second launch with --synchroniser is
    // handed to it. Null when none exists.
    static Synchroniseur* principal();

signals:
    void termine(const synchro::BilanSynchro& bilan);

private:
    struct Execution;
    Execution* execution_ = nullptr;
};

} // namespace synchro
