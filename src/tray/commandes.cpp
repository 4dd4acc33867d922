// The commands of the popup menus.
#include "tray/commandes.h"
#include "editing/commandes.h"
#include "agenda/vue.h"
#include "editing/operations_contact.h"
#include "editing/operations_rv.h"
#include "editing/panneaux_contact.h"
#include "editing/panneaux_rv.h"
#include "widgets/liste_triee.h"
#include "widgets/saisie.h"
#include "store/state.h"
#include "ui/etat_fenetre.h"
#include "ui/navigation.h"
#include "store/regles.h"
#include "ui/frm_menu.h"
#include "widgets/fenetres.h"
#include "platform/services.h"
#include "settings/parametres.h"
#include "ui/frm_apropos.h"
#include "ui/frm_principal.h"
#include "ui/premier_plan.h"
#include "exchange/commandes_echange.h"
#include "agenda/navigation.h"
#include "editing/barre_actions.h"

#include <QRegularExpression>
#include <QUrl>

#ifndef CORVANE_SITE_WEB
#define CORVANE_SITE_WEB "corvane.html"
#endif

void installerCommandesMenus()
{
    FrmMenu* m = frmMenu;
    if (!m)
        return;
    QObject::connect(m->menOuvrirLogiciel, &QAction::triggered, m, [] { menOuvrirLogiciel_Click(); });
    QObject::connect(m->menSystrayQuitter, &QAction::triggered, m, [] { menSystrayQuitter_Click(); });
    QObject::connect(m->menMescontact, &QAction::triggered, m, [] { menPanneau_Click(1); });
    QObject::connect(m->menuRendezvous, &QAction::triggered, m, [] { menPanneau_Click(2); });
    QObject::connect(m->menPlanning, &QAction::triggered, m, [] { menPanneau_Click(3); });
    QObject::connect(m->menAproposde, &QAction::triggered, m, [] { afficherApropos(); });
    QObject::connect(m->menAlerteRV, &QAction::triggered, m, [] { menAlerteRV_Click(); });
    QObject::connect(m->menDemarrerwin, &QAction::triggered, m, [] { menDemarrerwin_Click(); });
    QObject::connect(m->menVoirsiteweb, &QAction::triggered, m,
                     [] { platform::fenetres().ouvrirUrl(fctAdresseSiteWeb()); });
    QObject::connect(m->menEnvoyerMail, &QAction::triggered, m, [] { menEnvoyerMail_Click(); });
    // The commands on the selection (see, change, delete, add an
    // appointment or a contact, the planning cell's day) are wired with the
    // action bar and the keys, in app/actions.cpp; the tray's "Ajouter un
    // rendez-vous" is the agenda menu's action.
    QObject::connect(m->menSystrayAjouterContact, &QAction::triggered, m, [] {
        // From the tray: the entry panel opens in front of a visible window.
        declencher(Commande::AjouterContact);
        menOuvrirLogiciel_Click();
    });
    // The import and export commands, after the described ones.
    installerMenusEchange(*m);
}

QUrl fctAdresseSiteWeb()
{
    // A plain name is a page shipped beside the program; anything else is an address.
    const QString site = QStringLiteral(CORVANE_SITE_WEB);
    const QUrl url(site);
    return url.scheme().isEmpty() ? QUrl::fromLocalFile(platform::cheminFichier(site)) : url;
}

QString fctMailto(const QString& adresse)
{
    // One address as mail allows it (a dot-atom or quoted local part, a
    // host name or an IPv4 literal); every character that a mailto address
    // reads as a separator ("?", "&", "#", "%", spaces, line breaks) is
    // percent-encoded, so nothing in it can add a header, a recipient or an
    // attachment.
    static const QRegularExpression valide(QStringLiteral(
        "^(?:[A-Za-z0-9!#$%&'*+/=?^_`{|}~\\x{80}-\\x{10FFFF}-]+(?:\\.[A-Za-z0-9!#$%&'*+/=?^_`{|}~\\x{80}-\\x{10FFFF}-]+)*"
        "|\"(?:[^\"\\\\\\x00-\\x1f\\x7f]|\\\\[\\x20-\\x7e])*\")"
        "@(?:(?:[A-Za-z0-9\\x{80}-\\x{10FFFF}](?:[A-Za-z0-9\\x{80}-\\x{10FFFF}-]*[A-Za-z0-9\\x{80}-\\x{10FFFF}])?\\.)+"
        "[A-Za-z0-9\\x{80}-\\x{10FFFF}](?:[A-Za-z0-9\\x{80}-\\x{10FFFF}-]*[A-Za-z0-9\\x{80}-\\x{10FFFF}])?"
        "|\\[[0-9]{1,3}(?:\\.[0-9]{1,3}){3}\\])$"));
    const QString a = adresse.trimmed();
    for (const QChar c : a)
        if (c.unicode() >= 0x80 && !c.isPrint())
            return {};  // no invisible controls or line separators either
    if (a.size() > 254 || a.lastIndexOf(QLatin1Char('@')) > 64 || !valide.match(a).hasMatch())
        return {};
    return QStringLiteral("mailto:") + QString::fromLatin1(QUrl::toPercentEncoding(a, "@!$'*+="));
}

void menEnvoyerMail_Click()
{
    const int slot = navigation().contact();
    if (!fctContactVivant(slot))
        return;
    const QString& email = tabContact[slot].Email;
    const QString mailto = fctMailto(email);
    if (email.trimmed().isEmpty()) {
        platform::messageBox(QStringLiteral("Ce contact n'a pas d'email !"), platform::Boutons::OK,
                             platform::Icone::Information, QStringLiteral("Email du contact manquant !"));
        return;
    }
    if (mailto.isEmpty()) {
        platform::messageBox(QStringLiteral("L'email de ce contact n'est pas une adresse utilisable :\n%1")
                                 .arg(email.trimmed().left(254)),
                             platform::Boutons::OK, platform::Icone::Information,
                             QStringLiteral("Email du contact inutilisable !"));
        return;
    }
    platform::fenetres().ouvrirUrl(QUrl(mailto, QUrl::StrictMode));
}

void menOuvrirLogiciel_Click()
{
    subMontrerFenetrePrincipale();
}

void menSystrayQuitter_Click()
{
    quitterApplication = true;
    frmPrincipal->demanderFermeture();
}

void menPanneau_Click(int numero)
{
    if (navigation().panneau() == numero) {
        subCacherMenus(false);
    } else {
        subCacherMenus(true);
        menOuvrirLogiciel_Click();
        subOuvrirMenu(numero);
    }
    subInitAgenda();
}
