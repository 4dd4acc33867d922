#pragma once

#include <QString>

#include <chrono>
#include <functional>

class FrmMenu;

// The exchange commands of the menus.

// The file dialog, replaceable so tests never wait on one: returns the chosen
// path, or an empty text when the user cancelled.
struct DemandeFichier {
    bool enregistrer = false;  // a save dialog, else an open dialog
    QString titre;
    QString filtres;  // Qt's "Nom (*.ext);;Autre (*.x)"
};
std::function<QString(const DemandeFichier&)>& dialogueFichier();

// Asks for a file and exports into it: the agenda, the contacts, or (from the
// tray) whichever the chosen name's ending says.
enum class Quoi { Agenda, Contacts, Choisir };
void subExporter(Quoi quoi);
// Imports the file and shows the summary; the views redraw through the change
// signal. The file is read on a worker thread; past delaiBarreImport() a
// progress bar with "Annuler" shows. The end of the session cancels it.
void subImporter(const QString& chemin);
std::chrono::milliseconds& delaiBarreImport();
// Stops the import under way, if any, adding nothing (a stop signal).
void annulerImportEnCours();
// Asks for the file, then imports it.
void subImporterDialogue();

// Adds "Exporter…" and "Importer…" to the tray menu and the agenda and contact menus.
void installerMenusEchange(FrmMenu& menus);
