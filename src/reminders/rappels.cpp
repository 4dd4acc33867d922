/*
 * Schedules reminders and writes their texts. Rappels keeps a PlanRappels that says what is due
 * and when. verifier reads every appointment's starts again; echeanceAtteinte reads them again
 * only on a new day; verifierChanges reads only the named appointments. Each passes what is due to
 * annoncerDus, which writes the announced list first, then plays the sound and calls annoncer.
 * Each then aims the single-shot timer again through viser or viserA. installerRappels makes the
 * one instance under the main window, merges change signals into one deferred check and listens
 * for resume. The fct* functions build the texts from tabRendezvous.
 */
#include "reminders/rappels.h"

#include "editing/aller_a.h"

#include "store/textes.h"
#include "editing/operations_contact.h"
#include "editing/panneaux_rv.h"
#include "platform/minuterie.h"
#include "platform/services.h"
#include "reminders/notifications.h"
#include "settings/parametres.h"
#include "store/changements.h"
#include "store/horaires.h"
#include "store/occurrences.h"
#include "store/regles.h"
#include "store/state.h"
#include "ui/etat_fenetre.h"
#include "ui/navigation.h"
#include "ui/frm_menu.h"
#include "ui/frm_principal.h"
#include "ui/premier_plan.h"
#include "agenda/navigation.h"

#include <QActionGroup>
#include <QDBusConnection>
#include <QMenu>
#include <QPointer>

#include <algorithm>
#include <memory>

namespace {

// The setting keys for the lead time and for the occurrences already announced.
const QString CLE_RAPPEL = QStringLiteral("RAPPEL");
const QString CLE_ANNONCES = QStringLiteral("RAPPELS_DONNES");
// The most appointment lines a grouped body shows.
constexpr int LIGNES_GROUPE = 10;

// Becomes null when the instance is deleted, so rappels() then returns null.
QPointer<Rappels> instance;

// Only the menu's values count: a stored 7 falls back to RAPPEL_DEFAUT.
bool delaiConnu(int minutes)
{
    return std::any_of(std::begin(CHOIX_RAPPEL), std::end(CHOIX_RAPPEL),
                       [minutes](const ChoixRappel& c) { return c.minutes == minutes; });
}

QString heure(const QDateTime& t)
{
    return t.time().toString(QStringLiteral("HH:mm"));
}

QString titre(int slot)
{
    // simplified folds line breaks and runs of spaces, so a title fits on one line.
    return tabRendezvous[slot].Titre.simplified();
}

} // namespace

QString fctResumeRappel(const Annonce& a)
{
    const QString t = titre(a.slot);
    // With an empty title the summary ends at the time, as in "Rendez-vous à 14:15", with no " :
    // ".
    const QString suite = t.isEmpty() ? QString() : QStringLiteral(" : ") + t;
    if (a.commence)
        return QStringLiteral("Le rendez-vous a commencé à %1%2").arg(heure(a.debut), suite);
    // An appointment on another day than today also gets its day and month.
    if (a.debut.date() != platform::maintenant().date())
        return QStringLiteral("Rendez-vous le %1 à %2%3")
            .arg(a.debut.date().toString(QStringLiteral("dd/MM")), heure(a.debut), suite);
    return QStringLiteral("Rendez-vous à %1%2").arg(heure(a.debut), suite);
}

QString fctCorpsRappel(const Annonce& a)
{
    const Rendezvous& rv = tabRendezvous[a.slot];
    QStringList lignes;
    // A contact added in this run is linked by its slot until the save.
    if (const int lie = fctSlotContactLie(rv); lie != 0)
        lignes << QStringLiteral("avec ") + fctTexteNom(lie).simplified();
    // Only the first line of the description is kept; past 200 characters it is cut to 200 and
    // "..." is added.
    const QString description = rv.Description.texte().section(QLatin1Char('\n'), 0, 0).trimmed();
    if (!description.isEmpty())
        lignes << (description.size() > 200 ? description.left(200) + QStringLiteral("...") : description);
    return lignes.join(QLatin1Char('\n'));
}

QString fctResumeGroupe(const std::vector<Annonce>& annonces)
{
    // Four reminders that all start at 14:15 give "4 rendez-vous à 14:15"; mixed times give "4
    // rendez-vous".
    const bool memeHeure = std::all_of(annonces.begin(), annonces.end(),
                                       [&](const Annonce& a) { return a.debut == annonces.front().debut; });
    const QString nombre = QStringLiteral("%1 rendez-vous").arg(annonces.size());
    return memeHeure ? nombre + QStringLiteral(" à ") + heure(annonces.front().debut) : nombre;
}

