/*
 * Handles the two windowless synchronisation commands before any window exists: registering an
 * account from a URL, a user and an optional calendar name, with the password read from standard
 * input, and one synchronisation run. fctLigneCommandeSynchro parses the arguments and returns
 * nothing when neither option is present, so the normal start goes on; otherwise it builds a
 * QCoreApplication and returns an exit code. Registration discovers the account's collections
 * through a blocking client, picks a calendar and the first address book, prints what it found and
 * saves only when the choice holds. A run either takes the instance lock and drives the engine in
 * a local event loop, or hands the request to the instance already running.
 */
#include "app/ligne_commande_synchro.h"

#include "app/compte_synchro.h"

#include "persistence/emplacement.h"
#include "persistence/transfert.h"
#include "platform/canal_instance.h"
#include "platform/instance.h"
#include "platform/options.h"
#include "platform/services.h"
#include "settings/parametres.h"
#include "store/state.h"
#include "synchro/synchroniseur.h"
#include "synchro/client_bloquant.h"
#include "synchro/compte_enregistre.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <cstdio>
#include <iostream>
#include <string>

#include <termios.h>
#include <unistd.h>

namespace {

// Writes the text in the local 8-bit encoding, then a newline. Results go to stdout and errors to
// stderr, so a redirected standard output holds only the report.
void dire(FILE* flux, const QString& texte)
{
    std::fputs(texte.toLocal8Bit().constData(), flux);
    std::fputc('\n', flux);
}

// One line of standard input; typed at a terminal, it is not echoed.
std::optional<QString> lireMotDePasse()
{
    // Echo is switched off, and the prompt printed, only on a terminal whose settings could be
    // read. With input redirected from a file, the line is read as it comes.
    const bool terminal = isatty(STDIN_FILENO);
    termios avant{};
    if (terminal && tcgetattr(STDIN_FILENO, &avant) == 0) {
        std::fputs("Mot de passe : ", stderr);
        termios sansEcho = avant;
        sansEcho.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        // TCSAFLUSH drops input typed before the change, so text typed ahead is not taken into the
        // password.
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &sansEcho);
    }
    std::string ligne;
    const bool lu = static_cast<bool>(std::getline(std::cin, ligne));
    if (terminal) {
        // The terminal is restored whatever getline returned. The newline printed here stands for
        // the Enter key the unechoed input did not show.
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &avant);
        std::fputc('\n', stderr);
    }
    // getline fails at end of input. Text read before the end without a final newline still
    // counts, because the line is not empty.
    if (!lu && ligne.empty())
        return std::nullopt;
    // Drops a trailing carriage return, as left by a file with Windows line ends, so it does not
    // become part of the password.
    if (!ligne.empty() && ligne.back() == '\r')
        ligne.pop_back();
    return QString::fromUtf8(ligne.data(), static_cast<qsizetype>(ligne.size()));
}

// Formats one found collection for the listing, with any user info removed from the URL. A
// calendar without events gets a remark, since it cannot take appointments.
QString ligneCollection(const synchro::Collection& c)
{
    QString remarque;
    if (c.agenda && !c.evenements)
        remarque = QStringLiteral(" (sans rendez-vous : tâches ou notes seulement)");
    return QStringLiteral("  - %1 : %2%3").arg(c.nom, c.url.toDisplayString(QUrl::RemoveUserInfo), remarque);
}

