/*
 * Imitates a small registry on Linux. A path is a root prefix from fctRacineRegistre followed by a
 * key. The current user's Run entry maps to an autostart .desktop file, written in one step with
 * TryExec and Exec quoted and escaped, and read back by undoing those escapes. Every other key
 * lives in an INI file through QSettings, under a lowercase "/"-separated key with a matching
 * "@type" value. A write that fails throws ErreurRegistre. A program path that Exec cannot express
 * throws EntreeInexprimable.
 */
#include "settings/registre.h"

#include "platform/configuration.h"
#include "platform/services.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>

namespace {

// Indexed by typeValeur, which subRegEcrire keeps within 0–3.
const char* const TYPES[] = {"REG_SZ", "REG_DWORD", "REG_BINARY", "REG_EXPAND_SZ"};

bool estEntreeRun(const QString& chemin)
{
    // Compares the whole path ignoring case, so "hkcu\…" matches too.
    return chemin.compare(QStringLiteral("HKCU\\") + CLE_RUN_LECTURE, Qt::CaseInsensitive) == 0;
}

// Keys are case-insensitive, as the shell's are; "\" separates them.
QString cleStockage(const QString& chemin)
{
    QString c = chemin.toLower();
    c.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // A trailing separator names a key's default value: "HKCU\A\" becomes "hkcu/a/@defaut".
    if (c.endsWith(QLatin1Char('/')))
        c += QStringLiteral("@defaut");
    return c;
}

QSettings stockage()
{
    return QSettings(dossierConfiguration() + QStringLiteral("/Corvane/registre.conf"), QSettings::IniFormat);
}

// The entry file's own escapes, applied after the Exec quoting.
QString echapperFichier(const QString& texte)
{
    // The backslash is doubled first: "a\b" becomes "a\\b". Spaces are left as they are.
    QString e;
    e.reserve(texte.size());
    for (const QChar c : texte) {
        switch (c.unicode()) {
        case '\\': e += QStringLiteral("\\\\"); break;
        case '\n': e += QStringLiteral("\\n"); break;
        case '\t': e += QStringLiteral("\\t"); break;
        case '\r': e += QStringLiteral("\\r"); break;
        default: e += c;
        }
    }
    return e;
}

QString desechapperFichier(const QString& texte)
{
    QString t;
    t.reserve(texte.size());
    for (qsizetype i = 0; i < texte.size(); ++i) {
        const QChar c = texte[i];
        // A backslash at the very end is kept as it is.
        if (c != QLatin1Char('\\') || i + 1 == texte.size()) {
            t += c;
            continue;
        }
        // "\s" is understood when reading even though writing never produces it. Unknown escapes
        // keep both characters.
        switch (texte[++i].unicode()) {
        case 's': t += QLatin1Char(' '); break;
        case 'n': t += QLatin1Char('\n'); break;
        case 't': t += QLatin1Char('\t'); break;
        case 'r': t += QLatin1Char('\r'); break;
        case '\\': t += QLatin1Char('\\'); break;
        default: t += c; t += texte[i];
        }
    }
    return t;
}

QString cheminLisible(const QString& chemin)
{
    QString c = chemin;
    for (QChar& x : c)
        if (x.unicode() < 0x20 || x.unicode() == 0x7f)
            x = QLatin1Char('?');
    return c;
}

// The first word of an Exec value (file escapes already undone), and where
// the rest begins; an empty word when the quoting is broken.
QString premierMot(const QString& exec, qsizetype& fin)
{
    QString mot;
    if (!exec.startsWith(QLatin1Char('"'))) {
        // Unquoted: "/opt/x -debut" gives "/opt/x" with fin 6.
        fin = exec.indexOf(QLatin1Char(' '));
        if (fin < 0)
            fin = exec.size();
        mot = exec.left(fin);
    } else {
        qsizetype i = 1;
        for (; i < exec.size() && exec[i] != QLatin1Char('"'); ++i) {
            if (exec[i] == QLatin1Char('\\') && i + 1 < exec.size()
                && QStringLiteral("\"`$\\").contains(exec[i + 1]))
                ++i;
            mot += exec[i];
        }
        // No closing quote: an empty word.
        if (i >= exec.size())
            return {};
        fin = i + 1;
    }
    // "%%" is the Exec escape for a literal percent sign.
    return mot.replace(QStringLiteral("%%"), QStringLiteral("%"));
}

void ecrireAutostart(const QString& commande)
{
    const int fin = commande.lastIndexOf(QStringLiteral(" -debut"));
    // Only a trailing " -debut" (7 characters) is split off: "/opt/p -debut" has fin 6, and 6 + 7
    // = 13, its length.
    const bool avecDebut = fin > 0 && fin + 7 == commande.size();
    const QString programme = avecDebut ? commande.left(fin) : commande;
    const QString exec = fctValeurExec(programme) + (avecDebut ? QStringLiteral(" -debut") : QString());
    QDir().mkpath(QFileInfo(cheminAutostart()).absolutePath());
    // QSaveFile writes to a temporary file and renames it on commit, so a failure leaves the old
    // entry as it was.
    QSaveFile f(cheminAutostart());
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text))
        throw ErreurRegistre("autostart folder not writable");
    // Installed, the icon is the theme's; a portable copy names its own file.
    const QString icone = platform::estInstalle() ? QStringLiteral("org.corvane.Corvane")
                                                  : QFileInfo(programme).absolutePath() + QStringLiteral("/corvane.png");
    // TryExec: once the program is removed (the package uninstalled, the
    // folder deleted) the session skips the entry instead of failing at
    // every login.
    const QString texte = QStringLiteral(
        "[Desktop Entry]\nType=Application\nName=Corvane\nComment=Agenda et contacts\n"
        "TryExec=%1\nExec=%2\nIcon=%3\nTerminal=false\nX-GNOME-Autostart-enabled=true\n")
        .arg(echapperFichier(programme), exec, echapperFichier(icone));
    f.write(texte.toUtf8());
    if (!f.commit())
        throw ErreurRegistre("autostart entry not written");
}

