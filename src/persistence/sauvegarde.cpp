#include "persistence/sauvegarde.h"

#include "persistence/reprise.h"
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
    QObject::connect(a.minuterie, &QTimer::timeout, [] { subSauvegardeAuto(); });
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
    if (journauxVides())
        return true;
    a.enCours = true;
    for (;;) {
        const ResultatTransfert r = essayer();
        if (r.reussi) {
            a.enRefus = false;
            a.secours.clear();  // older than the file now: the start will not name it
            break;
        }
        if (a.enRefus || quitterSansQuestion) {
            rafraichirSecours(a);  // one question per refusal: this one was asked
            if (a.minuterie)
                a.minuterie->start(DELAI_NOUVEL_ESSAI_MS);  // a lock or a full disk may pass
            break;
        }
        if (platform::messageBox(questionRefus(r.raison), platform::Boutons::OuiNon, platform::Icone::Critique,
                                 TITRE)
            == platform::Reponse::Oui)
            continue;
        a.enRefus = true;
        QString raison;
        rafraichirSecours(a, &raison);
        subAnnoncerRecuperation(a.secours, raison);
        if (a.minuterie)
            a.minuterie->start(DELAI_NOUVEL_ESSAI_MS);
        break;
    }
    a.enCours = false;
    return journauxVides();
}
