/*
 * Holds the window's side of synchronisation: a single SynchroFenetre, owned by the main window,
 * keeps the engine, the scheduler fed by the diary's change sets, the account panel and the
 * conflict questions. The scheduler starts runs through lancer(). The engine's termine signal goes
 * to termine(), which records the result, updates the tray line and the panel, and queues the
 * conflict questions. In the panel, Tester runs a discovery with the typed account, Enregistrer
 * saves it and restarts the scheduler, and approving a certificate runs the test again. Before
 * installerSynchroFenetre has made the instance, the free functions below do nothing or return
 * false or null.
 */
#include "app/synchro_fenetre.h"

#include "app/compte_synchro.h"
#include "app/planificateur_synchro.h"
#include "editing/aller_a.h"
#include "store/changements.h"
#include "synchro/client_dav.h"
#include "synchro/compte_enregistre.h"
#include "synchro/dernier_bilan.h"
#include "synchro/synchroniseur.h"
#include "synchro/transport.h"
#include "synchro/trousseau.h"
#include "tray/icone_tache.h"
#include "ui/etat_fenetre.h"
#include "ui/frm_menu.h"
#include "ui/frm_principal.h"
#include "ui/panneau_synchro.h"
#include "ui/question_conflit.h"
#include "widgets/placement.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QSet>
#include <QTimer>

namespace {

// Formats an end time in local time. An invalid time stands for now.
QString quand(const QDateTime& fin)
{
    const QDateTime locale = (fin.isValid() ? fin : QDateTime::currentDateTimeUtc()).toLocalTime();
    return QStringLiteral("le %1 à %2").arg(locale.toString(QStringLiteral("dd/MM/yyyy")),
                                            locale.toString(QStringLiteral("HH:mm")));
}

// Gives the singular or plural text for conflicts still waiting; it is appended to the last
// result.
QString conflitsRestants(int n)
{
    return n == 1 ? QStringLiteral("1 conflit attend votre choix (« Synchroniser maintenant » le redemande).")
                  : QStringLiteral("%1 conflits attendent votre choix (« Synchroniser maintenant » les redemande).")
                        .arg(n);
}

// GarderLesDeux breaks out of the switch to the final return, which also covers any value outside
// the three listed.
synchro::ChoixConflit choixConflit(ReponseConflit r)
{
    switch (r) {
    case ReponseConflit::GarderLaMienne:
        return synchro::ChoixConflit::GarderLaMienne;
    case ReponseConflit::GarderCelleDuServeur:
        return synchro::ChoixConflit::GarderCelleDuServeur;
    case ReponseConflit::GarderLesDeux:
        break;
    }
    return synchro::ChoixConflit::GarderLesDeux;
}

// An empty URL means no collection was chosen.
std::optional<CollectionProposee> proposee(const QUrl& url, const QString& nom)
{
    if (url.isEmpty())
        return std::nullopt;
    return CollectionProposee{url, nom};
}

// The saved account as the panel shows it.
std::optional<CompteAffiche> compteAffiche(const std::optional<synchro::CompteEnregistre>& c)
{
    if (!c)
        return std::nullopt;
    return CompteAffiche{c->adresse, c->utilisateur, proposee(c->agenda, c->nomAgenda), proposee(c->carnet, c->nomCarnet)};
}

// True only for a saved account with the very same address and user. Only in that case may the
// password field be left empty.
bool memeCompte(const std::optional<synchro::CompteEnregistre>& compte, const QUrl& adresse, const QString& utilisateur)
{
    return compte && compte->adresse == adresse && compte->utilisateur == utilisateur;
}

// Everything the window keeps about the synchronisation, owned by the main
// window.
class SynchroFenetre : public QObject {
public:
    // The scheduler reaches the engine only through these four functions. An account exists when
    // one is saved, and every start goes through lancer(), so its guard against open questions
    // applies to scheduled runs too.
    explicit SynchroFenetre(QObject* parent)
        : QObject(parent), moteur(this),
          planificateur(MoteurPlanifie{[] { return synchro::lireCompte().has_value(); },
                                       [this] { return lancer(); }, [this] { return moteur.enCours(); },
                                       [this](int limite) { moteur.attendre(limite); }},
                        this)
    {
        // The last run of an earlier session (or of the command line), until this one's first ends.
        dernier = synchro::lireDernierBilan();
        connect(&moteur, &synchro::Synchroniseur::termine, this,
                [this](const synchro::BilanSynchro& bilan) { termine(bilan); });
        // Every change set of the diary reaches the scheduler, which keeps only those from the
        // user and from imports.
        connect(&changements(), &Changements::changementFait, this,
                [this](const Changement& c) { planificateur.surChangement(c); });
    }

