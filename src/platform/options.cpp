/*
 * Reads the command line in one pass into an OptionsLancement: each recognised option sets its
 * field, the first missing value or unknown double-dash option stops the reading with a French
 * message in erreur, and Qt's options and every other argument go on, in order, into reste. The
 * help text is built from one table of lines aligned on its widest option, and optionsLancement
 * holds the single instance for the run.
 */
#include "platform/options.h"

#include "platform/fichier_ordinaire.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace platform {

namespace {

// An option's value, given as "--option VALEUR" or "--option=VALEUR".
// Returns false when the value is missing.
bool valeur(const QStringList& arguments, int& i, const QString& nom, QString& resultat)
{
    const QString& a = arguments[i];
    // The joined form: "--base=" with nothing after it counts as a missing value, not as an empty
    // name.
    if (a.startsWith(nom + QLatin1Char('='))) {
        resultat = a.mid(nom.size() + 1);
        return !resultat.isEmpty();
    }
    // The separate form takes the next argument whatever it starts with, and advances i past it so
    // the caller's loop does not read it again.
    if (i + 1 >= arguments.size() || arguments[i + 1].isEmpty())
        return false;
    resultat = arguments[++i];
    return true;
}

bool estOption(const QString& a, const QString& nom)
{
    // Exact name or name followed by '=', so "--basex" is not taken for "--base".
    return a == nom || a.startsWith(nom + QLatin1Char('='));
}

// Qt's own options, which it also takes with two dashes; Qt removes them
// before the start reads the line.
bool estOptionQt(const QString& a, bool& avecValeur)
{
    static const QStringList avec = {"platform", "platformpluginpath", "platformtheme", "plugin",
                                     "qwindowgeometry", "qwindowicon", "qwindowtitle", "style",
                                     "stylesheet", "display", "geometry", "title", "session"};
    static const QStringList sans = {"reverse", "widgetcount", "nograb", "dograb", "sync"};
    // Drops the two leading characters; a name with '=' counts as Qt's only for options that take
    // a value, and then its value is already inside it, so avecValeur stays false:
    // "--style=fusion" is one argument, "--style fusion" two.
    const QString nom = a.mid(2);
    avecValeur = avec.contains(nom);
    return avecValeur || sans.contains(nom) || avec.contains(nom.section(QLatin1Char('='), 0, 0));
}

QString absolu(const QString& chemin)
{
    // "~" and "~/..." become the home folder; "~name" is left as written. A relative path is taken
    // from the current folder, and cleanPath folds "." and "..", so "~/a/../b.mdb" gives the home
    // folder followed by "/b.mdb".
    QString c = chemin;
    if (c == QLatin1String("~") || c.startsWith(QLatin1String("~/")))
        c = QDir::homePath() + c.mid(1);
    return QDir::cleanPath(QFileInfo(c).absoluteFilePath());
}

} // namespace

OptionsLancement analyserArguments(const QStringList& arguments)
{
    OptionsLancement o;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            o.aide = true;
        } else if (a == QLatin1String("--version")) {
            o.version = true;
        } else if (estOption(a, QStringLiteral("--base"))) {
            QString chemin;
            if (!valeur(arguments, i, QStringLiteral("--base"), chemin)) {
                o.erreur = QStringLiteral("L'option --base demande un nom de fichier.");
                return o;
            }
            o.base = absolu(chemin);
            // Said now, before anything opens it (a pipe would block the start).
            if (const QString raison = raisonPasUnFichierOrdinaire(o.base); !raison.isEmpty()) {
                o.erreur = QStringLiteral("--base : %1").arg(raison);
                return o;
            }
        } else if (a == QLatin1String("--synchro-compte")) {
            // URL and user, then the calendar's name when one follows that is not an option.
            if (i + 2 >= arguments.size() || arguments[i + 1].isEmpty() || arguments[i + 2].isEmpty()) {
                o.erreur = QStringLiteral("--synchro-compte attend une adresse et un nom d'utilisateur.");
                return o;
            }
            o.synchroCompte = {arguments[i + 1], arguments[i + 2]};
            i += 2;
            if (i + 1 < arguments.size() && !arguments[i + 1].startsWith(QLatin1Char('-')))
                o.synchroCompte << arguments[++i];
        } else if (a == QLatin1String("--synchroniser")) {
            o.synchroniser = true;
        } else if (a == QLatin1String("--vcard3")) {
            o.vcard3 = true;
        } else if (QString* cible = estOption(a, QStringLiteral("--exporter-agenda"))     ? &o.exporterAgenda
                                    : estOption(a, QStringLiteral("--exporter-contacts")) ? &o.exporterContacts
                                    : estOption(a, QStringLiteral("--importer"))          ? &o.importer
                                                                                          : nullptr) {
            // The option's name without "=value", so valeur recognises the joined form and the
            // message names the option as typed.
            const QString nom = a.section(QLatin1Char('='), 0, 0);
            QString chemin;
            if (!valeur(arguments, i, nom, chemin)) {
                o.erreur = QStringLiteral("%1 attend un nom de fichier.").arg(nom);
                return o;
            }
            // Absolute, so that a running instance handed the line finds the same file.
            *cible = absolu(chemin);
        } else if (estOption(a, QStringLiteral("--rechercher"))) {
            // A text of spaces only is refused, but an accepted one is kept untrimmed.
            if (!valeur(arguments, i, QStringLiteral("--rechercher"), o.rechercher)
                || o.rechercher.trimmed().isEmpty()) {
                o.erreur = QStringLiteral("--rechercher attend un texte à chercher.");
                return o;
            }
            o.rechercheDemandee = true;
        } else if (bool avecValeur = false; estOptionQt(a, avecValeur)) {
            o.reste << a;
            // A Qt option that takes a value carries the next argument with it into reste; at the
            // end of the line it goes alone.
            if (avecValeur && i + 1 < arguments.size())
                o.reste << arguments[++i];
        } else if (a.startsWith(QLatin1String("--"))) {
            o.erreur = QStringLiteral("Option inconnue : %1").arg(a);
            return o;
        } else {
            o.reste << a;  // "-debut" and anything else the start reads as it is
        }
    }
    return o;
}

