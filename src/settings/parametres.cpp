#include "settings/parametres.h"

#include "agenda/vue.h"
#include "platform/configuration.h"
#include "platform/services.h"
#include "settings/registre.h"
#include "ui/etat_fenetre.h"
#include "ui/frm_menu.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QTimer>

namespace {

QString cheminParametres()
{
    return platform::cheminParametres();
}

QString cleParametre(const QString& cle)
{
    return QStringLiteral("Settings_Corvane/") + cle;
}

// A path no session could start from is said, not silently left out.
void ecrireEntreeSiAbsente()
{
    if (fctRegLire(1, CLE_RUN_LECTURE, QStringLiteral("Non")) != QStringLiteral("Non"))
        return;
    try {
        subRegEcrire(1, CLE_RUN_ECRITURE, fctCommandeDemarrage(), 0);
    } catch (const EntreeInexprimable& e) {
        platform::messageBox(QString::fromStdString(e.what()), platform::Boutons::OK,
                             platform::Icone::Critique, QStringLiteral("Attention !"));
    }
}

// The first run's writes reach the disk (with a sync each) once the event
// loop runs, so the progress window is not kept waiting for them.
void enregistrerPremierDemarrage()
{
    QTimer::singleShot(0, frmMenu, [] {
        QSettings s(cheminParametres(), QSettings::IniFormat);
        s.setValue(cleParametre(QStringLiteral("FF")), QStringLiteral("1"));
        s.setValue(cleParametre(QStringLiteral("DD")), QStringLiteral("1"));
        s.sync();
        try {
            ecrireEntreeSiAbsente();
        } catch (const ErreurRegistre&) {
            // No autostart folder we can write: the rest of the settings still apply.
        }
    });
}

void cocher(QAction* article, bool coche)
{
    if (frmMenu)
        article->setChecked(coche);
}

} // namespace

QString fctCommandeDemarrage()
{
    return platform::cheminExecutable() + QStringLiteral(" -debut");
}

QString fctBaseParametres()
{
    const QSettings s(cheminParametres(), QSettings::IniFormat);
    QString chemin = s.value(cleParametre(QStringLiteral("Base"))).toString().trimmed();
    if (chemin.isEmpty())
        return {};
    if (chemin == QLatin1String("~") || chemin.startsWith(QLatin1String("~/")))
        chemin = QDir::homePath() + chemin.mid(1);
    return QDir::cleanPath(QDir(QFileInfo(cheminParametres()).absolutePath()).absoluteFilePath(chemin));
}

int fctLireParametre(const QString& cle, int defaut)
{
    const QSettings s(cheminParametres(), QSettings::IniFormat);
    if (s.status() != QSettings::NoError)
        return defaut;  // an unreadable store gives the defaults
    bool ok = false;
    const int valeur = s.value(cleParametre(cle)).toString().trimmed().toInt(&ok);
    return ok && valeur >= -32768 && valeur <= 32767 ? valeur : defaut;
}

QString fctLireTexteParametre(const QString& cle)
{
    const QSettings s(cheminParametres(), QSettings::IniFormat);
    return s.status() == QSettings::NoError ? s.value(cleParametre(cle)).toString() : QString();
}

void subEcrireParametre(const QString& cle, const QString& valeur)
{
    QSettings s(cheminParametres(), QSettings::IniFormat);
    s.setValue(cleParametre(cle), valeur);
    s.sync();  // a store that cannot be written keeps the old value; nothing else fails
}

void subChargerParametres()
{
    const int ff = fctLireParametre(QStringLiteral("FF"), 0);
    const int arv = fctLireParametre(QStringLiteral("ARV"), 1);
    const int dd = fctLireParametre(QStringLiteral("DD"), 0);
    const bool premierDemarrage = ff == 0;
    if (premierDemarrage) {
        demarrageWindows = true;
        cocher(frmMenu->menDemarrerwin, true);
        enregistrerPremierDemarrage();
    }
    alerteActive = arv == 1;
    cocher(frmMenu->menAlerteRV, alerteActive);
    // The desktop's own switch counts: an entry it turned off is "off".
    demarrageWindows = (dd == 1 && !fctAutostartEteint()) || premierDemarrage;
    cocher(frmMenu->menDemarrerwin, demarrageWindows);
    subCreerLignes();
}

void menAlerteRV_Click()
{
    alerteActive = !alerteActive;
    cocher(frmMenu->menAlerteRV, alerteActive);
    subEcrireParametre(QStringLiteral("ARV"), alerteActive ? QStringLiteral("1") : QStringLiteral("0"));
}

void menDemarrerwin_Click()
{
    try {
        if (!demarrageWindows) {
            demarrageWindows = true;
            cocher(frmMenu->menDemarrerwin, true);
            ecrireEntreeSiAbsente();
        } else {
            demarrageWindows = false;
            cocher(frmMenu->menDemarrerwin, false);
            if (fctRegLire(1, CLE_RUN_LECTURE, QStringLiteral("Non")) != QStringLiteral("Non"))
                subRegSupprimer(1, CLE_RUN_LECTURE);
        }
    } catch (const ErreurRegistre&) {
        // As the check mark and the setting say, whatever the entry did.
    }
    subEcrireParametre(QStringLiteral("DD"), demarrageWindows ? QStringLiteral("1") : QStringLiteral("0"));
}
