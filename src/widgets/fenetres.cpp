/*
 * Holds one process-wide table of function objects for window facilities, filled with real Qt
 * behaviour on first use. Tests replace entries through fenetres() and put the defaults back with
 * resetFenetres(). installerBoitesMessage plugs a Qt message box into the core services, and the
 * screen size is reported in twips.
 */
#include "widgets/fenetres.h"

#include "widgets/controles.h"
#include "platform/instance.h"
#include "platform/options.h"
#include "platform/services.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QUrl>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSystemTrayIcon>

#include <utility>
#include <vector>

namespace platform {

namespace {

ServicesFenetres defauts()
{
    ServicesFenetres f;
    f.afficherModal = [](QDialog* d) { d->exec(); };
    // Another instance is assumed running exactly when the instance lock cannot be taken.
    f.instancePrecedente = [] { return !verrouInstance().prendre(); };
    f.afficherMenu = [](QMenu* m, const QPoint& p) { m->exec(p); };
    // Our own options (--base) are not part of the text the start reads.
    f.ligneCommande = [] {
        // mid(1) drops the program's name before the options are parsed.
        return analyserArguments(QCoreApplication::arguments().mid(1)).reste.join(QLatin1Char(' '));
    };
    f.trayDisponible = [] { return QSystemTrayIcon::isSystemTrayAvailable(); };
    f.trayDBus = [] { return false; };  // the program installs the real test
    f.ouvrirUrl = [](const QUrl& u) { QDesktopServices::openUrl(u); };
    return f;
}

// Builds a Qt message box from a request and maps the button pressed back to a Reponse.
Reponse boiteQt(const DemandeMessage& d)
{
    QMessageBox box;
    box.setWindowTitle(d.titre);
    box.setText(d.texte);
    // Any icon other than Critique or Information shows no icon.
    box.setIcon(d.icone == Icone::Critique      ? QMessageBox::Critical
                : d.icone == Icone::Information ? QMessageBox::Information
                                                : QMessageBox::NoIcon);
    if (d.boutons == Boutons::OuiNon) {
        QPushButton* oui = box.addButton(QStringLiteral("Oui"), QMessageBox::YesRole);
        QPushButton* non = box.addButton(QStringLiteral("Non"), QMessageBox::NoRole);
        box.setDefaultButton(oui);
        box.setEscapeButton(non);
        box.exec();
        // Escape or closing the box counts as Non, since Non is the escape button.
        return box.clickedButton() == oui ? Reponse::Oui : Reponse::Non;
    }
    if (d.boutons == Boutons::Repetition) {
        const std::pair<const char*, Reponse> choix[] = {{"Seulement celui-ci", Reponse::Seulement},
                                                         {"Celui-ci et les suivants", Reponse::Suivants},
                                                         {"Toute la série", Reponse::Serie}};
        std::vector<std::pair<QPushButton*, Reponse>> boutons;
        for (const auto& [texte, reponse] : choix)
            boutons.emplace_back(box.addButton(QString::fromUtf8(texte), QMessageBox::AcceptRole), reponse);
        QPushButton* annuler = box.addButton(QStringLiteral("Annuler"), QMessageBox::RejectRole);
        // The first choice, Seulement, is the default button.
        box.setDefaultButton(boutons.front().first);
        box.setEscapeButton(annuler);
        box.exec();
        for (const auto& [bouton, reponse] : boutons)
            if (box.clickedButton() == bouton)
                return reponse;
        // Reached when Annuler is pressed or the box is closed.
        return Reponse::Annuler;
    }
    box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.exec();
    return Reponse::OK;
}

} // namespace

ServicesFenetres& fenetres()
{
    // Built on the first call, so defauts runs once unless resetFenetres runs it again.
    static ServicesFenetres f = defauts();
    return f;
}

void resetFenetres()
{
    // Assigning the whole struct replaces every entry, undoing any test double.
    fenetres() = defauts();
}

void installerBoitesMessage()
{
    services().messageBox = boiteQt;
}

int largeurEcranTwips()
{
    const QScreen* s = QGuiApplication::primaryScreen();
    // With no primary screen the result is 0; a 1920-pixel-wide screen gives 28800 twips.
    return s ? s->geometry().width() * TWIPS_PAR_PIXEL : 0;
}

int hauteurEcranTwips()
{
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->geometry().height() * TWIPS_PAR_PIXEL : 0;
}

QString ligneCommande()
{
    return fenetres().ligneCommande();
}

} // namespace platform
