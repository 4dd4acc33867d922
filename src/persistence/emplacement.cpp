/*
 * Resolves where the diary's file is and creates an empty one there when that place allows it. The
 * path comes from the stored choice if there is one. Otherwise it depends on whether the program
 * is installed. subChoisirBase must run before fctCheminBase and fctBaseCreeeSiAbsente read the
 * stored choice.
 */
#include "persistence/emplacement.h"

#include "persistence/schema.h"
#include "persistence/transfert.h"
#include "platform/database.h"
#include "platform/fichier_ordinaire.h"
#include "platform/services.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

QString& baseChoisie()
{
    static QString chemin;
    return chemin;
}

QString dossierDonneesUtilisateur()
{
    QString dossier = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // Without a writable data location, the usual default under the home folder stands in.
    if (dossier.isEmpty())
        dossier = QDir::homePath() + QStringLiteral("/.local/share");
    return dossier + QStringLiteral("/Corvane");
}

} // namespace

QString fctCheminBase()
{
    if (!baseChoisie().isEmpty())
        return baseChoisie();
    if (platform::estInstalle())
        return dossierDonneesUtilisateur() + QStringLiteral("/bdd.mdb");
    return QDir::cleanPath(platform::dossierProgramme() + QStringLiteral("/bdd.mdb"));
}

void subChoisirBase(const QString& chemin)
{
    // Stored absolute and cleaned, so a relative --base path keeps naming the same file even if
    // the working folder changes later.
    baseChoisie() = chemin.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(chemin).absoluteFilePath());
}

bool fctBaseCreeeSiAbsente()
{
    return !baseChoisie().isEmpty() || platform::estInstalle();
}

QString fctCreerBaseSiAbsente()
{
    const QString chemin = fctCheminBase();
    // The Base setting may name a device or a pipe too, which the load would
    // read without end; a folder the load itself says it cannot open.
    if (const QString raison = platform::raisonPasUnFichierOrdinaire(chemin);
        !raison.isEmpty() && !QFileInfo(chemin).isDir())
        return raison;
    // A portable copy never creates the file, and an existing file is left for the load to read.
    if (!fctBaseCreeeSiAbsente() || QFileInfo::exists(chemin))
        return {};
    if (!QDir().mkpath(QFileInfo(chemin).absolutePath()))
        return QStringLiteral("Le dossier %1 ne peut pas être créé.").arg(QFileInfo(chemin).absolutePath());
    try {
        creerBaseVide(chemin);
    } catch (const platform::ErreurBase& e) {
        QFile::remove(chemin);  // it did not exist: leave no half-made file
        return fctRaisonErreur(e.code(), e.message());
    }
    return {};
}
