#include "app/fin_session.h"

#include "exchange/commandes_echange.h"
#include "persistence/reprise.h"
#include "ui/etat_fenetre.h"
#include "ui/frm_principal.h"

#include <QApplication>
#include <QSessionManager>
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int tube[2] = {-1, -1};

// A signal handler may do almost nothing: it wakes the event loop, which
// then quits in the ordinary way.
void surSignal(int)
{
    const char octet = 1;
    [[maybe_unused]] const auto n = ::write(tube[1], &octet, 1);
}

} // namespace

void subQuitterSansQuestion()
{
    // An import being read is dropped: the changes already made are what the save keeps.
    annulerImportEnCours();
    if (!frmPrincipal)
        return;
    if (quitterApplication) {
        // Already quitting, so we are inside one of the end's dialogs (a
        // save question, the recovery file's message): nobody may be there
        // to answer it, and the session will not wait.
        subFinSansAttendre();
        return;
    }
    quitterSansQuestion = true;
    quitterApplication = true;
    frmPrincipal->demanderFermeture();
}

void installerFinSession()
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, tube) != 0)
        return;
    auto* veilleur = new QSocketNotifier(tube[0], QSocketNotifier::Read, qApp);
    QObject::connect(veilleur, &QSocketNotifier::activated, qApp, [] {
        char octets[16];
        [[maybe_unused]] const auto n = ::read(tube[0], octets, sizeof octets);
        subQuitterSansQuestion();
    });
    struct sigaction action = {};
    action.sa_handler = surSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int s : {SIGTERM, SIGINT, SIGHUP})
        sigaction(s, &action, nullptr);
    // Past a file-size limit a write must fail (the save is then refused as
    // on a full disk), not end the process.
    std::signal(SIGXFSZ, SIG_IGN);
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, qApp,
                     [](QSessionManager&) { subQuitterSansQuestion(); }, Qt::DirectConnection);
}
