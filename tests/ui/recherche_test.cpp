/*
 * Drives the search panel through the real main window. The fixture fills a fresh base with two
 * contacts and two appointments, starts the window and makes it active. Each test opens the panel
 * by Ctrl+F or a menu, sets or types the field's text, reads the list's rows and checks where
 * Return, a double click and Escape leave the navigation and the focus. The panel is read anew
 * through panneauRecherche at each call, and the tests assert it is non-null before using it.
 */
#include "agenda/jour_selectionne.h"
#include "store/operations.h"
#include "store/state.h"
#include "support/fenetre.h"
#include "ui/etat_fenetre.h"
#include "ui/navigation.h"
#include "ui/frm_menu.h"
#include "ui/frm_principal.h"
#include "ui/panneau_recherche.h"
#include "widgets/controles.h"
#include "widgets/liste_triee.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

namespace {

// The real window: keys go where the keyboard sends them, to the focus.
class RechercheFenetreTest : public FenetreTest {
protected:
    void SetUp() override
    {
        FenetreTest::SetUp();
        // The base is created and filled before demarrer, so the window starts on these rows.
        creerBase();
        // The first test expects "orle" to find this contact through its town, written here with
        // its accent.
        sql("INSERT INTO contact (Nom, Prenom, Ville) VALUES ('Martin', 'Paul', 'Orléans'), ('Durand', 'Léa', '')");
        // Id_contact 1 on the second appointment ties it to Martin Paul, which is how typing
        // MARTIN later lists it after the contact.
        sql("INSERT INTO rendezvous (Date, Heure_debut, Heure_fin, Titre, Priorite, Id_contact) VALUES"
            " ('05/03/2004', '09:00', '10:00', 'Dentiste', 2, 0),"
            " ('08/03/2004', '14:30', '15:00', 'Vétérinaire', 0, 1)");
        demarrer();
        f().show();
        // Without an active window, the keys sent by touche would not reach the focused widget.
        QApplication::setActiveWindow(&f());
    }
    PanneauRecherche* panneau() { return panneauRecherche(); }
    QStringList lignes()
    {
        QStringList l;
        // Rows are taken in the list's order, so each comparison checks the order as well as the
        // content.
        for (int i = 0; i < panneau()->liste()->count(); ++i)
            l << panneau()->liste()->item(i)->text();
        return l;
    }
};

TEST_F(RechercheFenetreTest, CtrlFOpensTheFieldAndTheListFollowsTheTyping)
{
    touche(Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(panneau());
    ASSERT_TRUE(panneau()->isVisible());
    QWidget* focus = QApplication::focusWidget();
    ASSERT_TRUE(focus);
    EXPECT_EQ(focus->accessibleName(), QStringLiteral("Rechercher"));
    EXPECT_FALSE(focus->accessibleDescription().isEmpty());

    taper(QStringLiteral("orle"));
    EXPECT_EQ(lignes(), QStringList{"Contact : Martin Paul"});
    // The appointment comes by its contact's name, the contact first.
    touche(Qt::Key_A, Qt::ControlModifier);
    taper(QStringLiteral("MARTIN"));
    EXPECT_EQ(lignes(), (QStringList{"Contact : Martin Paul", "Rendez-vous : 08/03/2004 14 h : Vétérinaire"}));
    taper(QStringLiteral("zz"));
    EXPECT_EQ(lignes(), QStringList{});

    // Tab goes between the field and the list and stays in the panel.
    panneau()->champ()->setText(QStringLiteral("veterinaire"));
    touche(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), panneau()->liste());
    touche(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), panneau()->champ());

    // A record deleted while the list is up leaves it.
    ASSERT_TRUE(fctSupprimerRendezvous(2));
    EXPECT_EQ(lignes(), QStringList{});

    touche(Qt::Key_Escape);
    EXPECT_FALSE(panneau()->isVisible());
    EXPECT_TRUE(f().isVisible()) << "Escape closes the search, not the window";
}

TEST_F(RechercheFenetreTest, ReturnOrADoubleClickOpensTheRecordOnItsDay)
{
    const struct {
        const char* texte;
        bool doubleClic;
        bool contact;
    } cas[] = {
        {"veterinaire", false, false},
        {"veterinaire", true, false},
        {"durand", false, true},
        {"durand", true, true},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(std::string(c.texte) + (c.doubleClic ? " double click" : " Return"));
        // Each case starts on 05/03/2004, so the appointment cases prove the day moves to
        // 08/03/2004.
        setJourSelectionne(QDate(2004, 3, 5));
        touche(Qt::Key_F, Qt::ControlModifier);
        ASSERT_TRUE(panneau() && panneau()->isVisible());
        panneau()->champ()->setText(QString::fromUtf8(c.texte));
        ASSERT_EQ(panneau()->liste()->count(), 1);
        if (c.doubleClic) {
            QListWidget* l = panneau()->liste();
            const QPoint centre = l->visualItemRect(l->item(0)).center();
            // A double click is a click, then the second press.
            QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, centre);
            QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, centre);
        } else {
            touche(Qt::Key_Return);
        }
        EXPECT_FALSE(panneau()->isVisible());
        if (c.contact) {
            // Panel 1 is where a contact opens; panel 2, below, is the agenda.
            EXPECT_EQ(navigation().panneau(), 1);
            EXPECT_TRUE(f().pctMenuVoirContact->isVisible());
            EXPECT_EQ(f().lblFContact_Text[0]->text(), QStringLiteral("Durand Léa"));
            touche(Qt::Key_Escape);
            EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(f().lstFContact))
                << "back on the contact's line";
        } else {
            EXPECT_EQ(navigation().panneau(), 2);
            EXPECT_EQ(jourSelectionne(), QDate(2004, 3, 8));
            EXPECT_EQ(navigation().heure(), 14);
            EXPECT_TRUE(f().pctMenuVoirRV->isVisible());
            EXPECT_EQ(f().lblFVoir_Titre->text(), QStringLiteral("Vétérinaire"));
            touche(Qt::Key_Escape);
            EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(f().lblAgendaTitre[14]))
                << "back on the appointment's row";
        }
        // In both branches Escape has closed the view the record opened.
        EXPECT_FALSE(f().pctMenuVoirRV->isVisible() || f().pctMenuVoirContact->isVisible());
    }
}

TEST_F(RechercheFenetreTest, TheMenusOpenItButNotOverAPanelBeingFilled)
{
    // Both menu actions open the same panel, and Escape closes it each time.
    for (QAction* a : {frmMenu->menRechercher, frmMenu->menRechercherRV}) {
        ASSERT_TRUE(a);
        EXPECT_EQ(a->text(), QStringLiteral("Rechercher…"));
        a->trigger();
        ASSERT_TRUE(panneau());
        EXPECT_TRUE(panneau()->isVisible());
        touche(Qt::Key_Escape);
        EXPECT_FALSE(panneau()->isVisible());
    }
    EXPECT_TRUE(frmMenu->rubSystray->actions().contains(frmMenu->menRechercher));
    EXPECT_TRUE(frmMenu->rubMenu->actions().contains(frmMenu->menRechercherRV));

    // What is being typed in an add panel is not hidden under a view.
    frmMenu->menAjouterRV->trigger();
    ASSERT_TRUE(f().pctMenuAjoutRV->isVisible());
    touche(Qt::Key_F, Qt::ControlModifier);
    EXPECT_FALSE(panneau()->isVisible());
    EXPECT_TRUE(f().pctMenuAjoutRV->isVisible());
}

} // namespace
