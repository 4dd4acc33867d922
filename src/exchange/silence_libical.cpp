/*
 * Sends standard error to /dev/null while any SilenceLibical lives: instances are counted under a
 * mutex, the first one redirects and the last one restores.
 */
#include "exchange/silence_libical.h"

#include <cstdio>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>

namespace {

std::mutex verrou;
int actifs = 0;
int sauvegarde = -1;

} // namespace

SilenceLibical::SilenceLibical()
{
    const std::lock_guard garde(verrou);
    if (actifs++ > 0)
        return;
    std::fflush(stderr);
    const int nulle = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (nulle < 0)
        return;
    // The saved copy goes to descriptor 3 or above. If /dev/null cannot be opened, nothing is
    // redirected, but the count still rises, so the destructors stay balanced.
    sauvegarde = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    if (sauvegarde >= 0)
        ::dup2(nulle, STDERR_FILENO);
    ::close(nulle);
}

SilenceLibical::~SilenceLibical()
{
    const std::lock_guard garde(verrou);
    if (--actifs > 0)
        return;
    std::fflush(stderr);
    if (sauvegarde >= 0) {
        ::dup2(sauvegarde, STDERR_FILENO);
        ::close(sauvegarde);
        sauvegarde = -1;
    }
}
