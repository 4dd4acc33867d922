#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// The program's own command-line options (--base, --help, --version, the
// exchanges --exporter-agenda, --exporter-contacts, --vcard3, --importer,
// --rechercher, the synchronisation account --synchro-compte and one run
// --synchroniser).
// Everything that is not one of them is left, in order, for the start-up
// sequence, which reads "-debut" from it.

namespace platform {

struct OptionsLancement {
    bool aide = false;
    bool version = false;
    QString base;            // --base FICHIER, made absolute; empty when not given
    QString exporterAgenda;  // --exporter-agenda FICHIER.ics, made absolute
    QString exporterContacts;  // --exporter-contacts FICHIER.vcf, made absolute
    bool vcard3 = false;     // --vcard3: contacts written as vCard 3.0
    QString importer;        // --importer FICHIER, made absolute
    QString rechercher;      // --rechercher TEXTE: the text to find
    bool rechercheDemandee = false;
    QStringList synchroCompte;  // --synchro-compte URL UTILISATEUR [AGENDA]: two or three values
    bool synchroniser = false;  // --synchroniser: one two-way run, no window
    QStringList reste;       // the arguments that are not options of ours
    QString erreur;          // a French message when the line is not understood
};

// Reads the arguments that follow the program's name.
OptionsLancement analyserArguments(const QStringList& arguments);

// One line of the --help text. Options of other commands are added to the
// table in options.cpp so that --help lists them all.
struct LigneAide {
    QString option;       // "--base FICHIER"
    QString explication;  // one sentence, in French
};
const std::vector<LigneAide>& lignesAide();
QString texteAide();
QString texteVersion();

// The options of this run, as read at start.
OptionsLancement& optionsLancement();

} // namespace platform