QString fctCorpsGroupe(const std::vector<Annonce>& annonces)
{
    std::vector<Annonce> tries = annonces;
    // stable_sort keeps the given order among equal starts.
    std::stable_sort(tries.begin(), tries.end(),
                     [](const Annonce& a, const Annonce& b) { return a.debut < b.debut; });
    QStringList lignes;
    // Thirteen reminders give 10 lines plus "... et 3 autres".
    const int montres = std::min<int>(LIGNES_GROUPE, static_cast<int>(tries.size()));
    for (int i = 0; i < montres; ++i)
        lignes << heure(tries[i].debut) + QLatin1Char(' ') + titre(tries[i].slot);
    if (static_cast<int>(tries.size()) > montres)
        lignes << QStringLiteral("... et %1 autres").arg(tries.size() - montres);
    return lignes.join(QLatin1Char('\n'));
}

Rappels::Rappels(QObject* parent) : QObject(parent)
{
    // Each firing aims the timer again explicitly. PreciseTimer keeps millisecond accuracy, where
    // a coarse timer may drift up to 5% (3 minutes over an hour).
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &Rappels::echeanceAtteinte);
    annoncer = annoncerBureau;
    const int lu = fctLireParametre(CLE_RAPPEL, RAPPEL_DEFAUT);
    delai_ = delaiConnu(lu) ? lu : RAPPEL_DEFAUT;
    // Restores the occurrences already announced, so a restart does not announce them again.
    plan_.lireAnnonces(fctLireTexteParametre(CLE_ANNONCES));
    construireMenu();
}

Rappels::~Rappels()
{
    // menu_ is made without a parent, so it is deleted here. choix_ is its child and goes with it.
    delete menu_;
}

void Rappels::construireMenu()
{
    menu_ = new QMenu(QStringLiteral("Rappel"));
    choix_ = new QActionGroup(menu_);
    choix_->setExclusive(true);
    for (const ChoixRappel& c : CHOIX_RAPPEL) {
        QAction* a = menu_->addAction(QString::fromUtf8(c.texte));
        a->setCheckable(true);
        a->setChecked(c.minutes == delai_);
        a->setData(c.minutes);
        choix_->addAction(a);
        const int minutes = c.minutes;
        // Each action captures its own minutes by value.
        connect(a, &QAction::triggered, this, [this, minutes] { setDelai(minutes); });
    }
}

void Rappels::setDelai(int minutes)
{
    if (!delaiConnu(minutes))
        return;
    // What fell due under the old choice is settled first ("Aucun" gives it up).
    verifier();
    delai_ = minutes;
    // Set from the value, so a call from code moves the check mark too.
    for (QAction* a : choix_->actions())
        a->setChecked(a->data().toInt() == minutes);
    subEcrireParametre(CLE_RAPPEL, QString::number(minutes));
    // The second check uses the new lead time. Going from 10 to 30 minutes makes an appointment 20
    // minutes away due at once.
    verifier();
}

void Rappels::annoncerDus(const std::vector<Annonce>& dus, const QDateTime& maintenant)
{
    if (dus.empty())
        return;
    // The announced occurrences are written before the sound and the notification.
    subEcrireParametre(CLE_ANNONCES, plan_.texteAnnonces(maintenant));
    if (sonDisponible)
        platform::services().jouerSon(platform::cheminFichier(QStringLiteral("newrv.wav")));
    // annoncer may be emptied, by tests for example; an empty function is skipped.
    if (annoncer)
        annoncer(dus);
}

void Rappels::verifier()
{
    const QDateTime maintenant = platform::maintenant();
    plan_.revoirTout(maintenant);
    annoncerDus(plan_.dus(maintenant, delai_), maintenant);
    viser();
}

void Rappels::echeanceAtteinte()
{
    const QDateTime maintenant = platform::maintenant();
    // Only at the first firing of a new day are the starts read again; otherwise the starts last
    // read are used.
    if (plan_.jourLu() != maintenant.date())
        plan_.revoirTout(maintenant);
    annoncerDus(plan_.dus(maintenant, delai_), maintenant);
    viser();
}

void Rappels::verifierChanges(const std::vector<int>& numeros)
{
    const QDateTime maintenant = platform::maintenant();
    plan_.revoir(numeros, maintenant);
    annoncerDus(plan_.dus(numeros, maintenant, delai_), maintenant);
    // Slot 0 marks a midnight aim, which no changed appointment can touch.
    const bool viseeTouchee =
        std::find(numeros.begin(), numeros.end(), slotEcheance_) != numeros.end() && slotEcheance_ != 0;
    // The earliest reminder among the changed appointments.
    const PlanRappels::Echeance plusTot = plan_.prochaine(numeros, maintenant, delai_, QDateTime());
    // The timer is aimed again only when a changed appointment comes before
    // its aim, or the one it aimed at changed.
    if (viseeTouchee || !echeance_.isValid())
        viser();
    else if (plusTot.quand.isValid() && plusTot.quand < echeance_)
        viserA(plusTot.quand, plusTot.slot, maintenant);
}