const std::vector<LigneAide>& lignesAide()
{
    // Printed in this order; each entry's option text also sets the column width in texteAide.
    static const std::vector<LigneAide> lignes = {
        {QStringLiteral("--base FICHIER"),
         QStringLiteral("Utilise ce fichier comme base de données (créé vide s'il n'existe pas).")},
        {QStringLiteral("-debut"),
         QStringLiteral("Démarre caché dans la zone de notification (démarrage à l'ouverture de session).")},
        {QStringLiteral("--exporter-agenda FICHIER.ics"),
         QStringLiteral("Écrit tous les rendez-vous au format iCalendar, puis quitte.")},
        {QStringLiteral("--exporter-contacts FICHIER.vcf"),
         QStringLiteral("Écrit tous les contacts au format vCard 4.0, puis quitte.")},
        {QStringLiteral("--vcard3"), QStringLiteral("Avec --exporter-contacts : vCard 3.0, pour les anciens téléphones.")},
        {QStringLiteral("--importer FICHIER"),
         QStringLiteral("Importe un fichier iCalendar (.ics) ou vCard (.vcf) ; remis à Corvane s'il est déjà lancé.")},
        {QStringLiteral("--rechercher TEXTE"),
         QStringLiteral("Affiche les contacts et rendez-vous où se trouve ce texte (accents et majuscules"
                        " ignorés), puis quitte.")},
        {QStringLiteral("--synchro-compte URL UTILISATEUR [AGENDA]"),
         QStringLiteral("Enregistre le compte CalDAV/CardDAV (mot de passe lu sur l'entrée standard, gardé dans "
                        "le trousseau du bureau).")},
        {QStringLiteral("--synchroniser"),
         QStringLiteral("Synchronise une fois avec le compte enregistré et affiche le bilan ; remis à Corvane s'il "
                        "est déjà lancé.")},
        {QStringLiteral("-h, --help"), QStringLiteral("Affiche cette aide et quitte.")},
        {QStringLiteral("--version"), QStringLiteral("Affiche la version et quitte.")},
    };
    return lignes;
}

QString texteAide()
{
    // Every option is padded to the widest one, so all explanations start in the same column.
    qsizetype largeur = 0;
    for (const LigneAide& l : lignesAide())
        largeur = std::max(largeur, l.option.size());
    QString texte = QStringLiteral(
        "Utilisation : corvane [OPTION]...\n"
        "Agenda et carnet d'adresses. Lancé une seconde fois, Corvane ramène sa fenêtre au premier plan.\n\n"
        "Options :\n");
    for (const LigneAide& l : lignesAide())
        texte += QStringLiteral("  %1  %2\n").arg(l.option.leftJustified(largeur), l.explication);
    texte += QStringLiteral(
        "\nSans --base, la base de données est bdd.mdb à côté du programme quand ses fichiers\n"
        "l'accompagnent (dossier de compilation, copie portable), sinon\n"
        "$XDG_DATA_HOME/Corvane/bdd.mdb (par défaut ~/.local/share/Corvane/bdd.mdb).\n"
        "La clé Base de la section [Settings_Corvane] du fichier ~/.config/Corvane/Corvane.conf\n"
        "fait de même que --base.\n");
    return texte;
}

QString texteVersion()
{
    // CORVANE_VERSION must expand to a string literal, since QStringLiteral accepts nothing else.
    return QStringLiteral("Corvane %1\n").arg(QStringLiteral(CORVANE_VERSION));
}

OptionsLancement& optionsLancement()
{
    // Made empty on first call; analyserArguments only returns its result and never writes here.
    static OptionsLancement o;
    return o;
}

} // namespace platform