// A desktop's own settings switch an entry off without deleting it.
bool eteinte(const QList<QByteArray>& lignes)
{
    bool groupePrincipal = false;
    for (const QByteArray& brute : lignes) {
        const QByteArray ligne = brute.trimmed();
        // Only lines inside the [Desktop Entry] group count; each new group header resets the
        // flag.
        if (ligne.startsWith('['))
            groupePrincipal = ligne == "[Desktop Entry]";
        else if (groupePrincipal && (ligne == "Hidden=true" || ligne == "X-GNOME-Autostart-enabled=false"))
            return true;
    }
    return false;
}

QString lireAutostart(bool& trouvee)
{
    trouvee = false;
    QFile f(cheminAutostart());
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    const QList<QByteArray> lignes = f.readAll().split('\n');
    // A switched-off entry reads as absent, so fctRegLire returns its default.
    if (eteinte(lignes))
        return {};  // as good as absent
    for (const QByteArray& ligne : lignes)
        if (ligne.startsWith("Exec=")) {
            trouvee = true;
            const QString exec = desechapperFichier(QString::fromUtf8(ligne.mid(5)).trimmed());
            qsizetype fin = 0;
            const QString programme = premierMot(exec, fin);
            // "\"/a b/p\" -debut" gives "/a b/p -debut". When the quoting is broken, the whole
            // unescaped value comes back.
            return programme.isEmpty() ? exec : programme + exec.mid(fin);
        }
    return {};
}

} // namespace

bool fctAutostartEteint()
{
    QFile f(cheminAutostart());
    return f.open(QIODevice::ReadOnly | QIODevice::Text) && eteinte(f.readAll().split('\n'));
}

QString dossierConfiguration()
{
    return platform::dossierConfiguration();
}

QString cheminAutostart()
{
    return dossierConfiguration() + QStringLiteral("/autostart/corvane.desktop");
}

