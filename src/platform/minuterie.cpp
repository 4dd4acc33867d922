/*
 * Wraps a QTimer, keeping the enabled flag and interval whatever the process-wide real-clock
 * switch says; the countdown runs only while both flag and switch are on.
 */
#include "platform/minuterie.h"

namespace platform {

namespace {
bool horlogeReelle = true;
}

// Touches no existing timer; only later setEnabled and setInterval calls see it.
void Minuterie::setHorlogeReelle(bool reelle)
{
    horlogeReelle = reelle;
}

bool Minuterie::horlogeReelleActive()
{
    return horlogeReelle;
}

Minuterie::Minuterie(int intervalleMs, bool actif, QObject* parent) : QObject(parent)
{
    timer_.setInterval(intervalleMs);
    connect(&timer_, &QTimer::timeout, this, &Minuterie::tick);
    setEnabled(actif);
}

void Minuterie::setEnabled(bool actif)
{
    actif_ = actif;
    if (actif && horlogeReelle)
        timer_.start();  // enabling again restarts the count, as a timer control does
    else
        timer_.stop();
}

void Minuterie::setInterval(int ms)
{
    timer_.setInterval(ms);
    if (actif_ && horlogeReelle)
        timer_.start();
}

} // namespace platform
