/*
 * Keeps one process-wide Services table, built from defaults on first use, and forwards each free
 * function to the matching entry; the resource paths are derived from the program folder it
 * reports, so a replaced dossierProgramme moves them too.
 */
#include "platform/services.h"

#include "platform/son.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdlib>

namespace platform {

namespace {

Services defauts()
{
    Services s;
    s.messageBox = [](const DemandeMessage& d) {
        // With no dialog installed, a yes/no question gets Non, a repetition question Annuler,
        // anything else OK.
        return d.boutons == Boutons::OuiNon       ? Reponse::Non
               : d.boutons == Boutons::Repetition ? Reponse::Annuler
                                                  : Reponse::OK;
    };
    s.finImmediate = [] { std::_Exit(EXIT_FAILURE); };  // only fatal ends come here
    s.maintenant = [] { return QDateTime::currentDateTime(); };
    s.dossierProgramme = [] { return QCoreApplication::applicationDirPath(); };
    s.nomExecutable = [] { return QFileInfo(QCoreApplication::applicationFilePath()).fileName(); };
    s.iconeTache = [](const QString&, bool) {};
    s.decrocher = [] {};
    s.nombrePeripheriquesSon = compterPeripheriquesAlsa;
    s.jouerSon = jouerWavAlsa;
    return s;
}

} // namespace

Services& services()
{
    static Services s = defauts();
    return s;
}

void resetServices()
{
    // Replaces the whole table, so every function installed since, real or double, is dropped at
    // once.
    services() = defauts();
}

Reponse messageBox(const QString& texte, Boutons boutons, Icone icone, const QString& titre)
{
    return services().messageBox(DemandeMessage{texte, boutons, icone, titre});
}

void finImmediate()
{
    services().finImmediate();
    std::_Exit(EXIT_FAILURE);  // a double that returns still ends nothing it should not
}

QDateTime maintenant()
{
    return services().maintenant();
}

QString dossierProgramme()
{
    return services().dossierProgramme();
}

bool estInstalle()
{
    const QString dossier = dossierProgramme();
    // Sounds beside the program win: with debut.wav next to it the program counts as not
    // installed, even if ../share/corvane also has one.
    return !QFileInfo::exists(dossier + QStringLiteral("/debut.wav"))
           && QFileInfo::exists(dossier + QStringLiteral("/../share/corvane/debut.wav"));
}

QString dossierRessources()
{
    // cleanPath folds the "..", so a program in /usr/bin gives /usr/share/corvane.
    return estInstalle() ? QDir::cleanPath(dossierProgramme() + QStringLiteral("/../share/corvane"))
                         : dossierProgramme();
}

QString cheminFichier(const QString& nom)
{
    return dossierRessources() + QLatin1Char('/') + nom;
}

QString cheminExecutable()
{
    return dossierProgramme() + QLatin1Char('/') + services().nomExecutable();
}

} // namespace platform