    synchro::Synchroniseur moteur;
    PlanificateurSynchro planificateur;
    QPointer<PanneauSynchro> panneau;
    // The discovery started by Tester. Because it is a QPointer, it reads null once the client has
    // been deleted.
    QPointer<synchro::ClientDav> test;
    // The number returned by the last decouvrir(). Answers carrying another number, or coming from
    // a replaced client, are dropped.
    quint64 numeroTest = 0;
    // Trusted in the panel for the host typed, kept with the account when saved.
    QList<QByteArray> certificats;
    QString hoteCertificats;
    // The last run's result: this session's, else the one kept in the settings.
    std::optional<synchro::BilanSynchro> dernier;
    // Conflicts of the last run not yet answered, shown in the tray line and in the panel.
    int conflitsEnAttente = 0;
    // Set when the user asked for the run. All of its conflicts are then asked, postponed ones
    // too, even over another dialog.
    bool parUtilisateur = false;
    // True while the conflict questions are open; lancer() refuses to start a run meanwhile.
    bool enQuestion = false;
    // True once the engine's run is inside its own waiting loops; fctSynchroRetientFin holds a
    // quit only then.
    bool dansLeRun = false;
    // Marks a quit held until the run ends; termine() then asks the main window to close again.
    bool finRetenue = false;
    // Answered "Plus tard" during this session: the automatic runs do not
    // ask about them again; "Synchroniser maintenant" does.
    QSet<QString> reportes;

    bool lancer()
    {
        // The engine forgets the last run's conflicts when the next begins:
        // none begins while the user is answering them.
        if (enQuestion || !moteur.lancer(synchro::ModeConflits::Demander))
            return false;
        // The engine's run begins at the next turn of the event loop and
        // waits for the server in loops of its own: this, queued after it,
        // runs within them, and says from then on that any event handled is
        // handled beneath the run.
        dansLeRun = false;
        QTimer::singleShot(0, this, [this] { dansLeRun = moteur.enCours(); });
        // An open panel switches to the running state at once.
        if (panneau)
            montrerEnCours(*panneau);
        return true;
    }

    // While a run goes on, the last one's result stays in sight: after a
    // restart, it is how the last session ended.
    void montrerEnCours(PanneauSynchro& p)
    {
        p.montrerSynchroEnCours(true);
        if (dernier)
            p.montrerDernierResultat(QStringLiteral("Synchronisation en cours… Précédente : %1").arg(texteDernier(true)));
    }

