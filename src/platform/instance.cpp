#include "platform/instance.h"

#include <QDir>
#include <QStandardPaths>

namespace platform {

QString VerrouInstance::chemin()
{
    QString dossier = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (dossier.isEmpty() || !QDir(dossier).exists())
        dossier = QDir::tempPath();
    return dossier + QStringLiteral("/corvane.lock");
}

bool VerrouInstance::prendre()
{
    if (verrou_ && verrou_->isLocked())
        return true;
    verrou_ = std::make_unique<QLockFile>(chemin());
    verrou_->setStaleLockTime(0);  // only a dead owner's lock is stale
    return verrou_->tryLock(0);
}

void VerrouInstance::liberer()
{
    if (verrou_)
        verrou_->unlock();
}

VerrouInstance& verrouInstance()
{
    static VerrouInstance v;
    return v;
}

} // namespace platform