// Expects at least the URL and the user in valeurs; a third value names the calendar to keep.
int enregistrerCompte(const QStringList& valeurs)
{
    const QUrl adresse(valeurs[0], QUrl::StrictMode);
    const QString utilisateur = valeurs[1];
    const QString agendaVoulu = valeurs.size() > 2 ? valeurs[2] : QString();
    // Refused before the password is even read.
    if (const QString raison = synchro::raisonAdresseRefusee(adresse); !raison.isEmpty()) {
        dire(stderr, raison);
        return 2;
    }
    // An empty line counts as no password. Exit code 2 marks a usage error, like the refused
    // address; 1 below marks a failure of the server or of the save.
    const std::optional<QString> motDePasse = lireMotDePasse();
    if (!motDePasse || motDePasse->isEmpty()) {
        dire(stderr, QStringLiteral("Aucun mot de passe lu : donnez-le sur une ligne de l'entrée standard "
                                    "(par exemple « corvane --synchro-compte %1 %2 < fichier »).")
                         .arg(valeurs[0], utilisateur));
        return 2;
    }

    synchro::Compte compte;
    compte.adresse = adresse;
    compte.utilisateur = utilisateur;
    compte.motDePasse = *motDePasse;
    // Certificates approved for the previously saved account are carried over only when the new
    // address has the same host. A fingerprint trusted for one server is never offered to another.
    const std::optional<synchro::CompteEnregistre> ancien = synchro::lireCompte();
    if (ancien && ancien->adresse.host() == adresse.host())
        compte.certificatsApprouves = ancien->certificatsApprouves;
    synchro::ClientBloquant client(compte);
    // A failed discovery stops before the listing: only the error is printed, and nothing is
    // saved.
    const synchro::Resultat<synchro::Decouverte> trouve = client.decouvrir();
    if (!trouve.reussi()) {
        dire(stderr, trouve.erreur.message);
        dire(stderr, QStringLiteral("Rien n'a été enregistré."));
        return 1;
    }
    const synchro::Decouverte& d = trouve.valeur;

    // Without a calendar name, the first calendar that takes events wins; with a name, the first
    // whose name matches exactly. Example: with agendas 'Tâches' (tasks only) and 'Perso', and no
    // name given, 'Perso' is selected.
    const synchro::Collection* agenda = nullptr;
    for (const synchro::Collection& c : d.agendas) {
        const bool choisi = agendaVoulu.isEmpty() ? c.evenements : c.nom == agendaVoulu;
        if (choisi && !agenda)
            agenda = &c;
    }
    // A case-insensitive match is tried only when no exact match was found, so an exact name is
    // always preferred over one with other capitals.
    if (!agendaVoulu.isEmpty() && !agenda)
        for (const synchro::Collection& c : d.agendas)  // a name typed with other capitals
            if (!agenda && c.nom.compare(agendaVoulu, Qt::CaseInsensitive) == 0)
                agenda = &c;
    // The address book is not chosen by the user: the first one discovered is taken, or none.
    const synchro::Collection* carnet = d.carnets.isEmpty() ? nullptr : &d.carnets.first();

    // The full listing is printed before any refusal below, so a mistyped calendar name can be
    // corrected from the names shown.
    dire(stdout, QStringLiteral("Compte %1 sur %2").arg(utilisateur, adresse.toDisplayString(QUrl::RemoveUserInfo)));
    dire(stdout, d.agendas.isEmpty() ? QStringLiteral("Agendas trouvés : aucun")
                                     : QStringLiteral("Agendas trouvés (%1) :").arg(d.agendas.size()));
    for (const synchro::Collection& c : d.agendas)
        dire(stdout, ligneCollection(c));
    dire(stdout, d.carnets.isEmpty() ? QStringLiteral("Carnets d'adresses trouvés : aucun")
                                     : QStringLiteral("Carnets d'adresses trouvés (%1) :").arg(d.carnets.size()));
    for (const synchro::Collection& c : d.carnets)
        dire(stdout, ligneCollection(c));

    if (!agendaVoulu.isEmpty() && !agenda) {
        dire(stderr, QStringLiteral("Aucun agenda ne s'appelle « %1 » sur ce compte. Rien n'a été enregistré.")
                         .arg(agendaVoulu));
        return 1;
    }
    // A calendar named explicitly may hold tasks only; it is refused rather than saved.
    if (agenda && !agenda->evenements) {
        dire(stderr, QStringLiteral("L'agenda « %1 » ne prend pas de rendez-vous. Rien n'a été enregistré.")
                         .arg(agenda->nom));
        return 1;
    }
    // Both can be missing only when no name was given, since a missing named calendar has already
    // returned.
    if (!agenda && !carnet) {
        dire(stderr, QStringLiteral("Ce compte n'a ni agenda de rendez-vous ni carnet d'adresses. Rien n'a été "
                                    "enregistré."));
        return 1;
    }

    synchro::CompteEnregistre enregistre;
    enregistre.adresse = adresse;
    enregistre.utilisateur = utilisateur;
    // The certificates carried over from the old account of the same host are saved with the new
    // record.
    enregistre.certificatsApprouves = compte.certificatsApprouves;
    if (agenda) {
        enregistre.agenda = agenda->url;
        enregistre.nomAgenda = agenda->nom;
    }
    if (carnet) {
        enregistre.carnet = carnet->url;
        enregistre.nomCarnet = carnet->nom;
    }
    QString erreur;
    // The password is passed apart from the saved record; the confirmation below says it is kept
    // in the desktop keyring.
    if (!fctEnregistrerCompteSynchro(enregistre, *motDePasse, erreur)) {
        dire(stderr, erreur);
        return 1;
    }
    dire(stdout, agenda ? QStringLiteral("Agenda synchronisé : %1").arg(agenda->nom)
                        : QStringLiteral("Agenda synchronisé : aucun (ce compte n'a pas d'agenda de rendez-vous)"));
    dire(stdout, carnet ? QStringLiteral("Carnet d'adresses synchronisé : %1").arg(carnet->nom)
                        : QStringLiteral("Carnet d'adresses synchronisé : aucun (ce compte n'en a pas)"));
    dire(stdout, QStringLiteral("Compte enregistré ; le mot de passe est gardé dans le trousseau du bureau."));
    return 0;
}

