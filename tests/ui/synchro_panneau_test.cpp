// The synchronisation panel of the real window against real servers on
// loopback: Radicale for an account, a TLS server with a self-signed
// certificate. Saving needs the desktop keyring: synchro_panneau.sh runs
// this program on a private session bus with gnome-keyring.
#include "app/compte_synchro.h"
#include "app/planificateur_synchro.h"
#include "app/synchro_fenetre.h"
#include "store/operations.h"
#include "store/state.h"
#include "support/fenetre.h"
#include "synchro/client_bloquant.h"
#include "synchro/compte_enregistre.h"
#include "synchro/erreur.h"
#include "synchro/synchroniseur.h"
#include "synchro/trousseau.h"
#include "synchro/serveurs.h"
#include "ui/panneau_synchro.h"
#include "widgets/fenetres.h"

#include <QComboBox>
#include <QDialog>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

class PanneauServeurTest : public FenetreTest {
protected:
    void SetUp() override
    {
        FenetreTest::SetUp();
        creerBase();
        demarrer();
    }

    PanneauSynchro& panneau()
    {
        subOuvrirSynchro();
        return *panneauSynchro();
    }

    // Typed as the user does, so the panel sees the edit.
    static void saisir(QLineEdit* champ, const QString& texte)
    {
        champ->selectAll();
        QTest::keyClick(champ, Qt::Key_Delete);
        QTest::keyClicks(champ, texte);
    }

    // Tester, then its answer.
    static QString tester(PanneauSynchro& p)
    {
        p.boutonTester()->click();
        EXPECT_TRUE(QTest::qWaitFor([&] { return p.boutonTester()->isEnabled(); }, 30000));
        return p.resultatTest()->text();
    }

    static QStringList textes(QComboBox* c)
    {
        QStringList l;
        for (int i = 0; i < c->count(); ++i)
            l << c->itemText(i);
        return l;
    }

    // The account as a second client reads the server with it.
    static synchro::Compte acces(const ServeurEssai& serveur)
    {
        synchro::Compte c;
        c.adresse = serveur.adresse;
        c.utilisateur = serveur.utilisateur;
        c.motDePasse = serveur.motDePasse;
        return c;
    }

    // The run the change timer asks for, ten seconds after a change.
    static synchro::BilanSynchro runApresChangement(QSignalSpy& fin)
    {
        EXPECT_TRUE(planificateurSynchro()->apresChangement().enabled());
        planificateurSynchro()->apresChangement().fire();
        return finDuRun(fin);
    }

    // The end of the run going on or about to begin.
    static synchro::BilanSynchro finDuRun(QSignalSpy& fin)
    {
        EXPECT_TRUE(fin.count() > 0 || fin.wait(30000));
        return fin.isEmpty() ? synchro::BilanSynchro{} : fin.takeFirst().at(0).value<synchro::BilanSynchro>();
    }
};

