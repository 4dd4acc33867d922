#include "persistence/sauvegarde.h"

#include "persistence/ecritures_annexes.h"
#include "persistence/reprise.h"
#include "persistence/sauvegarde_differee.h"
#include "persistence/transfert.h"
#include "platform/services.h"
#include "store/changements.h"
#include "store/state.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

#include <algorithm>

bool quitterSansQuestion = false;

namespace {

const QString TITRE = QStringLiteral("Attention !");
constexpr int DELAI_NOUVEL_ESSAI_MS = 30000;

// How far the end of this run has come, for a stop that arrives while a
// question waits.
bool sauvegardeFaite = false;

struct Auto {
    QTimer* minuterie = nullptr;
    QElapsedTimer depuisPremier;  // the first change not yet written
    QMetaObject::Connection ecoute;
    bool enCours = false;  // a question of the automatic save is open
    bool enRefus = false;  // the last automatic save was refused and the user gave up
    QString secours;       // the recovery file of this refusal, refreshed while it lasts
};

Auto& automatique()
{
    static Auto a;
    return a;
}

void arreter()
{
    Auto& a = automatique();
    QObject::disconnect(a.ecoute);
    if (a.minuterie)
        a.minuterie->stop();
    delete a.minuterie;
    a.minuterie = nullptr;
}

[[maybe_unused]] const bool remiseEnregistree = subEnregistrerRemise([] {
    quitterSansQuestion = false;
    sauvegardeFaite = false;
    arreter();
    automatique() = Auto{};
});

QString questionRefus(const QString& raison)
{
    return QStringLiteral("Vos modifications n'ont pas pu être enregistrées dans la base de données :\n"
                          "%1\n\n%2\n\nLe fichier n'a pas été modifié. Voulez-vous réessayer ?")
        .arg(cheminBase(), raison);
}

// The automatic save never ends the program: a file gone is one more refusal.
ResultatTransfert essayer()
{
    if (!fctBaseExiste())
        return {false, QStringLiteral("Le fichier n'existe plus.")};
    return subTransfert(true);
}

// While a refusal lasts, the recovery file follows the changes: a new one
// is written, then the previous one of this refusal goes.
void rafraichirSecours(Auto& a, QString* raison = nullptr)
{
    const QString nouveau = fctEcrireRecuperation(raison);
    if (nouveau.isEmpty())
        return;
    if (!a.secours.isEmpty() && a.secours != nouveau)
        QFile::remove(a.secours);
    a.secours = nouveau;
}

// A refused automatic save: one question per refusal (Oui tries again
// here and now), then the recovery file follows the changes and a later
// save tries again without a word.
void surRefus(Auto& a, ResultatTransfert r)
{
    a.enCours = true;
    while (!r.reussi) {
        if (a.enRefus || quitterSansQuestion) {
            rafraichirSecours(a);  // one question per refusal: this one was asked
            if (a.minuterie)
                a.minuterie->start(DELAI_NOUVEL_ESSAI_MS);  // a lock or a full disk may pass
            break;
        }
        if (platform::messageBox(questionRefus(r.raison), platform::Boutons::OuiNon, platform::Icone::Critique,
                                 TITRE)
            == platform::Reponse::Oui) {
            r = essayer();
            continue;
        }
        a.enRefus = true;
        QString raison;
        rafraichirSecours(a, &raison);
        subAnnoncerRecuperation(a.secours, raison);
        if (a.minuterie)
            a.minuterie->start(DELAI_NOUVEL_ESSAI_MS);
        break;
    }
    if (r.reussi) {
        a.enRefus = false;
        a.secours.clear();  // older than the file now: the start will not name it
    }
    a.enCours = false;
}

// The commit of an automatic save started by the timer has ended.
void surFinDifferee(const ResultatTransfert& r)
{
    Auto& a = automatique();
    if (a.enCours)
        return;  // a question is open: the save that asked it rewrites these changes
    surRefus(a, r);
}

// The timer's save: the rows are written here, the commit's wait for the
// disk runs beside the window, which goes on taking keys.
void sauvegarderSansAttendre()
{
    Auto& a = automatique();
    if (a.enCours)
        return;
    if (fctSauvegardeEnCours()) {
        // The previous commit still runs (a lock it waits for): later.
        if (a.minuterie)
            a.minuterie->start(DELAI_SAUVEGARDE_MS);
        return;
    }
    if (a.minuterie)
        a.minuterie->stop();
    a.depuisPremier.invalidate();
    if (journauxVides() && !fctAnnexesEnAttente())
        return;
    if (!fctBaseExiste() || fctAnnexesEnAttente()) {
        // The synchronisation's state is validated with its own commit.
        surRefus(a, essayer());
        return;
    }
    const ResultatTransfert r = subLancerSauvegarde(&surFinDifferee);
    if (!r.reussi)
        surRefus(a, r);  // refused before its commit
}

void surChangement()
{
    Auto& a = automatique();
    if (!a.minuterie)
        return;
    if (!a.depuisPremier.isValid())
        a.depuisPremier.start();
    const qint64 restant = DELAI_MAX_SAUVEGARDE_MS - a.depuisPremier.elapsed();
    a.minuterie->start(static_cast<int>(std::clamp<qint64>(restant, 0, DELAI_SAUVEGARDE_MS)));
}

} // namespace

