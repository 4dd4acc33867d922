// The navigation state: the day, the panel, the hour and the chosen
// occurrence live in one object the widgets follow, and every "show this
// appointment" goes through allerA. Each command is one action, whichever
// way the user reaches it.
#include "agenda/jour_selectionne.h"
#include "editing/interactions.h"
#include "agenda/navigation.h"
#include "editing/aller_a.h"
#include "editing/commandes.h"
#include "store/occurrences_agenda.h"
#include "ui/frm_menu.h"
#include "ui/numeros.h"
#include "widgets/liste_triee.h"
#include "store/changements.h"
#include "store/horaires.h"
#include "store/state.h"
#include "support/fenetre.h"
#include "ui/etat_fenetre.h"
#include "ui/frm_principal.h"
#include "ui/navigation.h"
#include "widgets/calendrier_mois.h"
#include "widgets/controles.h"

#include <QApplication>
#include <QSignalSpy>

namespace {

class NavigationTest : public FenetreTest {
protected:
    void SetUp() override
    {
        FenetreTest::SetUp();
        demarrer();
        // A weekly series on Wednesdays from 07/04/2004, and a single one.
        chorale = rdv("07/04/2004", "09:00", "Chorale");
        Horaire hebdo;
        hebdo.regle = "FREQ=WEEKLY";
        poserHoraire(chorale, hebdo);
        dentiste = rdv("05/05/2004", "14:00", "Dentiste");
        signalerChangement();
    }
    int rdv(const char* date, const char* debut, const char* titre)
    {
        const int k = ++dernierRendezvous;
        tabRendezvous[k] = Rendezvous{};
        tabRendezvous[k].Date = QString::fromLatin1(date);
        tabRendezvous[k].Heure_debut = QString::fromLatin1(debut);
        tabRendezvous[k].Titre = QString::fromUtf8(titre);
        return k;
    }
    int chorale = 0;
    int dentiste = 0;
};

TEST_F(NavigationTest, TheCalendarShowsTheNavigationsDayAndAPickOnItMovesIt)
{
    QSignalSpy changes(&navigation(), &Navigation::change);
    setJourSelectionne(QDate(2004, 5, 12));
    EXPECT_EQ(navigation().jour(), QDate(2004, 5, 12));
    EXPECT_EQ(f().Calendrier->selectedDate(), QDate(2004, 5, 12));
    EXPECT_EQ(changes.count(), 1);
    setJourSelectionne(QDate(2004, 5, 12));
    EXPECT_EQ(changes.count(), 1) << "no change, no signal";

    f().Calendrier->setSelectedDate(QDate(2004, 6, 2));  // as a click on the grid does
    Calendrier_DateClick();
    EXPECT_EQ(navigation().jour(), QDate(2004, 6, 2));
    EXPECT_EQ(jourSelectionne(), QDate(2004, 6, 2));
}

// Each row of a series is its own occurrence: the selection carries the
// day, so the view and the commands act on the one the user is on.
TEST_F(NavigationTest, ARowOfASeriesIsChosenWithItsOccurrencesDay)
{
    const struct { QDate jour; int slot; QDate attendu; } cas[] = {
        {QDate(2004, 4, 7), chorale, QDate(2004, 4, 7)},     // the first Wednesday
        {QDate(2004, 5, 12), chorale, QDate(2004, 5, 12)},   // a later one
        {QDate(2004, 5, 5), dentiste, QDate(2004, 5, 5)},    // a single appointment on its day
        {QDate(2004, 5, 12), dentiste, QDate(2004, 5, 5)},   // shown away from its day: its own
    };
    for (const auto& c : cas) {
        setJourSelectionne(c.jour);
        navigation().choisir(c.slot);
        EXPECT_EQ(navigation().selection(), (Selection{c.slot, c.attendu})) << c.jour.toString().toStdString();
    }
    navigation().choisir(0);
    EXPECT_EQ(navigation().selection(), Selection{});
}

TEST_F(NavigationTest, AllerAOpensTheViewInPlaceOrGoesToTheOccurrencesDay)
{
    f().show();
    // Chosen in the agenda as it stands: the view opens over it.
    setJourSelectionne(QDate(2004, 5, 12));
    subOuvrirMenu(PANNEAU_AGENDA);
    navigation().choisir(chorale);
    allerA(navigation().selection());
    EXPECT_TRUE(f().pctMenuVoirRV->isVisible());
    EXPECT_EQ(f().lblFVoir_Date->text(), QStringLiteral("12/05/2004"));
    EXPECT_EQ(navigation().jour(), QDate(2004, 5, 12));

    // From elsewhere (a reminder, a search): the agenda on the occurrence's
    // day, its hour selected, whatever was shown before.
    subOuvrirMenu(PANNEAU_CONTACTS);
    allerA({chorale, QDate(2004, 6, 2)});
    EXPECT_EQ(navigation().panneau(), PANNEAU_AGENDA);
    EXPECT_EQ(navigation().jour(), QDate(2004, 6, 2));
    EXPECT_EQ(navigation().heure(), 9);
    EXPECT_EQ(navigation().selection(), (Selection{chorale, QDate(2004, 6, 2)}));
    EXPECT_EQ(f().lblFVoir_Date->text(), QStringLiteral("02/06/2004"));
    EXPECT_EQ(f().Calendrier->selectedDate(), QDate(2004, 6, 2));

    // Nothing for a slot that holds no appointment.
    allerA({dernierRendezvous + 1, QDate(2004, 6, 9)});
    EXPECT_EQ(navigation().jour(), QDate(2004, 6, 2));
}

TEST_F(NavigationTest, TheActionsAreEnabledFromTheSelection)
{
    setJourSelectionne(QDate(2004, 5, 12));
    subOuvrirMenu(PANNEAU_AGENDA);
    navigation().choisir(0);
    for (QAction* a : {frmMenu->menVoirRV, frmMenu->menModifRV, frmMenu->menSupprimerRV})
        EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
    navigation().choisir(chorale);
    for (QAction* a : {frmMenu->menVoirRV, frmMenu->menModifRV, frmMenu->menSupprimerRV})
        EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();

    // The contacts' commands need a contact on the list's line; adding one
    // needs nothing, and both contact menus hold that same action.
    subOuvrirMenu(PANNEAU_CONTACTS);
    EXPECT_FALSE(frmMenu->menVoirContact->isEnabled()) << "the list says Aucun contact";
    EXPECT_TRUE(frmMenu->menAjouterContact->isEnabled());
    EXPECT_TRUE(frmMenu->rubMenu3b->actions().contains(frmMenu->menAjouterContact));
    EXPECT_TRUE(frmMenu->rubMenu3->actions().contains(frmMenu->menAjouterContact));
}

// Deleting one occurrence of a series, by the action bar's button, the
// popup menu and the Delete key: each asks how far, and takes away the
// occurrence of the row the user is on, the series staying.
TEST_F(NavigationTest, EveryWayOfDeletingTakesTheOccurrenceOfTheRow)
{
    f().show();
    QApplication::setActiveWindow(&f());
    const QDate mercredi(2004, 5, 12);
    const struct { const char* chemin; const char* heure; std::function<void(int)> supprimer; } cas[] = {
        {"bouton", "10:00", [this](int h) {
             lblAgendaTitre_MouseDown(h, Qt::RightButton);
             emit f().imgBAction[ACTION_SUPPRIMER_RV]->click();
         }},
        {"menu", "11:00", [this](int h) {
             lblAgendaTitre_MouseDown(h, Qt::RightButton);
             frmMenu->menSupprimerRV->trigger();
         }},
        {"touche", "12:00", [this](int h) {
             f().lblAgendaTitre[h]->setFocus(Qt::OtherFocusReason);
             touche(Qt::Key_Delete);
         }},
    };
    Horaire hebdo;
    hebdo.regle = "FREQ=WEEKLY";
    for (const auto& c : cas) {
        const int slot = rdv("07/04/2004", c.heure, c.chemin);
        poserHoraire(slot, hebdo);
        signalerChangement();
        setJourSelectionne(mercredi);
        subOuvrirMenu(PANNEAU_AGENDA);
        const int h = QString::fromLatin1(c.heure).left(2).toInt();
        ASSERT_EQ(f().lblAgendaTitre[h]->Tag, QString::number(slot)) << c.chemin;
        messages.clear();
        reponses = {platform::Reponse::Seulement};
        c.supprimer(h);
        ASSERT_EQ(messages.size(), 1u) << c.chemin;
        EXPECT_EQ(messages[0].titre, QStringLiteral("Suppression d'un rendez-vous ?")) << c.chemin;
        const auto porte = [slot](const QDate& jour) {
            for (const Occurrence& o : occurrencesDuJour(jour))
                if (o.slot == slot)
                    return true;
            return false;
        };
        EXPECT_FALSE(porte(mercredi)) << c.chemin;
        EXPECT_TRUE(porte(mercredi.addDays(7))) << c.chemin;
        EXPECT_TRUE(porte(mercredi.addDays(-7))) << c.chemin;
    }
}

} // namespace
