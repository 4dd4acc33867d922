#pragma once

#include <QDateTime>
#include <QString>
#include <functional>

// The seams between the program and the system it runs on. Each facility is
// one replaceable function: the GUI installs the real ones at start, tests
// install doubles. Nothing here needs widgets.

namespace platform {

// Repetition: "Seulement celui-ci", "Celui-ci et les suivants", "Toute la
// série", "Annuler", for one occurrence of a repeating appointment.
enum class Boutons { OK, OuiNon, Repetition };
enum class Icone { Aucune, Critique, Information };
enum class Reponse { OK, Oui, Non, Seulement, Suivants, Serie, Annuler };

struct DemandeMessage {
    QString texte;
    Boutons boutons = Boutons::OK;
    Icone icone = Icone::Aucune;
    QString titre;  // "Corvane" when the box has no title of its own
};

struct Services {
    std::function<Reponse(const DemandeMessage&)> messageBox;
    std::function<void()> finImmediate;            // a fatal end: must not return in the real program
    std::function<QDateTime()> maintenant;
    std::function<QString()> dossierProgramme;
    std::function<QString()> nomExecutable;        // the program file's own name, as run
    // Tray icon and tray hook removal, needed by the emergency end paths.
    std::function<void(const QString&, bool)> iconeTache;
    std::function<void()> decrocher;
    // Sound output: how many devices there are, and playing a WAV file
    // without waiting for it to end.
    std::function<int()> nombrePeripheriquesSon;
    std::function<void(const QString&)> jouerSon;
};

Services& services();
// Puts back the defaults: no dialog (answers OK / Non), the real clock and
// folder, process end through std::_Exit with a failure status, no tray.
void resetServices();

inline const QString TITRE_APPLICATION = QStringLiteral("Corvane");

Reponse messageBox(const QString& texte, Boutons boutons = Boutons::OK,
                   Icone icone = Icone::Aucune, const QString& titre = TITRE_APPLICATION);
[[noreturn]] void finImmediate();
QDateTime maintenant();
QString dossierProgramme();
// True when the program runs from an installed layout: no sounds beside it,
// and its files under ../share/corvane (whatever the prefix).
bool estInstalle();
// Where the program's files (sounds, icon, web page) are: beside the
// program, or ../share/corvane when installed.
QString dossierRessources();
QString cheminFichier(const QString& nom);  // one of the program's files
QString cheminExecutable();                 // the program file itself

} // namespace platform
