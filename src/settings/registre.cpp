#include "settings/registre.h"

#include "platform/services.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>

namespace {

const char* const TYPES[] = {"REG_SZ", "REG_DWORD", "REG_BINARY", "REG_EXPAND_SZ"};

bool estEntreeRun(const QString& chemin)
{
    return chemin.compare(QStringLiteral("HKCU\\") + CLE_RUN_LECTURE, Qt::CaseInsensitive) == 0;
}

// Keys are case-insensitive, as the shell's are; "\" separates them.
QString cleStockage(const QString& chemin)
{
    QString c = chemin.toLower();
    c.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (c.endsWith(QLatin1Char('/')))
        c += QStringLiteral("@defaut");
    return c;
}

QSettings stockage()
{
    return QSettings(dossierConfiguration() + QStringLiteral("/Corvane/registre.conf"), QSettings::IniFormat);
}

// A desktop entry's Exec needs quotes around a path with spaces.
QString citer(const QString& commande)
{
    const int fin = commande.lastIndexOf(QStringLiteral(" -debut"));
    const QString programme = fin > 0 ? commande.left(fin) : commande;
    const QString reste = fin > 0 ? commande.mid(fin) : QString();
    if (!programme.contains(QLatin1Char(' ')))
        return commande;
    QString p = programme;
    p.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
    return QLatin1Char('"') + p + QLatin1Char('"') + reste;
}

QString sansCitation(QString exec)
{
    if (!exec.startsWith(QLatin1Char('"')))
        return exec;
    const int fin = exec.indexOf(QLatin1Char('"'), 1);
    QString p = exec.mid(1, fin - 1);
    p.replace(QStringLiteral("\\\""), QStringLiteral("\"")).replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
    return p + exec.mid(fin + 1);
}

void ecrireAutostart(const QString& commande)
{
    QDir().mkpath(QFileInfo(cheminAutostart()).absolutePath());
    QSaveFile f(cheminAutostart());
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text))
        throw ErreurRegistre("autostart folder not writable");
    const QString programme = commande.section(QStringLiteral(" -debut"), 0, 0);
    // Installed, the icon is the theme's; a portable copy names its own file.
    const QString icone = platform::estInstalle() ? QStringLiteral("org.corvane.Corvane")
                                                  : QFileInfo(programme).absolutePath() + QStringLiteral("/corvane.png");
    const QString texte = QStringLiteral(
        "[Desktop Entry]\nType=Application\nName=Corvane\nComment=Agenda et contacts\n"
        "Exec=%1\nIcon=%2\nTerminal=false\nX-GNOME-Autostart-enabled=true\n").arg(citer(commande), icone);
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
    if (eteinte(lignes))
        return {};  // as good as absent
    for (const QByteArray& ligne : lignes)
        if (ligne.startsWith("Exec=")) {
            trouvee = true;
            return sansCitation(QString::fromUtf8(ligne.mid(5)).trimmed());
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
    const QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
    return xdg.isEmpty() ? QDir::homePath() + QStringLiteral("/.config") : xdg;
}

QString cheminAutostart()
{
    return dossierConfiguration() + QStringLiteral("/autostart/corvane.desktop");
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
    if (typeValeur < 0 || typeValeur > 3)
        return;
    const QString prefixe = fctRacineRegistre(racine);
    if (prefixe.isEmpty())
        throw ErreurRegistre("unknown registry root");
    const QString chemin = prefixe + cle;
    if (estEntreeRun(chemin)) {
        ecrireAutostart(valeur);
        return;
    }
    QSettings s = stockage();
    s.setValue(cleStockage(chemin), valeur);
    s.setValue(cleStockage(chemin) + QStringLiteral("@type"), QString::fromLatin1(TYPES[typeValeur]));
    s.sync();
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
    return v.isValid() ? v.toString() : defaut;
}

void subRegSupprimer(int racine, const QString& cle)
{
    const QString prefixe = fctRacineRegistre(racine);
    if (prefixe.isEmpty())
        return;
    const QString chemin = prefixe + cle;
    if (estEntreeRun(chemin)) {
        QFile::remove(cheminAutostart());
        return;
    }
    QSettings s = stockage();
    s.remove(cleStockage(chemin));
    s.remove(cleStockage(chemin) + QStringLiteral("@type"));
}
