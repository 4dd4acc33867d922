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

const QString CLE_RAPPEL = QStringLiteral("RAPPEL");
constexpr int LIGNES_GROUPE = 10;

QPointer<Rappels> instance;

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
    return tabRendezvous[slot].Titre.simplified();
}

// Calls f(slot, start) for every appointment still there with a valid start.
template <class F> void pourChaqueDebut(F f)
{
    pourChaqueRendezvous([&](int slot) {
        const QDateTime debut = fctDebutRappel(slot);
        if (debut.isValid())
            f(slot, debut);
    });
}

} // namespace

QDateTime fctDebutRappel(int slot)
{
    if (const Horaire* h = horaireDe(slot)) {
        // The occurrences from yesterday to tomorrow are enough: the timer
        // is aimed again at midnight at the latest.
        const QDateTime maintenant = platform::maintenant();
        std::vector<Occurrence> occurrences;
        occurrencesEntre(slot, tabRendezvous[slot], h, maintenant.date().addDays(-1), maintenant.date().addDays(1),
                         occurrences);
        for (const Occurrence& o : occurrences) {
            const QDateTime debut = o.journee ? QDateTime(o.jour, QTime(HEURE_RAPPEL_JOURNEE, 0)) : o.debutLocal();
            if (debut.secsTo(maintenant) < RAPPEL_RETARD_MAX_S)
                return debut;
        }
        return {};
    }
    const QDate jour = fctDateRendezvous(slot);
    if (!jour.isValid())
        return {};
    const QStringList champs = tabRendezvous[slot].Heure_debut.trimmed().split(QLatin1Char(':'));
    if (champs.size() < 2 || champs.size() > 3)
        return {};
    bool okH = false, okM = false;
    const int h = champs[0].toInt(&okH);
    const int m = champs[1].toInt(&okM);
    const QTime t(h, m);
    if (!okH || !okM || !t.isValid())
        return {};
    return QDateTime(jour, t);
}

QString fctResumeRappel(const Annonce& a)
{
    const QString t = titre(a.slot);
    const QString suite = t.isEmpty() ? QString() : QStringLiteral(" : ") + t;
    if (a.commence)
        return QStringLiteral("Le rendez-vous a commencé à %1%2").arg(heure(a.debut), suite);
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
    const QString description = rv.Description.section(QLatin1Char('\n'), 0, 0).trimmed();
    if (!description.isEmpty())
        lignes << (description.size() > 200 ? description.left(200) + QStringLiteral("...") : description);
    return lignes.join(QLatin1Char('\n'));
}

QString fctResumeGroupe(const std::vector<Annonce>& annonces)
{
    const bool memeHeure = std::all_of(annonces.begin(), annonces.end(),
                                       [&](const Annonce& a) { return a.debut == annonces.front().debut; });
    const QString nombre = QStringLiteral("%1 rendez-vous").arg(annonces.size());
    return memeHeure ? nombre + QStringLiteral(" à ") + heure(annonces.front().debut) : nombre;
}

QString fctCorpsGroupe(const std::vector<Annonce>& annonces)
{
    std::vector<Annonce> tries = annonces;
    std::stable_sort(tries.begin(), tries.end(),
                     [](const Annonce& a, const Annonce& b) { return a.debut < b.debut; });
    QStringList lignes;
    const int montres = std::min<int>(LIGNES_GROUPE, static_cast<int>(tries.size()));
    for (int i = 0; i < montres; ++i)
        lignes << heure(tries[i].debut) + QLatin1Char(' ') + titre(tries[i].slot);
    if (static_cast<int>(tries.size()) > montres)
        lignes << QStringLiteral("... et %1 autres").arg(tries.size() - montres);
    return lignes.join(QLatin1Char('\n'));
}

Rappels::Rappels(QObject* parent) : QObject(parent)
{
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &Rappels::verifier);
    annoncer = annoncerBureau;
    const int lu = fctLireParametre(CLE_RAPPEL, RAPPEL_DEFAUT);
    delai_ = delaiConnu(lu) ? lu : RAPPEL_DEFAUT;
    construireMenu();
}

Rappels::~Rappels()
{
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
    for (QAction* a : choix_->actions())
        a->setChecked(a->data().toInt() == minutes);
    subEcrireParametre(CLE_RAPPEL, QString::number(minutes));
    verifier();
}

void Rappels::examiner(int slot, const QDateTime& debut, const QDateTime& maintenant, std::vector<Annonce>& dus)
{
    const auto vu = vus_.find(slot);
    const bool nouveau = vu == vus_.end() || vu->second != debut;
    vus_[slot] = debut;
    const auto fait = faits_.find(slot);
    // Once per run; again only when it moved to a later moment.
    if (fait != faits_.end() && debut <= fait->second)
        return;
    // Past when first seen (at start, or entered so), or too old: given up.
    if ((nouveau && debut <= maintenant) || debut.secsTo(maintenant) >= RAPPEL_RETARD_MAX_S) {
        faits_[slot] = debut;
        return;
    }
    const int delai = delai_ == RAPPEL_AUCUN ? 0 : delai_;
    if (debut.addSecs(-60 * delai) > maintenant)
        return;
    faits_[slot] = debut;
    if (delai_ != RAPPEL_AUCUN)
        dus.push_back(Annonce{slot, debut, debut <= maintenant});
}

