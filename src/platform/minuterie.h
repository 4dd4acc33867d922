#pragma once

#include <QObject>
#include <QTimer>

namespace platform {

// A timer with the Enabled/Interval model of the window's timers. Tests fire
// ticks themselves with fire(); with the real clock switched off (as the
// test programs do) enabling a timer never starts a real countdown.
class Minuterie : public QObject {
    Q_OBJECT
public:
    Minuterie(int intervalleMs, bool actif, QObject* parent = nullptr);

    void setEnabled(bool actif);
    bool enabled() const { return actif_; }
    void setInterval(int ms);
    int interval() const { return timer_.interval(); }
    void fire() { emit tick(); }

    static void setHorlogeReelle(bool reelle);
    static bool horlogeReelleActive();

signals:
    void tick();

private:
    QTimer timer_;
    bool actif_ = false;
};

} // namespace platform