void subSauvegarderSansPerte()
{
    arreterSauvegardeAuto();
    sauvegardeFaite = false;
    for (int essai = 1;; ++essai) {
        const ResultatTransfert r = subTransfert(true);
        if (r.reussi) {
            sauvegardeFaite = true;
            return;
        }
        if (quitterSansQuestion) {
            if (essai < 3)
                continue;  // a lock may be gone by now; each try waits for it
            fctEcrireRecuperation();
            return;
        }
        const auto reponse = platform::messageBox(questionRefus(r.raison), platform::Boutons::OuiNon,
                                                  platform::Icone::Critique, TITRE);
        if (reponse == platform::Reponse::Oui)
            continue;
        QString raison;
        const QString copie = fctEcrireRecuperation(&raison);
        subAnnoncerRecuperation(copie, raison);
        return;
    }
}

void subFinSansAttendre()
{
    if (sauvegardeFaite)
        return;  // the end under way loses nothing
    if (!fctSecoursEcrit())
        fctEcrireRecuperation();
    platform::services().iconeTache(QString(), false);
    platform::services().decrocher();
    platform::finImmediate();
}

void installerSauvegardeAuto()
{
    arreter();
    Auto& a = automatique();
    a.minuterie = new QTimer;
    a.minuterie->setSingleShot(true);
    QObject::connect(a.minuterie, &QTimer::timeout, &sauvegarderSansAttendre);
    a.ecoute = QObject::connect(&changements(), &Changements::changementFait, [](const Changement& c) {
        // What the file gave or holds already needs no save.
        if (c.origine != Origine::SauvegardeAuto && c.origine != Origine::Chargement)
            surChangement();
    });
}

void arreterSauvegardeAuto()
{
    arreter();
}

bool fctSauvegardeAutoEnAttente()
{
    const Auto& a = automatique();
    return a.minuterie && a.minuterie->isActive();
}

bool subSauvegardeAuto()
{
    Auto& a = automatique();
    if (a.enCours)
        return false;  // its question is open: the answer decides
    if (a.minuterie)
        a.minuterie->stop();
    a.depuisPremier.invalidate();
    // A commit of the timer's save may still run: its outcome first.
    ResultatTransfert r = subAttendreSauvegarde();
    if (r.reussi && journauxVides())
        return true;
    if (r.reussi || a.enRefus)
        r = essayer();
    surRefus(a, r);
    return journauxVides();
}