    // Creates the panel on first use and connects its signals once. It is refilled from the saved
    // account only when it was hidden, so text typed in a visible panel survives a second opening.
    PanneauSynchro& ouvrirPanneau()
    {
        if (!panneau) {
            panneau = new PanneauSynchro(frmPrincipal);
            connect(panneau, &PanneauSynchro::tester, this, [this] { tester(); });
            connect(panneau, &PanneauSynchro::enregistrer, this, [this] { enregistrer(); });
            connect(panneau, &PanneauSynchro::approuverCertificat, this,
                    [this](const QByteArray& empreinte) { approuver(empreinte); });
            // The flag is reset when no run started, so the conflicts of the next automatic run
            // are not treated as asked for.
            connect(panneau, &PanneauSynchro::synchroniser, this, [this] {
                parUtilisateur = true;
                if (!planificateur.lancerMaintenant())
                    parUtilisateur = false;
            });
        }
        PanneauSynchro& p = *panneau;
        if (!p.isVisible()) {
            const std::optional<synchro::CompteEnregistre> compte = synchro::lireCompte();
            p.remplir(compteAffiche(compte));
            // The panel's trusted certificates start from the saved account's list, tied to its
            // host.
            certificats = compte ? compte->certificatsApprouves : QList<QByteArray>();
            hoteCertificats = compte ? compte->adresse.host() : QString();
            p.montrerDernierResultat(texteDernier(compte.has_value()));
            if (dernier)
                p.montrerCertificat(dernier->certificatNonApprouve);
            if (moteur.enCours())
                montrerEnCours(p);
            else
                p.montrerSynchroEnCours(false);
            p.adjustSize();
            // Beside the main window, on its left, bottoms level.
            const QRect f = frmPrincipal ? frmPrincipal->frameGeometry() : QRect();
            // The panel's right edge goes 8 pixels left of the window, with bottoms level.
            // Example: with the frame at x 600 and a panel 400 wide, the left edge asked is 192.
            // Without a main window, f is an empty rectangle.
            p.move(platform::dansZoneLibre(QPoint(f.left() - p.width() - 8, f.bottom() - p.height()), p.size()));
        }
        p.show();
        p.raise();
        p.activateWindow();
        p.champAdresse()->setFocus(Qt::OtherFocusReason);
        return p;
    }

    // With no result, gives 'in progress' while the engine runs, else a hint that depends on
    // whether an account exists. With a result, gives success or failure, the end time and
    // message, and the conflicts still waiting.
    QString texteDernier(bool compte) const
    {
        if (!dernier) {
            if (moteur.enCours())
                return QStringLiteral("Synchronisation en cours…");
            return compte ? QStringLiteral("Aucune synchronisation depuis le lancement de Corvane.")
                          : QStringLiteral("Aucun compte : saisissez l'adresse du serveur, l'utilisateur et le mot "
                                           "de passe, puis « Tester ».");
        }
        QString texte = (dernier->reussi ? QStringLiteral("Réussie %1 : %2") : QStringLiteral("Échec %1 : %2"))
                            .arg(quand(dernier->fin), dernier->message);
        if (conflitsEnAttente > 0)
            texte += QLatin1Char(' ') + conflitsRestants(conflitsEnAttente);
        return texte;
    }

    // Needs dernier to hold a result. Updates the tray line and, when it exists, the panel; an
    // empty certificate leaves the panel's certificate as it was.
    void montrerDernier()
    {
        const synchro::BilanSynchro& b = *dernier;
        // A result kept from an earlier day (read at start) says its day too.
        const QDateTime fin = (b.fin.isValid() ? b.fin : QDateTime::currentDateTimeUtc()).toLocalTime();
        const QString heure = fin.toString(fin.date() == QDate::currentDate() ? QStringLiteral("HH:mm")
                                                                              : QStringLiteral("dd/MM/yyyy HH:mm"));
        QString ligne = b.reussi ? QStringLiteral("Synchronisé à %1").arg(heure)
                                 : QStringLiteral("Synchronisation impossible (%1) : %2").arg(heure, b.message);
        if (conflitsEnAttente > 0)
            ligne += QStringLiteral(" ; %1 conflit%2 en attente").arg(conflitsEnAttente).arg(conflitsEnAttente > 1 ? "s" : "");
        subEtatSynchroTache(ligne);
        if (panneau) {
            panneau->montrerSynchroEnCours(false);
            panneau->montrerDernierResultat(texteDernier(true));
            if (!b.certificatNonApprouve.isEmpty())
                panneau->montrerCertificat(b.certificatNonApprouve);
        }
    }