void Rappels::annoncerDus(const std::vector<Annonce>& dus)
{
    if (dus.empty())
        return;
    if (sonDisponible)
        platform::services().jouerSon(platform::cheminFichier(QStringLiteral("newrv.wav")));
    if (annoncer)
        annoncer(dus);
}

void Rappels::verifier()
{
    const QDateTime maintenant = platform::maintenant();
    std::vector<Annonce> dus;
    pourChaqueDebut([&](int slot, const QDateTime& debut) { examiner(slot, debut, maintenant, dus); });
    annoncerDus(dus);
    viser();
}

void Rappels::verifierChanges(const std::vector<int>& numeros)
{
    const QDateTime maintenant = platform::maintenant();
    std::vector<Annonce> dus;
    bool viseeTouchee = false;
    QDateTime plusTot;
    int slotPlusTot = 0;
    for (int slot : numeros) {
        viseeTouchee = viseeTouchee || slot == slotEcheance_;
        const QDateTime debut = fctRendezvousVivant(slot) ? fctDebutRappel(slot) : QDateTime();
        if (!debut.isValid())
            continue;
        examiner(slot, debut, maintenant, dus);
        const auto fait = faits_.find(slot);
        const QDateTime du = debut.addSecs(-60 * delai_);
        if ((fait == faits_.end() || debut > fait->second) && du > maintenant && (!plusTot.isValid() || du < plusTot)) {
            plusTot = du;
            slotPlusTot = slot;
        }
    }
    annoncerDus(dus);
    // The timer is aimed again only when a changed appointment comes before
    // its aim, or the one it aimed at changed.
    if (viseeTouchee || !echeance_.isValid())
        viser();
    else if (plusTot.isValid() && plusTot < echeance_ && delai_ != RAPPEL_AUCUN)
        viserA(plusTot, slotPlusTot, maintenant);
}

void Rappels::viser()
{
    timer_.stop();
    echeance_ = {};
    slotEcheance_ = 0;
    if (delai_ == RAPPEL_AUCUN)
        return;
    const QDateTime maintenant = platform::maintenant();
    // Midnight at the latest: the timer's count never spans days of clock drift.
    QDateTime prochaine(maintenant.date().addDays(1), QTime(0, 0));
    int source = 0;
    pourChaqueDebut([&](int slot, const QDateTime& debut) {
        const auto fait = faits_.find(slot);
        if (fait != faits_.end() && debut <= fait->second)
            return;
        const QDateTime du = debut.addSecs(-60 * delai_);
        if (du > maintenant && du < prochaine) {
            prochaine = du;
            source = slot;
        }
    });
    viserA(prochaine, source, maintenant);
}

void Rappels::viserA(const QDateTime& quand, int slot, const QDateTime& maintenant)
{
    echeance_ = quand;
    slotEcheance_ = slot;
    if (platform::Minuterie::horlogeReelleActive())
        timer_.start(static_cast<int>(std::max<qint64>(0, maintenant.msecsTo(quand))));
}

void Rappels::sortieDeVeille(bool avant)
{
    if (!avant)
        verifier();
}

Rappels* rappels()
{
    return instance;
}

Rappels* installerRappels()
{
    if (instance)
        return instance;
    instance = new Rappels(frmPrincipal);
    Rappels* r = instance;
    if (frmMenu)
        frmMenu->rubSystray->insertMenu(frmMenu->menDemarrerwin, r->menu());
    // Many change sets in a row give one check, of the appointments they
    // name; a load checks them all.
    auto enAttente = std::make_shared<std::pair<bool, std::vector<int>>>();
    QObject::connect(&changements(), &Changements::changementFait, r, [r, enAttente](const Changement& c) {
        if (c.origine == Origine::SauvegardeAuto || !c.touche(TableChangee::Rendezvous))
            return;
        auto& [tout, numeros] = *enAttente;
        const bool planifie = tout || !numeros.empty();
        if (c.toutRemplace)
            tout = true;
        for (const auto* liste : {&c.rendezvous.ajoutes, &c.rendezvous.modifies, &c.rendezvous.supprimes})
            numeros.insert(numeros.end(), liste->begin(), liste->end());
        if (planifie)
            return;
        QTimer::singleShot(0, r, [r, enAttente] {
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
    r->verifier();
    return r;
}

void desinstallerRappels()
{
    delete instance.data();
}

void subVoirRappel(int slot)
{
    if (!frmPrincipal)
        return;
    if (!fctRendezvousVivant(slot)) {
        // Deleted since it was announced: the agenda, as it stands.
        subMontrerFenetrePrincipale();
        if (navigation().panneau() != 2)
            subOuvrirMenu(2);
        return;
    }
    // A series: the day of the occurrence announced.
    const QDateTime debut = fctDebutRappel(slot);
    allerA({slot, debut.isValid() ? debut.date() : fctDateRendezvous(slot)});
}
