/*
 * Tests how the settings are loaded, stored and shown as menu check marks, and the start-at-login
 * entry behind the registry-style functions. The settings are an INI file in the test folder's
 * config directory, read and written here with QSettings under the Settings_Corvane group.
 * subChargerParametres reads them into alerteActive, demarrageWindows and the menu. On a first run
 * it stores defaults and registers the entry, with the writes coming through queued events.
 * fctRegLire and subRegEcrire, with CLE_RUN_LECTURE and CLE_RUN_ECRITURE, read and write that
 * entry, which the tests also read as a file at cheminAutostart().
 */
#include "platform/services.h"
#include "settings/parametres.h"
#include "settings/registre.h"
#include "ui/etat_fenetre.h"
#include "support/fenetre.h"
#include "ui/frm_menu.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSettings>

namespace {

class ParametresTest : public FenetreTest {
protected:
    // Path of the INI settings file in the test folder's config directory.
    QString conf() const { return dossier.filePath("config/Corvane/Corvane.conf"); }
    QString lire(const char* cle) const
    {
        // Each read opens a new QSettings, so it sees what the program wrote to the file.
        return QSettings(conf(), QSettings::IniFormat).value(QStringLiteral("Settings_Corvane/") + cle).toString();
    }
    void ecrire(const char* cle, const char* valeur)
    {
        QSettings s(conf(), QSettings::IniFormat);
        s.setValue(QStringLiteral("Settings_Corvane/") + cle, QString::fromLatin1(valeur));
    }
    QString entree() const
    {
        QFile f(cheminAutostart());
        // Empty when the entry file is absent or cannot be opened.
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
};

TEST_F(ParametresTest, FirstRunRegistersTheStartAtLogin)
{
    subChargerParametres();
    QCoreApplication::processEvents();  // the first run's writes follow at once
    // A first run stores FF=1 and DD=1 and leaves ARV unset, yet the alert is on by default.
    EXPECT_EQ(lire("FF"), QStringLiteral("1"));
    EXPECT_EQ(lire("DD"), QStringLiteral("1"));
    EXPECT_TRUE(lire("ARV").isEmpty());
    EXPECT_TRUE(alerteActive);
    EXPECT_TRUE(demarrageWindows);
    EXPECT_TRUE(frmMenu->menAlerteRV->isChecked());
    EXPECT_TRUE(frmMenu->menDemarrerwin->isChecked());
    const QString e = entree();
    // The Exec line names the program in the program folder, followed by -debut.
    EXPECT_TRUE(e.contains(QStringLiteral("Exec=") + dossier.path() + QStringLiteral("/corvane -debut\n")));
    EXPECT_TRUE(e.contains(QStringLiteral("X-GNOME-Autostart-enabled=true")));
    // Reading the entry back gives the same command that fctCommandeDemarrage builds.
    EXPECT_EQ(fctRegLire(1, CLE_RUN_LECTURE, "Non"), fctCommandeDemarrage());
}

TEST_F(ParametresTest, FirstRunKeepsAnExistingEntry)
{
    // An entry for another path exists before the first run; it is kept, and start-at-login counts
    // as on.
    subRegEcrire(1, CLE_RUN_ECRITURE, QStringLiteral("/ailleurs/corvane -debut"), 0);
    subChargerParametres();
    QCoreApplication::processEvents();
    EXPECT_EQ(fctRegLire(1, CLE_RUN_LECTURE, "Non"), QStringLiteral("/ailleurs/corvane -debut"));
    EXPECT_TRUE(demarrageWindows);
}

TEST_F(ParametresTest, StoredValuesAndTheirDefaults)
{
    // ARV that is not a whole number falls back to on. In these cases DD turns start-at-login on
    // only when stored as 1.
    const struct { const char *ff, *arv, *dd; bool alerte, demarrage; } cas[] = {
        {"1", "0", "0", false, false},
        {"1", "1", "1", true, true},
        {"1", "oui", "2", true, false},   // not a whole number reads as the default
        {"1", "", "abc", true, false},
    };
    for (const auto& c : cas) {
        ecrire("FF", c.ff);
        ecrire("ARV", c.arv);
        ecrire("DD", c.dd);
        subChargerParametres();
        EXPECT_EQ(alerteActive, c.alerte) << c.arv;
        EXPECT_EQ(demarrageWindows, c.demarrage) << c.dd;
        EXPECT_EQ(frmMenu->menAlerteRV->isChecked(), c.alerte);
    }
    EXPECT_FALSE(QFile::exists(cheminAutostart()));  // not a first run
}

TEST_F(ParametresTest, CheckMarkCommandsSwitchAndPersist)
{
    subChargerParametres();
    QCoreApplication::processEvents();
    // Unchecking removes the entry file and stores DD=0; checking again writes the entry back and
    // stores DD=1.
    menDemarrerwin_Click();
    EXPECT_FALSE(demarrageWindows);
    EXPECT_FALSE(QFile::exists(cheminAutostart()));
    EXPECT_EQ(lire("DD"), QStringLiteral("0"));
    menDemarrerwin_Click();
    EXPECT_TRUE(demarrageWindows);
    EXPECT_EQ(fctRegLire(1, CLE_RUN_LECTURE, "Non"), fctCommandeDemarrage());
    EXPECT_EQ(lire("DD"), QStringLiteral("1"));

    menAlerteRV_Click();
    EXPECT_FALSE(alerteActive);
    EXPECT_FALSE(frmMenu->menAlerteRV->isChecked());
    EXPECT_EQ(lire("ARV"), QStringLiteral("0"));
}

TEST_F(ParametresTest, AnEntryTheDesktopSwitchedOffReadsAsOffAndIsSwitchedBackOn)
{
    // Three ways a desktop switches an entry off: the GNOME key set to false, Hidden=true, or
    // Hidden=true next to an enabled key.
    const char* const eteintes[] = {
        "X-GNOME-Autostart-enabled=false\n",
        "Hidden=true\n",
        "X-GNOME-Autostart-enabled=true\nHidden=true\n",
    };
    for (const char* cle : eteintes) {
        SCOPED_TRACE(cle);
        // A fresh entry each round, with the switched-off key then appended to it.
        subRegEcrire(1, CLE_RUN_ECRITURE, fctCommandeDemarrage(), 0);
        {
            QFile f(cheminAutostart());
            ASSERT_TRUE(f.open(QIODevice::Append));
            f.write(cle);
        }
        ecrire("FF", "1");
        ecrire("DD", "1");
        subChargerParametres();
        EXPECT_FALSE(demarrageWindows);
        EXPECT_FALSE(frmMenu->menDemarrerwin->isChecked());
        // A switched-off entry reads as absent, so the Non default comes back.
        EXPECT_EQ(fctRegLire(1, CLE_RUN_LECTURE, "Non"), QStringLiteral("Non"));
        // Checking it again writes an entry that is on.
        menDemarrerwin_Click();
        EXPECT_TRUE(demarrageWindows);
        EXPECT_FALSE(fctAutostartEteint());
        EXPECT_EQ(fctRegLire(1, CLE_RUN_LECTURE, "Non"), fctCommandeDemarrage());
    }
    // A key of another group does not count.
    subRegEcrire(1, CLE_RUN_ECRITURE, fctCommandeDemarrage(), 0);
    {
        QFile f(cheminAutostart());
        ASSERT_TRUE(f.open(QIODevice::Append));
        // Keys under another group, here a desktop action, are not counted when checking whether
        // the entry is off.
        f.write("[Desktop Action Autre]\nHidden=true\n");
    }
    subChargerParametres();
    EXPECT_TRUE(demarrageWindows);
}

TEST_F(ParametresTest, TheBaseSettingNamesTheDatabaseFile)
{
    // Without a Base setting, the path is empty.
    EXPECT_EQ(fctBaseParametres(), QString());
    // An absolute value is kept. A relative one is trimmed and taken from the settings folder with
    // .. resolved, and a leading ~ is taken from the home folder.
    const struct { const char* valeur; QString chemin; } cas[] = {
        {"/srv/partage/bdd.mdb", QStringLiteral("/srv/partage/bdd.mdb")},
        {"  Sync/../agenda.mdb ", dossier.filePath("config/Corvane/agenda.mdb")},
        {"~/Sync/bdd.mdb", QDir::homePath() + QStringLiteral("/Sync/bdd.mdb")},
    };
    for (const auto& c : cas) {
        ecrire("Base", c.valeur);
        EXPECT_EQ(fctBaseParametres(), c.chemin) << c.valeur;
    }
}

TEST_F(ParametresTest, UnwritableSettingsStillStart)
{
    QDir().mkpath(dossier.filePath("config"));
    QFile bloque(dossier.filePath("config/Corvane"));  // a file where the folder should be
    ASSERT_TRUE(bloque.open(QIODevice::WriteOnly));
    bloque.close();
    // A file in place of the autostart folder too, so no entry can be written.
    QFile autostart(dossier.filePath("config/autostart"));
    ASSERT_TRUE(autostart.open(QIODevice::WriteOnly));
    autostart.close();
    subChargerParametres();
    // Defaults apply when nothing can be read or written, and the menu command still switches the
    // state.
    EXPECT_TRUE(alerteActive);
    EXPECT_TRUE(demarrageWindows);
    menDemarrerwin_Click();
    EXPECT_FALSE(demarrageWindows);
}

TEST_F(ParametresTest, CorruptSettingsReadAsDefaults)
{
    QDir().mkpath(dossier.filePath("config/Corvane"));
    QFile f(conf());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The length is given explicitly because the bytes include a NUL.
    f.write(QByteArray("\x00\xff[Settings_Corvane\nARV=\x01\x02\nDD=0x7\n[[[", 34));
    f.close();
    subChargerParametres();
    // Nothing usable is read, so both settings take their defaults.
    EXPECT_TRUE(alerteActive);
    EXPECT_TRUE(demarrageWindows);
}

TEST_F(ParametresTest, RegistryRootsTypesAndValues)
{
    // Roots 0 to 5 give these prefixes, 5 being empty; −1 gives nothing.
    const char* racines[] = {"HKCR\\", "HKCU\\", "HKLM\\", "HKEY_USERS\\", "HKEY_CURRENT_CONFIG\\", ""};
    for (int r = 0; r <= 5; ++r)
        EXPECT_EQ(fctRacineRegistre(r), QString::fromLatin1(racines[r]));
    EXPECT_TRUE(fctRacineRegistre(-1).isEmpty());

    subRegEcrire(1, QStringLiteral("Software\\Corvane\\Essai"), QStringLiteral("42"), 1);
    // Key names match without regard to case, and another root does not see the value.
    EXPECT_EQ(fctRegLire(1, QStringLiteral("SOFTWARE\\corvane\\essai"), "Non"), QStringLiteral("42"));
    EXPECT_EQ(fctRegLire(2, QStringLiteral("Software\\Corvane\\Essai"), "Non"), QStringLiteral("Non"));
    subRegEcrire(1, QStringLiteral("Software\\Corvane\\Autre"), QStringLiteral("x"), 4);  // unknown type
    EXPECT_EQ(fctRegLire(1, QStringLiteral("Software\\Corvane\\Autre"), "Non"), QStringLiteral("Non"));
    subRegSupprimer(1, QStringLiteral("Software\\Corvane\\Essai"));
    EXPECT_EQ(fctRegLire(1, QStringLiteral("Software\\Corvane\\Essai"), "Non"), QStringLiteral("Non"));
    // An unknown root throws ErreurRegistre.
    EXPECT_THROW(subRegEcrire(9, QStringLiteral("X"), QStringLiteral("y"), 0), ErreurRegistre);

    // A program folder with spaces is quoted in the entry and read back whole.
    subRegEcrire(1, CLE_RUN_ECRITURE, QStringLiteral("/mes programmes/corvane -debut"), 0);
    // Exec quotes the program path and leaves -debut outside the quotes.
    EXPECT_TRUE(entree().contains(QStringLiteral("Exec=\"/mes programmes/corvane\" -debut")));
    EXPECT_EQ(fctRegLire(1, CLE_RUN_LECTURE, "Non"), QStringLiteral("/mes programmes/corvane -debut"));
}

TEST_F(ParametresTest, HostileFoldersAreEscapedInTheEntryAndReadBackWhole)
{
    // A plain path stays bare. The others are quoted, with newline, tab and carriage return
    // written as escapes. $, backtick, double quote and backslash get a doubled escape.
    const struct { const char* dossier; const char* exec; } cas[] = {
        {"/opt/corvane", "/opt/corvane/corvane"},
        {"/x\nExec=/bin/evil", "\"/x\\nExec=/bin/evil/corvane\""},
        {"/a$HOME`id`", "\"/a\\\\$HOME\\\\`id\\\\`/corvane\""},
        {"/a\"b\\c", "\"/a\\\\\"b\\\\\\\\c/corvane\""},
        {"/o'neil;x&y|z", "\"/o'neil;x&y|z/corvane\""},
        {"/t\tr\r", "\"/t\\tr\\r/corvane\""},
        {"/é à=[g]~#*?()<>", "\"/é à=[g]~#*?()<>/corvane\""},
    };
    for (const auto& c : cas) {
        const QString programme = QString::fromUtf8(c.dossier) + QStringLiteral("/corvane");
        EXPECT_EQ(fctValeurExec(programme), QString::fromUtf8(c.exec)) << c.dossier;
        // fctProgrammeExec undoes fctValeurExec: the Exec value with -debut gives back the program
        // path.
        EXPECT_EQ(fctProgrammeExec(fctValeurExec(programme) + QStringLiteral(" -debut")), programme);
        // The previous entry is removed, so each case writes a new file.
        subRegSupprimer(1, CLE_RUN_LECTURE);
        subRegEcrire(1, CLE_RUN_ECRITURE, programme + QStringLiteral(" -debut"), 0);
        const QStringList lignes = entree().split(QLatin1Char('\n'));
        EXPECT_EQ(lignes.filter(QRegularExpression(QStringLiteral("^Exec="))),
                  QStringList{QStringLiteral("Exec=") + QString::fromUtf8(c.exec) + QStringLiteral(" -debut")});
        EXPECT_EQ(lignes.size(), 10) << "one line per key, none injected";
        // One TryExec line as well.
        EXPECT_EQ(lignes.filter(QRegularExpression(QStringLiteral("^TryExec="))).size(), 1);
        EXPECT_EQ(fctRegLire(1, CLE_RUN_LECTURE, "Non"), programme + QStringLiteral(" -debut"));
    }
}

TEST_F(ParametresTest, APathNoSessionCanRunIsRefusedWithAMessage)
{
    // Each of these folders is expected to make fctValeurExec throw EntreeInexprimable.
    for (const char* inexprimable : {"/50%", "/a\x01b", "/a\x7f", "/mal\xef\xbf\xbd" "cod\xc3\xa9"}) {
        const QString programme = QString::fromUtf8(inexprimable) + QStringLiteral("/corvane");
        EXPECT_THROW(fctValeurExec(programme), EntreeInexprimable) << inexprimable;
    }
    // The start-at-login command on such a folder: a message, no entry.
    platform::services().dossierProgramme = [this] { return dossier.filePath(QStringLiteral("100%")); };
    ecrire("FF", "1");
    subChargerParametres();
    menDemarrerwin_Click();
    // The state still switches on, but no entry file is written and one critical message names the
    // path.
    EXPECT_TRUE(demarrageWindows);
    EXPECT_FALSE(QFile::exists(cheminAutostart()));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].texte.startsWith(
        QStringLiteral("Corvane ne peut pas être lancé à l'ouverture de la session depuis ce dossier :\n")
        + dossier.filePath(QStringLiteral("100%/corvane\n"))));
    EXPECT_EQ(messages[0].titre, QStringLiteral("Attention !"));
    EXPECT_EQ(messages[0].icone, platform::Icone::Critique);
}

TEST_F(ParametresTest, TheEntryNamesTheProgramFileAsRun)
{
    // The entry uses the executable's own file name, here corvane-copie, not a fixed one.
    platform::services().nomExecutable = [] { return QStringLiteral("corvane-copie"); };
    subChargerParametres();
    QCoreApplication::processEvents();
    EXPECT_TRUE(entree().contains(QStringLiteral("Exec=") + dossier.path() + QStringLiteral("/corvane-copie -debut\n")));
}

} // namespace