    // Runs at the end of every run. The user-asked flag is read and cleared first, so it belongs
    // to this run only. A held quit is issued again on the next turn of the loop, after this slot
    // has returned.
    void termine(const synchro::BilanSynchro& bilan)
    {
        const bool demande = parUtilisateur;
        parUtilisateur = false;
        dansLeRun = false;
        if (finRetenue) {
            // The quit asked during the run: now it can go on.
            finRetenue = false;
            QTimer::singleShot(0, frmPrincipal, [] {
                if (frmPrincipal)
                    frmPrincipal->demanderFermeture();
            });
        }
        dernier = bilan;
        // The waiting count is replaced by this run's count, since the engine forgets the earlier
        // run's conflicts when a run begins.
        conflitsEnAttente = static_cast<int>(bilan.conflitsEnAttente.size());
        planificateur.surTermine(bilan.reussi);
        montrerDernier();
        if (!bilan.conflitsEnAttente.isEmpty() && !quitterApplication)
            // Asked once the engine's signal has returned: the question
            // turns an event loop of its own.
            QTimer::singleShot(0, this, [this, bilan, demande] { demanderConflits(bilan, demande); });
    }

    // Asks the conflicts one by one, each with its rank and the total. A skipped answer ('Plus
    // tard') adds its uid to reportes; an answer removes it and goes to the engine at once.
    void demanderConflits(const synchro::BilanSynchro& bilan, bool demande)
    {
        if (quitterApplication)
            return;
        QList<synchro::ConflitSynchro> aDemander;
        for (const synchro::ConflitSynchro& c : bilan.conflitsEnAttente)
            if (demande || !reportes.contains(c.uid))
                aDemander << c;
        // A run of the timers does not put a question over another one, nor
        // over a panel being filled: the next run asks.
        if (aDemander.isEmpty() || (!demande && (QApplication::activeModalWidget() || fctSaisieEnCours())))
            return;
        bool repondu = false;
        // restants starts from the run's total and drops by one per answer, so skipped and unasked
        // conflicts still count. Example: 3 conflicts, one already postponed and left out by an
        // automatic run, 2 asked and 1 answered: 2 remain.
        int restants = conflitsEnAttente;
        enQuestion = true;
        for (int i = 0; i < aDemander.size(); ++i) {
            const synchro::ConflitSynchro& c = aDemander[i];
            const std::optional<ReponseConflit> reponse = fctDemanderConflit(
                c.contact, c.resumeLocal, c.resumeServeur, i + 1, static_cast<int>(aDemander.size()),
                panneau && panneau->isVisible() ? static_cast<QWidget*>(panneau) : frmPrincipal);
            if (!reponse) {
                reportes.insert(c.uid);
                continue;
            }
            reportes.remove(c.uid);
            moteur.resoudreConflit(c.uid, choixConflit(*reponse));
            repondu = true;
            --restants;
        }
        enQuestion = false;
        conflitsEnAttente = std::max(restants, 0);
        if (dernier)
            montrerDernier();
        // What the answers changed here reaches the server at the next run,
        // with the changes made meanwhile.
        if (repondu || planificateur.changementsEnAttente())
            planificateur.demanderBientot();
    }

    // The account as typed, with the certificates trusted for its host.
    std::optional<synchro::Compte> compteSaisi()
    {
        PanneauSynchro& p = *panneau;
        const QUrl adresse = p.adresse();
        // The raw field is checked first, so an empty address gets its own message rather than the
        // refusal's.
        if (p.champAdresse()->text().trimmed().isEmpty()) {
            p.montrerEchecTest(QStringLiteral("Saisissez l'adresse du serveur."));
            return std::nullopt;
        }
        if (const QString raison = synchro::raisonAdresseRefusee(adresse); !raison.isEmpty()) {
            p.montrerEchecTest(raison);
            return std::nullopt;
        }
        if (p.utilisateur().isEmpty()) {
            p.montrerEchecTest(QStringLiteral("Saisissez l'utilisateur du compte."));
            return std::nullopt;
        }
        synchro::Compte compte;
        compte.adresse = adresse;
        compte.utilisateur = p.utilisateur();
        compte.motDePasse = p.motDePasse();
        if (compte.motDePasse.isEmpty()) {
            // An empty field is the saved password, for the saved account only.
            if (!memeCompte(synchro::lireCompte(), adresse, compte.utilisateur)) {
                p.montrerEchecTest(QStringLiteral("Saisissez le mot de passe du compte."));
                return std::nullopt;
            }
            QString erreur;
            const std::optional<QString> garde =
                synchro::lireMotDePasse(synchro::cleTrousseau(adresse.toString(), compte.utilisateur), erreur);
            if (!garde) {
                p.montrerEchecTest(QStringLiteral("Le mot de passe enregistré n'a pas pu être lu : %1. Saisissez-le.")
                                       .arg(erreur));
                return std::nullopt;
            }
            compte.motDePasse = *garde;
        }
        if (adresse.host() != hoteCertificats) {
            // A certificate is trusted for the server it came from only.
            certificats.clear();
            hoteCertificats = adresse.host();
        }
        compte.certificatsApprouves = certificats;
        return compte;
    }