QString fctValeurExec(const QString& programme)
{
    static const QString reserves = QStringLiteral(" \t\n\r\"'\\><~|&;$*?#()`");
    bool citer = false;
    for (const QChar c : programme) {
        const char16_t u = c.unicode();
        // Tab, newline and CR are allowed and get quoted. Any other control character, '%', the
        // replacement character or a surrogate is refused, so any character outside the basic
        // plane is refused.
        const bool controle = (u < 0x20 && u != '\t' && u != '\n' && u != '\r') || u == 0x7f;
        if (controle || u == '%' || c == QChar::ReplacementCharacter || c.isSurrogate())
            throw EntreeInexprimable(
                QStringLiteral("Corvane ne peut pas être lancé à l'ouverture de la session depuis ce dossier :\n%1\n\n"
                               "Son chemin contient un caractère qu'une entrée de démarrage ne sait pas décrire "
                               "(« % », un caractère de contrôle ou un nom mal encodé). Placez Corvane dans un "
                               "dossier au nom plus simple pour qu'il démarre avec la session.")
                    .arg(cheminLisible(programme))
                    .toStdString());
        // A single reserved character makes the whole path quoted.
        citer = citer || reserves.contains(c);
    }
    QString exec = programme;
    if (citer) {
        exec.clear();
        for (const QChar c : programme) {
            // Inside double quotes these four characters need a backslash.
            if (QStringLiteral("\"`$\\").contains(c))
                exec += QLatin1Char('\\');
            exec += c;
        }
        exec = QLatin1Char('"') + exec + QLatin1Char('"');
    }
    // Two levels follow: the path a\b becomes "a\\b" by quoting, then "a\\\\b" in the file.
    return echapperFichier(exec);
}

QString fctProgrammeExec(const QString& valeur)
{
    qsizetype fin = 0;
    // Undoes the file escapes first, then the quoting, the reverse of fctValeurExec.
    return premierMot(desechapperFichier(valeur), fin);
}

QString fctRacineRegistre(int racine)
{
    switch (racine) {
    case 0: return QStringLiteral("HKCR\\");
    case 1: return QStringLiteral("HKCU\\");
    case 2: return QStringLiteral("HKLM\\");
    case 3: return QStringLiteral("HKEY_USERS\\");
    case 4: return QStringLiteral("HKEY_CURRENT_CONFIG\\");
    default: return {};
    }
}

void subRegEcrire(int racine, const QString& cle, const QString& valeur, int typeValeur)
{
    // An unknown type is ignored without a word, while an unknown root throws.
    if (typeValeur < 0 || typeValeur > 3)
        return;
    const QString prefixe = fctRacineRegistre(racine);
    if (prefixe.isEmpty())
        throw ErreurRegistre("unknown registry root");
    const QString chemin = prefixe + cle;
    // The Run entry ignores typeValeur.
    if (estEntreeRun(chemin)) {
        ecrireAutostart(valeur);
        return;
    }
    QSettings s = stockage();
    s.setValue(cleStockage(chemin), valeur);
    s.setValue(cleStockage(chemin) + QStringLiteral("@type"), QString::fromLatin1(TYPES[typeValeur]));
    s.sync();
    // The status is checked after sync, so a store that cannot be written throws.
    if (s.status() != QSettings::NoError)
        throw ErreurRegistre("registry store not writable");
}

QString fctRegLire(int racine, const QString& cle, const QString& defaut)
{
    const QString prefixe = fctRacineRegistre(racine);
    if (prefixe.isEmpty())
        return defaut;
    const QString chemin = prefixe + cle;
    if (estEntreeRun(chemin)) {
        bool trouvee = false;
        const QString valeur = lireAutostart(trouvee);
        return trouvee ? valeur : defaut;
    }
    const QSettings s = stockage();
    const QVariant v = s.value(cleStockage(chemin));
    // An absent key gives the default; the stored type is not checked.
    return v.isValid() ? v.toString() : defaut;
}

void subRegSupprimer(int racine, const QString& cle)
{
    const QString prefixe = fctRacineRegistre(racine);
    if (prefixe.isEmpty())
        return;
    const QString chemin = prefixe + cle;
    if (estEntreeRun(chemin)) {
        // Deleting the Run entry removes the file; a failed removal is ignored.
        QFile::remove(cheminAutostart());
        return;
    }
    QSettings s = stockage();
    s.remove(cleStockage(chemin));
    s.remove(cleStockage(chemin) + QStringLiteral("@type"));
}