// A wrong password is said and keeps nothing; the right one lists the
// calendars that take events and the address books; Enregistrer keeps the
// account in the settings and the password in the keyring only, and the
// first run goes; a contact added then reaches the server ten seconds later.
TEST_F(PanneauServeurTest, AnAccountTestedSavedAndSynchronisedFromThePanel)
{
    auto serveur = demarrerRadicale();
    ASSERT_TRUE(serveur->demarre()) << serveur->erreur.toStdString();
    PanneauSynchro& p = panneau();
    saisir(p.champAdresse(), serveur->adresse.toString());
    saisir(p.champUtilisateur(), QStringLiteral("alice"));
    saisir(p.champMotDePasse(), QStringLiteral("pas-le-bon"));
    EXPECT_TRUE(tester(p).contains(QStringLiteral("refuse l'identifiant ou le mot de passe"))) << p.resultatTest()->text().toStdString();
    EXPECT_FALSE(p.boutonEnregistrer()->isEnabled());

    saisir(p.champMotDePasse(), serveur->motDePasse);
    const QString resultat = tester(p);
    EXPECT_TRUE(resultat.startsWith(QStringLiteral("Connexion réussie : 1 agenda de rendez-vous, 1 carnet d'adresses.")))
        << resultat.toStdString();
    // The tasks-only calendar holds no appointment: not offered.
    EXPECT_EQ(textes(p.choixAgenda()), (QStringList{QStringLiteral("Travail"), QStringLiteral("Aucun")}));
    EXPECT_EQ(textes(p.choixCarnet()), (QStringList{QStringLiteral("Contacts"), QStringLiteral("Aucun")}));
    ASSERT_TRUE(p.boutonEnregistrer()->isEnabled());

    QSignalSpy fin(synchroniseurFenetre(), &synchro::Synchroniseur::termine);
    p.boutonEnregistrer()->click();
    const std::optional<synchro::CompteEnregistre> garde = synchro::lireCompte();
    ASSERT_TRUE(garde.has_value());
    EXPECT_EQ(garde->adresse, serveur->adresse);
    EXPECT_EQ(garde->utilisateur, QStringLiteral("alice"));
    EXPECT_EQ(garde->agenda, serveur->agenda);
    EXPECT_EQ(garde->carnet, serveur->carnet);
    QString erreur;
    EXPECT_EQ(synchro::lireMotDePasse(synchro::cleTrousseau(serveur->adresse.toString(), QStringLiteral("alice")), erreur),
              serveur->motDePasse)
        << erreur.toStdString();
    EXPECT_TRUE(p.champMotDePasse()->text().isEmpty());
    for (QDirIterator i(dossier.path(), QDir::Files, QDirIterator::Subdirectories); i.hasNext();) {
        QFile f(i.next());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_FALSE(f.readAll().contains(serveur->motDePasse.toUtf8())) << f.fileName().toStdString();
    }
    synchro::BilanSynchro bilan = finDuRun(fin);
    EXPECT_TRUE(bilan.reussi) << bilan.message.toStdString();
    EXPECT_TRUE(p.dernierResultat()->text().startsWith(QStringLiteral("Réussie le "))) << p.dernierResultat()->text().toStdString();
    EXPECT_TRUE(p.boutonSynchroniser()->isEnabled());

    Contact c;
    c.Nom = QStringLiteral("Verne");
    c.Prenom = QStringLiteral("Jules");
    ASSERT_GT(fctAjouterContact(c).slot, 0);
    bilan = runApresChangement(fin);
    EXPECT_TRUE(bilan.reussi) << bilan.message.toStdString();
    EXPECT_EQ(bilan.envoyes, 1);
    synchro::ClientBloquant client(acces(*serveur));
    synchro::Collection carnet;
    carnet.url = serveur->carnet;
    carnet.carnet = true;
    EXPECT_EQ(client.lireCollection(carnet).valeur.presents.size(), 1);

    // "Synchroniser maintenant" waits while a run goes on, then says its end.
    p.boutonSynchroniser()->click();
    EXPECT_FALSE(p.boutonSynchroniser()->isEnabled());
    // The last result stays in sight meanwhile.
    EXPECT_TRUE(p.dernierResultat()->text().startsWith(QStringLiteral("Synchronisation en cours… Précédente : Réussie le ")))
        << p.dernierResultat()->text().toStdString();
    bilan = finDuRun(fin);
    EXPECT_TRUE(bilan.reussi) << bilan.message.toStdString();
    EXPECT_TRUE(p.boutonSynchroniser()->isEnabled());
}

// A server whose certificate no authority signs: its fingerprint shows,
// and once trusted the connection goes through (to a server that then
// refuses the password); the saved account of that server keeps it.
TEST_F(PanneauServeurTest, ASelfSignedCertificateShowsItsFingerprintAndCanBeTrustedForThatServer)
{
    QString certificat, cle, erreur;
    const QByteArray empreinte = creerCertificat(dossier.path(), certificat, cle, erreur);
    ASSERT_FALSE(empreinte.isEmpty()) << erreur.toStdString();
    auto serveur = demarrerFactice(QStringLiteral("401"), certificat, cle);
    ASSERT_TRUE(serveur->demarre()) << serveur->erreur.toStdString();
    synchro::CompteEnregistre compte;
    compte.adresse = serveur->adresse;
    compte.utilisateur = QStringLiteral("alice");
    compte.carnet = QUrl(serveur->adresse.resolved(QUrl(QStringLiteral("contacts/"))));
    ASSERT_TRUE(synchro::enregistrerCompte(compte, erreur)) << erreur.toStdString();

    PanneauSynchro& p = panneau();
    EXPECT_EQ(p.champAdresse()->text(), serveur->adresse.toString());
    saisir(p.champMotDePasse(), QStringLiteral("secret"));
    EXPECT_TRUE(tester(p).contains(QStringLiteral("n'est pas reconnu"))) << p.resultatTest()->text().toStdString();
    ASSERT_TRUE(p.empreinte()->isVisibleTo(&p));
    EXPECT_TRUE(p.empreinte()->text().contains(synchro::empreinteLisible(empreinte)));
    ASSERT_TRUE(p.boutonApprouver()->isVisibleTo(&p));

    p.boutonApprouver()->click();  // and the test again
    EXPECT_TRUE(QTest::qWaitFor([&] { return p.boutonTester()->isEnabled(); }, 30000));
    EXPECT_TRUE(p.resultatTest()->text().contains(QStringLiteral("(401)"))) << p.resultatTest()->text().toStdString();
    EXPECT_FALSE(p.empreinte()->isVisibleTo(&p));
    ASSERT_TRUE(synchro::lireCompte().has_value());
    EXPECT_EQ(synchro::lireCompte()->certificatsApprouves, QList<QByteArray>{empreinte});
}