    // A new test replaces any pending one. The old client is deleted later, and the checks on
    // number and pointer in the handlers drop its late answers.
    void tester()
    {
        if (!panneau)
            return;
        const std::optional<synchro::Compte> compte = compteSaisi();
        if (!compte)
            return;
        if (test)
            test->deleteLater();
        test = new synchro::ClientDav(*compte, this);
        panneau->montrerTestEnCours();
        const QPointer<synchro::ClientDav> client = test;
        connect(test, &synchro::ClientDav::decouverteTerminee, this,
                [this, client](quint64 numero, const synchro::Decouverte& d) {
                    if (client != test || numero != numeroTest || !panneau)
                        return;
                    // Only calendars with events are offered. Calendars holding tasks only are
                    // counted, and the count is passed to the panel.
                    QList<CollectionProposee> agendas, carnets;
                    int taches = 0;
                    for (const synchro::Collection& c : d.agendas) {
                        if (c.evenements)
                            agendas << CollectionProposee{c.url, c.nom};
                        else
                            ++taches;  // a calendar of tasks only holds no appointment
                    }
                    for (const synchro::Collection& c : d.carnets)
                        carnets << CollectionProposee{c.url, c.nom};
                    // The saved account's calendar and address book are passed to the panel along
                    // with the lists.
                    const std::optional<synchro::CompteEnregistre> garde = synchro::lireCompte();
                    panneau->montrerDecouverte(agendas, carnets, taches, garde ? garde->agenda : QUrl(),
                                               garde ? garde->carnet : QUrl());
                    test->deleteLater();
                });
        connect(test, &synchro::ClientDav::echec, this, [this, client](quint64 numero, const synchro::Erreur& e) {
            if (client != test || numero != numeroTest || !panneau)
                return;
            panneau->montrerEchecTest(e.message);
            // A certificate error carries the fingerprint to approve; any other error clears the
            // one shown.
            panneau->montrerCertificat(e.genre == synchro::GenreErreur::Certificat ? e.empreinteCertificat
                                                                                    : QByteArray());
            test->deleteLater();
        });
        // The number is stored after the connections are made, and the handlers match answers
        // against it.
        numeroTest = test->decouvrir();
    }

    // Acts only after a valid test. An empty password field passes no password. Certificates
    // approved in the panel are kept only when the host is the same.
    void enregistrer()
    {
        if (!panneau || !panneau->testValide())
            return;
        PanneauSynchro& p = *panneau;
        synchro::CompteEnregistre compte;
        compte.adresse = p.adresse();
        compte.utilisateur = p.utilisateur();
        if (const std::optional<CollectionProposee> a = p.agendaChoisi()) {
            compte.agenda = a->url;
            compte.nomAgenda = a->nom;
        }
        if (const std::optional<CollectionProposee> c = p.carnetChoisi()) {
            compte.carnet = c->url;
            compte.nomCarnet = c->nom;
        }
        compte.certificatsApprouves = compte.adresse.host() == hoteCertificats ? certificats : QList<QByteArray>();
        const std::optional<QString> motDePasse =
            p.motDePasse().isEmpty() ? std::nullopt : std::optional<QString>(p.motDePasse());
        QString erreur;
        if (!fctEnregistrerCompteSynchro(compte, motDePasse, erreur)) {
            p.montrerMessage(erreur);
            return;
        }
        p.setCompteEnregistre(true);
        p.montrerMessage(QStringLiteral("Compte enregistré ; le mot de passe est gardé dans le trousseau du bureau."));
        // The new account's first run, and the timers from now on.
        planificateur.demarrer();
    }