// One run with no window. While Corvane runs, it owns the tables: the run is
// handed to it, as an import is.
int synchroniser(const platform::OptionsLancement& o)
{
    // Without a saved account, the run is refused as a usage error before the lock is even tried.
    if (!synchro::lireCompte()) {
        dire(stderr, QStringLiteral("Aucun compte de synchronisation n'est réglé : donnez-le d'abord avec "
                                    "« corvane --synchro-compte URL UTILISATEUR [AGENDA] »."));
        return 2;
    }
    // When another instance holds the lock, the request is passed to it over the instance channel.
    // This process then exits 0 if the request was delivered and 2 if it was not.
    if (!platform::verrouInstance().prendre()) {
        if (platform::CanalInstance::transmettre({QStringLiteral("--synchroniser")})) {
            dire(stdout, QStringLiteral("Corvane est déjà lancé : il synchronise et affiche le résultat."));
            return 0;
        }
        dire(stderr, QStringLiteral("Corvane est déjà lancé mais ne répond pas : synchronisez depuis son menu, ou "
                                    "quittez-le puis recommencez."));
        return 2;
    }
    // No window can be shown here, so every message box raised below is printed to stderr and
    // answered OK.
    platform::services().messageBox = [](const platform::DemandeMessage& d) {
        dire(stderr, d.texte);
        return platform::Reponse::OK;
    };
    // The diary opened is the one given with the option, else the one in the settings. State
    // reset, today's date and base preparation come in this order before the transfer.
    subChoisirBase(!o.base.isEmpty() ? o.base : fctBaseParametres());
    resetProgramState();
    strAujourdhui = platform::maintenant().date().toString(QStringLiteral("dd/MM/yyyy"));
    subPreparerBase();
    subTransfert(false);
    synchro::Synchroniseur synchroniseur;
    synchro::BilanSynchro bilan;
    // The engine reports its end only through termine. The local loop keeps events flowing until
    // then, and the lambda copies the result out before quitting the loop.
    QEventLoop boucle;
    QObject::connect(&synchroniseur, &synchro::Synchroniseur::termine, &boucle,
                     [&](const synchro::BilanSynchro& b) {
                         bilan = b;
                         boucle.quit();
                     });
    // Conflicts are handled in the Copies mode, not the asking mode the window uses, because no
    // question can be answered here.
    if (!synchroniseur.lancer(synchro::ModeConflits::Copies))
        return 2;
    boucle.exec();
    platform::verrouInstance().liberer();
    // Exits 0 on success and 1 on failure, with the run's message on stdout or stderr to match.
    dire(bilan.reussi ? stdout : stderr, bilan.message);
    return bilan.reussi ? 0 : 1;
}

} // namespace

// --synchroniser takes precedence when both options are given.
std::optional<int> fctLigneCommandeSynchro(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const platform::OptionsLancement o = platform::analyserArguments(arguments);
    if (o.synchroCompte.isEmpty() && !o.synchroniser)
        return std::nullopt;
    // The names are set before anything reads settings or the account, because QSettings locates
    // its store by them.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Corvane"));
    QCoreApplication::setOrganizationName(QStringLiteral("Corvane"));
    if (o.synchroniser)
        return synchroniser(o);
    return enregistrerCompte(o.synchroCompte);
}
