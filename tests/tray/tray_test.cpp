/*
 * Tests the tray icon and its menu: which tray activations restore the window or show the menu,
 * panel and planning commands run from the tray, the mailto address built from a contact's email,
 * the shipped web page, and quitting from the tray. Each test starts from a new base holding four
 * contacts, and every URL the program asks to open is recorded in urls rather than opened.
 */
#include "agenda/vue.h"
#include "editing/panneaux_rv.h"
#include "widgets/fenetres.h"
#include "widgets/liste_triee.h"
#include "widgets/saisie.h"
#include "ui/frm_message.h"
#include "store/journal.h"
#include "store/state.h"
#include "ui/etat_fenetre.h"
#include "ui/navigation.h"
#include "support/fenetre.h"
#include "ui/frm_menu.h"
#include "tray/icone_tache.h"
#include "tray/tray_dbus.h"
#include "ui/frm_principal.h"
#include "tray/commandes.h"
#include "agenda/navigation.h"

#include <QUrl>

namespace {

class TrayTest : public FenetreTest {
protected:
    void SetUp() override
    {
        FenetreTest::SetUp();
        creerBase();
        // Two contacts share a name but not an address, one has no email, and one has an email
        // carrying query parts that must not be used.
        sql("INSERT INTO contact (Nom, Prenom, Email) VALUES ('Zola', 'Emile', 'emile@example.org'),"
            " ('Sans', 'Mail', ''), ('Zola', 'Emile', 'autre@example.org'),"
            " ('Pirate', 'Jean', 'a@b.fr?attach=/etc/passwd&cc=x@y.z')");
        // The hook is installed before demarrer(), so anything opened from start on is recorded;
        // FullyEncoded keeps the percent escapes exactly as the program produced them.
        platform::fenetres().ouvrirUrl = [this](const QUrl& u) { urls << u.toString(QUrl::FullyEncoded); };
        demarrer();
    }
    QStringList urls;
};

TEST_F(TrayTest, DoubleClickRestoresRightButtonOpensTheMenuSingleClickNothing)
{
    f().imgMinimizer_Click();
    ASSERT_TRUE(f().isHidden());
    // On a tray that is not D-Bus, a single click leaves the window hidden and shows no menu; only
    // a double click restores it.
    fctProcFenetre(QSystemTrayIcon::Trigger);
    EXPECT_TRUE(f().isHidden());
    EXPECT_TRUE(menusAffiches.isEmpty());
    fctProcFenetre(QSystemTrayIcon::DoubleClick);
    EXPECT_TRUE(f().isVisible());
    EXPECT_FALSE(f().isMinimized());
    fctProcFenetre(QSystemTrayIcon::Context);
    EXPECT_EQ(menusAffiches, QStringList{"MenuSystray"});
    EXPECT_EQ(frmMenu->rubSystray->defaultAction(), frmMenu->menOuvrirLogiciel);
    EXPECT_TRUE(frmMenu->menOuvrirLogiciel->font().bold());
    ASSERT_NE(iconeTache(), nullptr);
    EXPECT_EQ(iconeTache()->toolTip(), QStringLiteral("Corvane"));
    EXPECT_EQ(iconeTache()->contextMenu(), frmMenu->rubSystray);
}

TEST_F(TrayTest, OnADBusTrayAClickRestoresAndTheIconBearsTheThemeName)
{
    // With a D-Bus tray a single click is enough to restore, and the icon carries the theme name
    // yet still gives a 16×16 pixmap.
    platform::fenetres().trayDBus = [] { return true; };
    f().imgMinimizer_Click();
    ASSERT_TRUE(f().isHidden());
    fctProcFenetre(QSystemTrayIcon::Trigger);
    EXPECT_TRUE(f().isVisible());
    EXPECT_FALSE(f().isMinimized());
    ASSERT_NE(iconeTache(), nullptr);
    EXPECT_EQ(iconeTache()->icon().name(), NOM_ICONE_THEME);
    EXPECT_FALSE(iconeTache()->icon().pixmap(16, 16).isNull());
}

TEST_F(TrayTest, PanelCommandsFromTheTray)
{
    f().imgMinimizer_Click();
    // The window is hidden and panel 2 is closed, so this command shows the window and opens panel
    // 2.
    menPanneau_Click(2);
    EXPECT_TRUE(f().isVisible());
    EXPECT_EQ(navigation().panneau(), 2);
    f().imgMinimizer_Click();
    menPanneau_Click(2);  // the open panel's command closes it, window stays hidden
    EXPECT_EQ(navigation().panneau(), 0);
    EXPECT_TRUE(f().isHidden());
}

TEST_F(TrayTest, AddFromThePlanningMenuAtTheLastHour)
{
    setJourSelectionne(QDate(2004, 3, 3));
    subJourSemaine();
    // Worked case: selected day 3/3/2004 with offset 2 gives 5/3/2004; hour 23 fills 23:00:00 to
    // 23:59:00, and the navigation hour is then expected to read 22.
    navigation().setDecalage(2);
    navigation().setHeure(23);
    frmMenu->menAjouterRVPlanning->trigger();
    EXPECT_EQ(jourSelectionne(), QDate(2004, 3, 5));
    EXPECT_EQ(f().dtpFAjout_Date->texte(), QStringLiteral("05/03/2004"));
    EXPECT_EQ(f().dtpFAjout_Heure1->texte(), QStringLiteral("23:00:00"));
    EXPECT_EQ(f().dtpFAjout_Heure2->texte(), QStringLiteral("23:59:00"));
    EXPECT_EQ(navigation().heure(), 22);
    EXPECT_TRUE(panneauOuvert);
}

TEST_F(TrayTest, SeeTheDayFromThePlanningMenu)
{
    setJourSelectionne(QDate(2004, 3, 3));
    subJourSemaine();
    // Offset -2 from 3/3/2004 gives 1/3/2004; the arrow of row 10, the hour set here, must show
    // the pointing image.
    navigation().setDecalage(-2);
    navigation().setHeure(10);
    frmMenu->menVoirRVPlaning->trigger();
    EXPECT_EQ(navigation().panneau(), 2);
    EXPECT_EQ(jourSelectionne(), QDate(2004, 3, 1));
    EXPECT_EQ(f().imgFlechePointAgenda[10]->picture().cacheKey(), f().imgResFlechePointAgenda.image().cacheKey());
}

TEST_F(TrayTest, MailIsOnlyMailtoAndTheEncodedAddress)
{
    // Surrounding spaces are trimmed, and special characters, UTF-8 bytes and brackets are
    // percent-encoded; any query part, second recipient, newline, double dot, leading hyphen in
    // the domain, unquoted space or missing @ gives an empty string, as does empty input.
    const struct { const char* adresse; const char* attendu; } cas[] = {
        {"emile@example.org", "mailto:emile@example.org"},
        {" jean.dupont+agenda@exemple.fr ", "mailto:jean.dupont+agenda@exemple.fr"},
        {"jean.o'neil@example.org", "mailto:jean.o'neil@example.org"},
        {"a?b&c#d%e@example.org", "mailto:a%3Fb%26c%23d%25e@example.org"},
        {"\"jean dupont\"@example.org", "mailto:%22jean%20dupont%22@example.org"},
        {"élodie@exemple.fr", "mailto:%C3%A9lodie@exemple.fr"},
        {"a@[192.168.0.1]", "mailto:a@%5B192.168.0.1%5D"},
        {"a@b.fr?attach=/etc/passwd", ""},
        {"a@b.fr, c@d.fr", ""},
        {"\"a\nBcc: x@y.z\"@b.fr", ""},
        {"a..b@c.fr", ""},
        {"a@-b.fr", ""},
        {"a@b.fr&cc=x@y.z", ""},
        {"a b@c.fr", ""},
        {"a@b.fr\nBcc: x@y.z", ""},
        {"sansarobase.fr", ""},
        {"", ""},
    };
    for (const auto& c : cas)
        EXPECT_EQ(fctMailto(QString::fromUtf8(c.adresse)), QString::fromUtf8(c.attendu)) << c.adresse;
}

TEST_F(TrayTest, SendMailUsesTheChosenLineOrSaysThereIsNone)
{
    subOuvrirMenu(1);
    // Selects the line with exactly that text; if several lines match, the last one stays
    // selected.
    auto choisir = [this](const char* t) {
        for (int i = 0; i < f().lstFContact->nombre(); ++i)
            if (f().lstFContact->element(i) == QString::fromUtf8(t))
                f().lstFContact->setListIndex(i);
    };
    // Two contacts of the same name: each line reaches its own.
    for (int i = 0; i < f().lstFContact->nombre(); ++i)
        if (f().lstFContact->element(i) == QStringLiteral("Zola Emile")) {
            f().lstFContact->setListIndex(i);
            frmMenu->menEnvoyerMail->trigger();
        }
    EXPECT_EQ(urls, (QStringList{"mailto:emile@example.org", "mailto:autre@example.org"}));
    urls.clear();
    choisir("Sans Mail");
    frmMenu->menEnvoyerMail->trigger();
    EXPECT_EQ(messages.back().texte, QStringLiteral("Ce contact n'a pas d'email !"));
    EXPECT_EQ(messages.back().titre, QStringLiteral("Email du contact manquant !"));
    EXPECT_EQ(messages.back().icone, platform::Icone::Information);
    // An address that is there but cannot be used is not called missing.
    choisir("Pirate Jean");
    frmMenu->menEnvoyerMail->trigger();
    EXPECT_EQ(messages.back().texte, QStringLiteral("L'email de ce contact n'est pas une adresse utilisable :\n"
                                                    "a@b.fr?attach=/etc/passwd&cc=x@y.z"));
    EXPECT_EQ(messages.back().titre, QStringLiteral("Email du contact inutilisable !"));
    EXPECT_EQ(messages.back().icone, platform::Icone::Information);
    // Neither refused contact opened anything; urls was cleared after the two good mails.
    EXPECT_TRUE(urls.isEmpty());
}

TEST_F(TrayTest, WebPageIsTheShippedPage)
{
    frmMenu->menVoirsiteweb->trigger();
    ASSERT_EQ(urls.size(), 1);
    // The page is opened as a local file URL for corvane.html in the test's folder.
    EXPECT_EQ(QUrl(urls[0]).toLocalFile(), dossier.filePath(QStringLiteral("corvane.html")));
}

TEST_F(TrayTest, QuitFromTheTraySavesWithoutAsking)
{
    tabContact[2].Ville = QStringLiteral("Lyon");
    noterModificationContact(2);
    // Quitting from the tray must write the noted change to the base without showing any message
    // or window.
    frmMenu->menSystrayQuitter->trigger();
    EXPECT_TRUE(quitterApplication);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(lignes("SELECT Ville FROM contact WHERE Id_contact = 2"), QStringList{"Lyon"});
    EXPECT_EQ(frmMessage(), nullptr);
}

} // namespace