    // Adds the fingerprint to the panel's list for the typed host, starting a new list when the
    // host has changed. The saved account gets it too when its host matches. The failure's pending
    // certificate is then cleared and the test runs again.
    void approuver(const QByteArray& empreinte)
    {
        if (!panneau || empreinte.isEmpty())
            return;
        const QUrl adresse = panneau->adresse();
        if (adresse.host() != hoteCertificats) {
            certificats.clear();
            hoteCertificats = adresse.host();
        }
        if (!certificats.contains(empreinte))
            certificats << empreinte;
        // The saved account's server: its runs trust it from now on.
        std::optional<synchro::CompteEnregistre> garde = synchro::lireCompte();
        if (garde && garde->adresse.host() == adresse.host() && !garde->certificatsApprouves.contains(empreinte)) {
            garde->certificatsApprouves << empreinte;
            QString erreur;
            // A failed save stops here, before the test is run again.
            if (!synchro::enregistrerCompte(*garde, erreur)) {
                panneau->montrerMessage(erreur);
                return;
            }
        }
        if (dernier)
            dernier->certificatNonApprouve.clear();
        panneau->montrerCertificat({});
        tester();
    }
};

// The single window-side instance. Because it is a QPointer, it reads null once the main window,
// its parent, has deleted it.
QPointer<SynchroFenetre> instance;

} // namespace

// Does nothing without a main window or when already installed. The tray line is set from the kept
// result, or cleared, before the scheduler's first run.
void installerSynchroFenetre()
{
    if (!frmPrincipal || instance)
        return;
    instance = new SynchroFenetre(frmPrincipal);
    if (instance->dernier)
        instance->montrerDernier();  // how the last session's last run ended, a failure above all
    else
        subEtatSynchroTache(QString());
    if (frmMenu)
        for (QAction* a : {frmMenu->menSynchronisation, frmMenu->menSynchronisationRV})
            QObject::connect(a, &QAction::triggered, instance, [] { subOuvrirSynchro(); });
    instance->planificateur.demarrer();
}

void subOuvrirSynchro()
{
    if (instance)
        instance->ouvrirPanneau();
}

// Returns true whenever the instance exists, even when no run could start; in that case the flag
// is reset.
bool fctSynchroniserDemande()
{
    if (!instance)
        return false;
    instance->parUtilisateur = true;
    if (!instance->planificateur.lancerMaintenant())
        instance->parUtilisateur = false;
    return true;
}

// Holds a quit only while a run is inside its own loops: it marks the quit for termine(), limits
// the run's time and hides the panel. Returns false when nothing is held.
bool fctSynchroRetientFin()
{
    if (!instance || !instance->dansLeRun || !instance->moteur.enCours())
        return false;
    instance->finRetenue = true;
    // The quit is not held longer than the one at the end of a session.
    instance->moteur.limiter(PlanificateurSynchro::LIMITE_FIN_MS);
    if (instance->panneau)
        instance->panneau->hide();
    return true;
}

// Hides the panel first, then lets the scheduler stop its timers and wait for the running run, or
// one more run if changes wait.
void subSynchroAvantFin()
{
    if (!instance)
        return;
    if (instance->panneau)
        instance->panneau->hide();
    instance->planificateur.avantFin();
}

// Returns null before installation or once the instance is gone; the panel also stays null until
// it is first opened.
PanneauSynchro* panneauSynchro()
{
    return instance ? instance->panneau.data() : nullptr;
}

PlanificateurSynchro* planificateurSynchro()
{
    return instance ? &instance->planificateur : nullptr;
}

synchro::Synchroniseur* synchroniseurFenetre()
{
    return instance ? &instance->moteur : nullptr;
}