void Rappels::viser()
{
    timer_.stop();
    echeance_ = {};
    slotEcheance_ = 0;
    // With "Aucun" the timer stays stopped and echeance_ stays invalid.
    if (delai_ == RAPPEL_AUCUN)
        return;
    const QDateTime maintenant = platform::maintenant();
    // Midnight at the latest: the timer's count never spans days of clock
    // drift, and the next day's starts are read then.
    const PlanRappels::Echeance e =
        plan_.prochaine(maintenant, delai_, QDateTime(maintenant.date().addDays(1), QTime(0, 0)));
    viserA(e.quand, e.slot, maintenant);
}

void Rappels::viserA(const QDateTime& quand, int slot, const QDateTime& maintenant)
{
    echeance_ = quand;
    slotEcheance_ = slot;
    // The aim is always recorded, but the timer starts only when the real clock is active.
    if (platform::Minuterie::horlogeReelleActive())
        timer_.start(static_cast<int>(std::max<qint64>(0, maintenant.msecsTo(quand))));
}

void Rappels::sortieDeVeille(bool avant)
{
    // PrepareForSleep(true) comes before sleep and is ignored; false comes on resume and triggers
    // a full check.
    if (!avant)
        verifier();
}

Rappels* rappels()
{
    return instance;
}

Rappels* installerRappels()
{
    // A second call returns the existing instance.
    if (instance)
        return instance;
    // Parented to frmPrincipal, so it is deleted with the main window.
    instance = new Rappels(frmPrincipal);
    Rappels* r = instance;
    if (frmMenu)
        frmMenu->rubSystray->insertMenu(frmMenu->menDemarrerwin, r->menu());
    // Many change sets in a row give one check, of the appointments they
    // name; a load checks them all.
    auto enAttente = std::make_shared<std::pair<bool, std::vector<int>>>();
    QObject::connect(&changements(), &Changements::changementFait, r, [r, enAttente](const Changement& c) {
        // Auto-save change sets, and change sets that leave the appointments alone, are ignored.
        if (c.origine == Origine::SauvegardeAuto || !c.touche(TableChangee::Rendezvous))
            return;
        auto& [tout, numeros] = *enAttente;
        // When a check is already queued, this signal only adds to its numbers.
        const bool planifie = tout || !numeros.empty();
        if (c.toutRemplace)
            tout = true;
        for (const auto* liste : {&c.rendezvous.ajoutes, &c.rendezvous.modifies, &c.rendezvous.supprimes})
            numeros.insert(numeros.end(), liste->begin(), liste->end());
        if (planifie)
            return;
        // A zero-delay single shot runs once the current events are done, so three change sets in
        // a row give one verifierChanges with all their numbers.
        QTimer::singleShot(0, r, [r, enAttente] {
            // Taken out and reset before the check, so a change made during the check queues a new
            // one.
            auto [toutes, changes] = std::move(*enAttente);
            *enAttente = {};
            if (toutes)
                r->verifier();
            else
                r->verifierChanges(changes);
        });
    });
    // The monotonic count stops while the machine sleeps: look at the wall
    // clock as soon as it wakes.
    QDBusConnection::systemBus().connect(QStringLiteral("org.freedesktop.login1"),
                                         QStringLiteral("/org/freedesktop/login1"),
                                         QStringLiteral("org.freedesktop.login1.Manager"),
                                         QStringLiteral("PrepareForSleep"), r, SLOT(sortieDeVeille(bool)));
    // The first check announces anything already due at install.
    r->verifier();
    return r;
}

void desinstallerRappels()
{
    // The QPointer turns null once the object is deleted.
    delete instance.data();
}

void subVoirRappel(int slot)
{
    if (!frmPrincipal)
        return;
    // A dead slot shows the main window on panel 2, opening that panel if another is showing.
    if (!fctRendezvousVivant(slot)) {
        // Deleted since it was announced: the agenda, as it stands.
        subMontrerFenetrePrincipale();
        if (navigation().panneau() != 2)
            subOuvrirMenu(2);
        return;
    }
    // A series: the day of the occurrence announced.
    const QDateTime debut = fctDebutRappel(slot);
    // When fctDebutRappel gives an invalid start, the appointment's own date is used.
    allerA({slot, debut.isValid() ? debut.date() : fctDateRendezvous(slot)});
}