// A record changed on the phone and here: the window asks, with both
// versions; "Garder la mienne" reaches the server at the run ten seconds
// later, and the server's version is gone from it.
TEST_F(PanneauServeurTest, AConflictIsAskedInTheWindowAndKeepingMineReachesTheServer)
{
    auto serveur = demarrerRadicale();
    ASSERT_TRUE(serveur->demarre()) << serveur->erreur.toStdString();
    Rendezvous rv;
    rv.Titre = QStringLiteral("Dentiste");
    rv.Date = QStringLiteral("14/12/2026");
    rv.Heure_debut = QStringLiteral("09:00");
    rv.Heure_fin = QStringLiteral("10:00");
    const int slot = fctAjouterRendezvous(rv).slot;
    ASSERT_GT(slot, 0);
    const QString uid = tabRendezvous[slot].identite.Uid;
    ASSERT_FALSE(uid.isEmpty());
    synchro::CompteEnregistre compte;
    compte.adresse = serveur->adresse;
    compte.utilisateur = serveur->utilisateur;
    compte.agenda = serveur->agenda;
    compte.nomAgenda = QStringLiteral("Travail");
    QString erreur;
    ASSERT_TRUE(fctEnregistrerCompteSynchro(compte, serveur->motDePasse, erreur)) << erreur.toStdString();
    QSignalSpy fin(synchroniseurFenetre(), &synchro::Synchroniseur::termine);
    planificateurSynchro()->demarrer();
    synchro::BilanSynchro bilan = finDuRun(fin);
    ASSERT_TRUE(bilan.reussi) << bilan.message.toStdString();
    ASSERT_EQ(bilan.envoyes, 1);

    ASSERT_FALSE(serveur->telephone({QStringLiteral("evenement"), serveur->agenda.toString(), uid,
                                     QStringLiteral("Dentiste (téléphone)")})
                     .isNull())
        << serveur->erreur.toStdString();
    rv = tabRendezvous[slot];
    rv.Titre = QStringLiteral("Dentiste (ici)");
    ASSERT_TRUE(fctModifierRendezvous(slot, rv).reussi());
    QStringList questions;
    platform::fenetres().afficherModal = [&](QDialog* d) {
        QStringList textes;
        for (QLabel* l : d->findChildren<QLabel*>())
            textes << l->text();
        questions << textes.join(QLatin1Char('|'));
        for (QPushButton* b : d->findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("Garder la mienne"))
                b->click();
    };
    PanneauSynchro& p = panneau();
    p.boutonSynchroniser()->click();
    bilan = finDuRun(fin);
    EXPECT_EQ(bilan.conflitsEnAttente.size(), 1) << bilan.message.toStdString();
    QTest::qWait(50);
    ASSERT_EQ(questions.size(), 1);
    EXPECT_TRUE(questions[0].contains(QStringLiteral("Dentiste (ici)"))) << questions[0].toStdString();
    EXPECT_TRUE(questions[0].contains(QStringLiteral("Dentiste (téléphone)"))) << questions[0].toStdString();
    EXPECT_EQ(tabRendezvous[slot].Titre, QStringLiteral("Dentiste (ici)"));

    bilan = runApresChangement(fin);
    EXPECT_TRUE(bilan.reussi) << bilan.message.toStdString();
    EXPECT_TRUE(bilan.conflitsEnAttente.isEmpty());
    synchro::ClientBloquant client(acces(*serveur));
    synchro::Collection agenda;
    agenda.url = serveur->agenda;
    agenda.agenda = agenda.evenements = true;
    QList<QUrl> elements;
    for (const synchro::VersionElement& v : client.lireCollection(agenda).valeur.presents)
        elements << v.url;
    const QList<synchro::ElementDistant> recus = client.recuperer(agenda, elements).valeur;
    ASSERT_EQ(recus.size(), 1);
    EXPECT_TRUE(recus[0].donnees.contains("SUMMARY:Dentiste (ici)")) << recus[0].donnees.toStdString();
}

} // namespace
