#include "platform/instance.h"

#include "platform/services.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// A real folder (not a link to one) of this user that nobody else can write:
// no one else can plant a lock in it, nor take ours away.
bool dossierPrive(const QString& dossier)
{
    struct stat s = {};
    if (::lstat(QFile::encodeName(dossier).constData(), &s) != 0)
        return false;
    return S_ISDIR(s.st_mode) && s.st_uid == ::getuid() && (s.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

[[noreturn]] void refuser(const QString& raison)
{
    messageBox(QStringLiteral("Corvane ne peut pas vérifier qu'il n'est pas déjà ouvert :\n%1\n\n"
                              "Corvane va se fermer.").arg(raison),
               Boutons::OK, Icone::Critique, QStringLiteral("Attention !"));
    finImmediate();
}

} // namespace

QString VerrouInstance::dossier()
{
    const QString xdg = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (xdg.startsWith(QLatin1Char('/')) && dossierPrive(xdg))
        return xdg;
    const QString prive = QDir::tempPath() + QStringLiteral("/corvane-") + QString::number(::getuid());
    ::mkdir(QFile::encodeName(prive).constData(), 0700);  // kept when it exists; checked when taken
    return prive;
}

QString VerrouInstance::chemin()
{
    return dossier() + QStringLiteral("/corvane.lock");
}

bool VerrouInstance::prendre()
{
    if (verrou_ && verrou_->isLocked())
        return true;
    const QString d = dossier();
    if (!dossierPrive(d))
        refuser(QStringLiteral("le dossier de son verrou\n%1\nn'appartient pas à l'utilisateur, "
                               "ou d'autres utilisateurs peuvent y écrire.").arg(d));
    const QString fichier = d + QStringLiteral("/corvane.lock");
    struct stat s = {};
    if (::lstat(QFile::encodeName(fichier).constData(), &s) == 0 && !S_ISREG(s.st_mode))
        refuser(QStringLiteral("son verrou\n%1\nn'est pas un fichier.").arg(fichier));
    verrou_ = std::make_unique<QLockFile>(fichier);
    verrou_->setStaleLockTime(0);  // only a dead owner's lock is stale
    if (verrou_->tryLock(0))
        return true;
    if (verrou_->error() == QLockFile::LockFailedError)
        return false;  // our own instance runs
    refuser(QStringLiteral("son verrou\n%1\nne peut pas être créé (%2).")
                .arg(fichier,
                     verrou_->error() == QLockFile::PermissionError ? QStringLiteral("accès refusé")
                                                                    : QStringLiteral("erreur inconnue")));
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
