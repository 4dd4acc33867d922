// Two-way synchronisation of whole diaries through a real server on
// loopback (Radicale, Xandikos): two diaries on one account and a phone
// (python3-caldav) adding, changing and deleting; conflicts in both modes;
// what Corvane does not show kept; a server answering badly.
#include "serveurs.h"

#include "exchange/echange.h"
#include "persistence/emplacement.h"
#include "persistence/schema.h"
#include "persistence/transfert.h"
#include "store/horaires.h"
#include "store/operations.h"
#include "store/regles.h"
#include "store/state.h"
#include "support/fixture.h"
#include "synchro/client_bloquant.h"
#include "synchro/synchroniseur.h"

#include <QEventLoop>
#include <QFile>

#include <functional>

using namespace synchro;

namespace {

using Demarrage = std::unique_ptr<ServeurEssai> (*)();

class SynchroniseurTest : public CorvaneTest, public ::testing::WithParamInterface<Demarrage> {
protected:
    void SetUp() override
    {
        CorvaneTest::SetUp();
        serveur = GetParam()();
        ASSERT_TRUE(serveur->demarre()) << serveur->erreur.toStdString();
        compte.adresse = serveur->adresse;
        compte.utilisateur = serveur->utilisateur;
        compte.motDePasse = serveur->motDePasse;
        compte.delaiSecondes = 10;
        collections.adresse = serveur->adresse;
        collections.agenda = serveur->agenda;
        collections.carnet = serveur->carnet;
    }

    // The diary of that name in the test's folder becomes the open one, read again from its file.
    void ouvrir(const char* nom)
    {
        if (ouvert)
            EXPECT_TRUE(subTransfert(true).reussi);
        ouvert = true;
        resetProgramState();
        const QString chemin = dossier.filePath(QString::fromLatin1(nom));
        if (!QFile::exists(chemin))
            creerBaseVide(chemin);
        subChoisirBase(chemin);
        subTransfert(false);
    }

    BilanSynchro synchroniser(ModeConflits mode = ModeConflits::Copies, Synchroniseur* s = nullptr)
    {
        Synchroniseur local;
        Synchroniseur& sync = s ? *s : local;
        sync.utiliserCompte(compte, collections);
        BilanSynchro bilan;
        QEventLoop boucle;
        QObject::connect(&sync, &Synchroniseur::termine, &boucle, [&](const BilanSynchro& b) {
            bilan = b;
            boucle.quit();
        });
        EXPECT_TRUE(sync.lancer(mode));
        boucle.exec();
        return bilan;
    }

    BilanSynchro reussir(ModeConflits mode = ModeConflits::Copies, Synchroniseur* s = nullptr)
    {
        const BilanSynchro b = synchroniser(mode, s);
        EXPECT_TRUE(b.reussi) << b.message.toStdString();
        return b;
    }

    int rendezvous(const QString& titre) const
    {
        int trouve = 0;
        pourChaqueRendezvous([&](int k) {
            if (tabRendezvous[k].Titre == titre)
                trouve = k;
        });
        return trouve;
    }
    int contact(const QString& nom) const
    {
        int trouve = 0;
        pourChaqueContact([&](int k) {
            if (tabContact[k].Nom == nom)
                trouve = k;
        });
        return trouve;
    }
    QStringList titres() const
    {
        QStringList t;
        pourChaqueRendezvous([&](int k) { t << tabRendezvous[k].Titre; });
        t.sort();
        return t;
    }
    // The items of the server's calendar, as another client reads them.
    QList<ElementDistant> elementsServeur(const QUrl& url)
    {
        ClientBloquant client(compte);
        Collection c;
        c.url = url;
        c.agenda = url == serveur->agenda;
        c.carnet = !c.agenda;
        const Resultat<EtatCollection> liste = client.lireCollection(c);
        EXPECT_TRUE(liste.reussi());
        QList<QUrl> urls;
        for (const VersionElement& v : liste.valeur.presents)
            urls << v.url;
        return client.recuperer(c, urls).valeur;
    }

    // The titles of the server's calendar, sorted.
    QStringList titresServeur()
    {
        QStringList t;
        for (const ElementDistant& e : elementsServeur(serveur->agenda))
            for (const QByteArray& ligne : e.donnees.split('\n'))
                if (ligne.trimmed().startsWith("SUMMARY:"))
                    t << QString::fromUtf8(ligne.trimmed().mid(8));
        t.sort();
        return t;
    }

    int ajouterRv(const QString& titre, const QString& date, int contactLie = 0, const Horaire* h = nullptr)
    {
        Rendezvous rv;
        rv.Titre = titre;
        rv.Date = date;
        rv.Heure_debut = QStringLiteral("09:00");
        rv.Heure_fin = QStringLiteral("10:00");
        rv.slotContactAjoute = contactLie;
        return fctAjouterRendezvous(rv, h).slot;
    }
    int ajouterContact(const QString& nom, const QString& prenom)
    {
        Contact c;
        c.Nom = nom;
        c.Prenom = prenom;
        c.Telephone = QStringLiteral("01 02 03 04 05");
        return fctAjouterContact(c).slot;
    }
    void changerTitre(int slot, const QString& titre)
    {
        Rendezvous v = tabRendezvous[slot];
        v.Titre = titre;
        v.slotContactAjoute = LIEN_INCHANGE;
        ASSERT_TRUE(fctModifierRendezvous(slot, v).reussi());
    }

    std::unique_ptr<ServeurEssai> serveur;
    Compte compte;
    CompteEnregistre collections;
    bool ouvert = false;
};

// Diary A makes a contact, a linked appointment, a series with an exception,
// a whole day over three days; diary B, empty, gets them all; changes and
// deletes go both ways; a phone adds, changes and deletes; a run with
// nothing new is cheap.
TEST_P(SynchroniseurTest, TwoDiariesAndAPhoneOnOneAccount)
{
    ouvrir("a.mdb");
    const int marie = ajouterContact(QStringLiteral("Durand"), QStringLiteral("Marie"));
    ajouterRv(QStringLiteral("Dentiste"), QStringLiteral("14/12/2026"), marie);
    Horaire hebdo;
    hebdo.regle = "FREQ=WEEKLY;COUNT=10";
    hebdo.exceptions.push_back(QDateTime(QDate(2026, 12, 21), QTime(9, 0)));
    ajouterRv(QStringLiteral("Réunion"), QStringLiteral("07/12/2026"), 0, &hebdo);
    Horaire conges;
    conges.journee = true;
    conges.joursEnPlus = 2;
    ajouterRv(QStringLiteral("Congés"), QStringLiteral("24/12/2026"), 0, &conges);
    BilanSynchro b = reussir();
    EXPECT_EQ(b.envoyes, 4);
    EXPECT_EQ(elementsServeur(serveur->agenda).size(), 3);

    ouvrir("b.mdb");
    b = reussir();
    EXPECT_EQ(b.recus, 4);
    EXPECT_EQ(b.envoyes, 0);
    const int dentiste = rendezvous(QStringLiteral("Dentiste"));
    ASSERT_NE(dentiste, 0);
    ASSERT_NE(fctSlotContactLie(tabRendezvous[dentiste]), 0) << "the link travels with the contact's UID";
    EXPECT_EQ(tabContact[fctSlotContactLie(tabRendezvous[dentiste])].Nom, QStringLiteral("Durand"));
    const int reunion = rendezvous(QStringLiteral("Réunion"));
    ASSERT_NE(horaireDe(reunion), nullptr);
    EXPECT_EQ(horaireDe(reunion)->regle, hebdo.regle);
    EXPECT_EQ(horaireDe(reunion)->exceptions, hebdo.exceptions);
    const int c = rendezvous(QStringLiteral("Congés"));
    ASSERT_NE(horaireDe(c), nullptr);
    EXPECT_TRUE(horaireDe(c)->journee);
    EXPECT_EQ(horaireDe(c)->joursEnPlus, 2);

    // Nothing changed: a few requests, nothing moves.
    b = reussir();
    EXPECT_LE(b.requetes, 5);
    EXPECT_EQ(b.recus + b.envoyes + b.supprimes, 0);

    // B changes one and deletes another; A gets both, sends nothing back.
    changerTitre(dentiste, QStringLiteral("Dentiste (déplacé)"));
    ASSERT_TRUE(fctSupprimerRendezvous(rendezvous(QStringLiteral("Congés"))));
    b = reussir();
    EXPECT_EQ(b.envoyes, 1);
    EXPECT_EQ(b.supprimes, 1);
    EXPECT_EQ(elementsServeur(serveur->agenda).size(), 2);
    ouvrir("a.mdb");
    b = reussir();
    EXPECT_EQ(b.recus, 1);
    EXPECT_EQ(b.supprimes, 1);
    EXPECT_EQ(b.envoyes, 0);
    EXPECT_EQ(titres(), (QStringList{QStringLiteral("Dentiste (déplacé)"), QStringLiteral("Réunion")}));

    // The phone adds one, changes it, deletes another.
    const QString url = serveur->telephone(
        {QStringLiteral("evenement"), serveur->agenda.toString(), QStringLiteral("tel-1"), QStringLiteral("Train")});
    ASSERT_FALSE(url.isNull());
    b = reussir();
    EXPECT_EQ(b.recus, 1);
    EXPECT_NE(rendezvous(QStringLiteral("Train")), 0);
    ASSERT_FALSE(serveur->telephone({QStringLiteral("evenement"), serveur->agenda.toString(), QStringLiteral("tel-1"),
                                     QStringLiteral("Train de nuit")})
                     .isNull());
    for (const ElementDistant& e : elementsServeur(serveur->agenda))
        if (e.donnees.contains("Réunion"))
            ASSERT_FALSE(serveur->telephone({QStringLiteral("supprimer"), e.url.toString()}).isNull());
    b = reussir();
    EXPECT_EQ(titres(), (QStringList{QStringLiteral("Dentiste (déplacé)"), QStringLiteral("Train de nuit")}));
    EXPECT_EQ(elementsServeur(serveur->agenda).size(), 2);

    // Everything reached A's file: after a restart the next run has nothing to do.
    ouvrir("a.mdb");
    b = reussir();
    EXPECT_EQ(b.recus + b.envoyes + b.supprimes + b.conflits, 0) << b.message.toStdString();
}

// The same appointment changed in both diaries: without a window the
// server's version takes the record and the local one comes back as a copy
// " (conflit)", sent too; in the window each of the three choices.
TEST_P(SynchroniseurTest, AChangeOnBothSidesLosesNeither)
{
    ouvrir("a.mdb");
    ajouterRv(QStringLiteral("Cinéma"), QStringLiteral("18/12/2026"));
    reussir();
    ouvrir("b.mdb");
    reussir();
    changerTitre(rendezvous(QStringLiteral("Cinéma")), QStringLiteral("Cinéma B"));
    reussir();
    ouvrir("a.mdb");
    changerTitre(rendezvous(QStringLiteral("Cinéma")), QStringLiteral("Cinéma A"));
    BilanSynchro b = reussir(ModeConflits::Copies);
    EXPECT_EQ(b.conflits, 1);
    EXPECT_EQ(titres(), (QStringList{QStringLiteral("Cinéma A (conflit)"), QStringLiteral("Cinéma B")}));
    EXPECT_EQ(elementsServeur(serveur->agenda).size(), 2) << "the copy is sent too";

    // In the window: one appointment per choice, changed in A then in B.
    const struct {
        ChoixConflit choix;
        const char* titre;
        QStringList attendus;  // in B and on the server after the choice
    } cas[] = {
        {ChoixConflit::GarderLaMienne, "Mienne", {QStringLiteral("Mienne B")}},
        {ChoixConflit::GarderCelleDuServeur, "Serveur", {QStringLiteral("Serveur A")}},
        {ChoixConflit::GarderLesDeux, "Deux", {QStringLiteral("Deux A"), QStringLiteral("Deux B (conflit)")}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.titre);
        const QString titre = QString::fromUtf8(c.titre);
        ouvrir("a.mdb");
        ajouterRv(titre, QStringLiteral("19/12/2026"));
        reussir();
        ouvrir("b.mdb");
        reussir();
        ouvrir("a.mdb");
        changerTitre(rendezvous(titre), titre + QStringLiteral(" A"));
        reussir();
        ouvrir("b.mdb");
        changerTitre(rendezvous(titre), titre + QStringLiteral(" B"));
        Synchroniseur s;
        b = reussir(ModeConflits::Demander, &s);
        ASSERT_EQ(b.conflitsEnAttente.size(), 1);
        EXPECT_EQ(b.conflits, 1);
        EXPECT_TRUE(b.conflitsEnAttente[0].resumeLocal.contains(titre + QStringLiteral(" B")));
        EXPECT_TRUE(b.conflitsEnAttente[0].resumeServeur.contains(titre + QStringLiteral(" A")));
        EXPECT_NE(rendezvous(titre + QStringLiteral(" B")), 0) << "both sides stay until the user chooses";
        s.resoudreConflit(b.conflitsEnAttente[0].uid, c.choix);
        b = reussir(ModeConflits::Demander, &s);
        EXPECT_EQ(b.conflits, 0);
        QStringList ici, serveurDit;
        for (const QString& t : titres())
            if (t.startsWith(titre))
                ici << t;
        for (const QString& t : titresServeur())
            if (t.startsWith(titre))
                serveurDit << t;
        EXPECT_EQ(ici, c.attendus);
        EXPECT_EQ(serveurDit, c.attendus);
    }
}

// The window keeps one engine from run to run; a run that finds the server
// unchanged and the diary untouched since the last one skips comparing the
// records. Each kind of change made between two such runs still goes.
TEST_P(SynchroniseurTest, AnEngineKeptBetweenRunsSendsEveryChangeMadeBetweenThem)
{
    ouvrir("a.mdb");
    Synchroniseur fenetre;
    const int contact = ajouterContact(QStringLiteral("Martin"), QStringLiteral("Paul"));
    ajouterRv(QStringLiteral("Piscine"), QStringLiteral("15/12/2026"));
    reussir(ModeConflits::Demander, &fenetre);
    const struct {
        const char* quoi;
        std::function<void()> changer;
        int envoyes, supprimes;
    } cas[] = {
        {"ajout", [&] { ajouterRv(QStringLiteral("Yoga"), QStringLiteral("16/12/2026")); }, 1, 0},
        {"changement", [&] { changerTitre(rendezvous(QStringLiteral("Piscine")), QStringLiteral("Piscine 2")); }, 1, 0},
        {"contact", [&] {
             Contact c = tabContact[contact];
             c.Telephone = QStringLiteral("06 00 00 00 00");
             ASSERT_TRUE(fctModifierContact(contact, c));
         }, 1, 0},
        {"suppression", [&] { ASSERT_TRUE(fctSupprimerRendezvous(rendezvous(QStringLiteral("Yoga")))); }, 0, 1},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.quoi);
        BilanSynchro b = reussir(ModeConflits::Demander, &fenetre);
        EXPECT_EQ(b.recus + b.envoyes + b.supprimes, 0);
        c.changer();
        b = reussir(ModeConflits::Demander, &fenetre);
        EXPECT_EQ(b.envoyes, c.envoyes);
        EXPECT_EQ(b.supprimes, c.supprimes);
    }
    EXPECT_EQ(elementsServeur(serveur->agenda).size(), 1);
    bool telephone = false;
    for (const ElementDistant& e : elementsServeur(serveur->carnet))
        telephone = telephone || e.donnees.contains("06 00 00 00 00");
    EXPECT_TRUE(telephone);
}

// In the window, a conflict answered "Plus tard" keeps both versions as
// they are; it is asked again at the next run, after a restart too (the
// engine and the diary read again from its file), and answered then it
// ends with no version lost and no item written twice.
TEST_P(SynchroniseurTest, AConflictLeftForLaterIsAskedAgainAfterARestartAndLosesNothing)
{
    ouvrir("a.mdb");
    ajouterRv(QStringLiteral("Concert"), QStringLiteral("22/12/2026"));
    reussir();
    ouvrir("b.mdb");
    reussir();
    changerTitre(rendezvous(QStringLiteral("Concert")), QStringLiteral("Concert B"));
    ouvrir("a.mdb");
    changerTitre(rendezvous(QStringLiteral("Concert")), QStringLiteral("Concert A"));
    reussir();

    ouvrir("b.mdb");
    QString uid;
    {
        Synchroniseur avantRelance;
        for (int run = 0; run < 2; ++run) {  // "Plus tard", then a timer's run: nothing answered
            SCOPED_TRACE(run);
            const BilanSynchro b = reussir(ModeConflits::Demander, &avantRelance);
            ASSERT_EQ(b.conflitsEnAttente.size(), 1);
            uid = b.conflitsEnAttente[0].uid;
            EXPECT_EQ(titres(), QStringList{QStringLiteral("Concert B")});
            EXPECT_EQ(titresServeur(), QStringList{QStringLiteral("Concert A")});
        }
    }
    // The restart: the diary read again from its file, a new engine.
    ouvrir("b.mdb");
    EXPECT_EQ(titres(), QStringList{QStringLiteral("Concert B")});
    Synchroniseur apresRelance;
    BilanSynchro b = reussir(ModeConflits::Demander, &apresRelance);
    ASSERT_EQ(b.conflitsEnAttente.size(), 1) << "asked again after the restart";
    EXPECT_EQ(b.conflitsEnAttente[0].uid, uid);
    EXPECT_TRUE(b.conflitsEnAttente[0].resumeLocal.contains(QStringLiteral("Concert B")));
    EXPECT_TRUE(b.conflitsEnAttente[0].resumeServeur.contains(QStringLiteral("Concert A")));
    apresRelance.resoudreConflit(uid, ChoixConflit::GarderLesDeux);
    b = reussir(ModeConflits::Demander, &apresRelance);
    EXPECT_TRUE(b.conflitsEnAttente.isEmpty());
    const QStringList deux{QStringLiteral("Concert A"), QStringLiteral("Concert B (conflit)")};
    EXPECT_EQ(titres(), deux);
    EXPECT_EQ(titresServeur(), deux);
    // Settled: the next runs and the other diary find the same two, once each.
    b = reussir(ModeConflits::Demander, &apresRelance);
    EXPECT_EQ(b.recus + b.envoyes + b.supprimes + b.conflits, 0) << b.message.toStdString();
    ouvrir("a.mdb");
    reussir();
    EXPECT_EQ(titres(), deux);
    EXPECT_EQ(titresServeur(), deux);
}

// The server fails in the middle of a run: the first writes are answered,
// then one is refused (500) or stored with its answer lost (the connection
// closed). The run fails and says so; the diary keeps everything; the next
// run completes the work with no item twice on either side, and a second
// diary on the account gets each once.
TEST_P(SynchroniseurTest, AServerFailingInTheMiddleOfARunIsCompletedByTheNextWithNoDuplicate)
{
    const struct {
        const char* mode;
        qsizetype surLeServeur;  // after the run cut short
    } cas[] = {{"500", 3}, {"ferme", 4}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.mode);
        const QString m = QString::fromLatin1(c.mode);
        const auto mandataire = demarrerMandataire(*serveur, 3, m);
        ASSERT_TRUE(mandataire->demarre()) << mandataire->erreur.toStdString();
        compte.adresse = collections.adresse = mandataire->adresse;
        collections.agenda = mandataire->agenda;
        collections.carnet = mandataire->carnet;
        const auto lesMiens = [&m](const QStringList& tous) {
            QStringList t;
            for (const QString& titre : tous)
                if (titre.startsWith(m + u' '))
                    t << titre;
            return t;
        };
        ouvrir(qPrintable(m + QStringLiteral(".mdb")));
        QStringList attendus;
        for (int i = 1; i <= 8; ++i) {
            attendus << QStringLiteral("%1 %2").arg(m).arg(i);
            ajouterRv(attendus.last(), QStringLiteral("%1/01/2027").arg(i, 2, 10, QLatin1Char('0')));
        }
        attendus.sort();
        const BilanSynchro coupe = synchroniser();
        EXPECT_FALSE(coupe.reussi);
        EXPECT_FALSE(coupe.message.isEmpty());
        EXPECT_EQ(lesMiens(titres()), attendus);
        EXPECT_EQ(lesMiens(titresServeur()).size(), c.surLeServeur);

        const BilanSynchro suite = reussir();
        EXPECT_EQ(suite.conflits, 0);
        EXPECT_EQ(lesMiens(titresServeur()), attendus);
        EXPECT_EQ(lesMiens(titres()), attendus);
        const BilanSynchro apres = reussir();
        EXPECT_EQ(apres.recus + apres.envoyes + apres.supprimes + apres.conflits, 0) << apres.message.toStdString();

        ouvrir(qPrintable(m + QStringLiteral("-b.mdb")));
        reussir();
        EXPECT_EQ(lesMiens(titres()), attendus);
    }
}

// Another client's properties Corvane does not show (a place, a category,
// its own X- line) survive a change made in Corvane.
TEST_P(SynchroniseurTest, WhatCorvaneDoesNotShowSurvivesItsChange)
{
    ClientBloquant autre(compte);
    const QUrl url = QUrl(serveur->agenda.toString() + QStringLiteral("autre.ics"));
    const QByteArray objet =
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Autre//FR\r\nBEGIN:VEVENT\r\nUID:autre-1\r\n"
        "DTSTAMP:20261201T080000Z\r\nDTSTART:20261216T090000Z\r\nDTEND:20261216T100000Z\r\nSUMMARY:Visite\r\n"
        "LOCATION:Salle 4\r\nCATEGORIES:Travail\r\nX-AUTRE-COULEUR:bleu\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
    ASSERT_TRUE(autre.ecrire(url, objet, false).reussi());
    ouvrir("a.mdb");
    reussir();
    changerTitre(rendezvous(QStringLiteral("Visite")), QStringLiteral("Visite de chantier"));
    EXPECT_EQ(reussir().envoyes, 1);
    const QList<ElementDistant> items = elementsServeur(serveur->agenda);
    ASSERT_EQ(items.size(), 1);
    for (const char* attendu : {"SUMMARY:Visite de chantier", "LOCATION:Salle 4", "CATEGORIES:Travail",
                                "X-AUTRE-COULEUR:bleu", "UID:autre-1"})
        EXPECT_TRUE(items[0].donnees.contains(attendu)) << attendu << "\n" << items[0].donnees.toStdString();
    EXPECT_EQ(items[0].url, url) << "changed where it is, not copied";
}

// A series with one occurrence changed elsewhere is one object on the
// server; in the diary, the series and the changed occurrence. Changing
// that occurrence here writes the object back whole, with its
// RECURRENCE-ID, and a second diary gets both again.
TEST_P(SynchroniseurTest, ASeriesAndItsChangedOccurrenceTravelAsOneObject)
{
    ClientBloquant autre(compte);
    const QUrl url = QUrl(serveur->agenda.toString() + QStringLiteral("serie.ics"));
    const QByteArray objet =
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Autre//FR\r\n"
        "BEGIN:VEVENT\r\nUID:serie-1\r\nDTSTAMP:20261201T080000Z\r\nDTSTART:20270104T090000Z\r\n"
        "DTEND:20270104T100000Z\r\nRRULE:FREQ=WEEKLY;COUNT=5\r\nSUMMARY:Cours\r\nEND:VEVENT\r\n"
        "BEGIN:VEVENT\r\nUID:serie-1\r\nDTSTAMP:20261201T080000Z\r\nRECURRENCE-ID:20270111T090000Z\r\n"
        "DTSTART:20270111T140000Z\r\nDTEND:20270111T150000Z\r\nSUMMARY:Cours déplacé\r\nEND:VEVENT\r\n"
        "END:VCALENDAR\r\n";
    ASSERT_TRUE(autre.ecrire(url, objet, false).reussi());
    ouvrir("a.mdb");
    EXPECT_EQ(reussir().recus, 1);
    ASSERT_EQ(titres(), (QStringList{QStringLiteral("Cours"), QStringLiteral("Cours déplacé")}));
    changerTitre(rendezvous(QStringLiteral("Cours déplacé")), QStringLiteral("Cours en salle 2"));
    EXPECT_EQ(reussir().envoyes, 1);
    const QList<ElementDistant> items = elementsServeur(serveur->agenda);
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0].donnees.count("BEGIN:VEVENT"), 2) << items[0].donnees.toStdString();
    EXPECT_TRUE(items[0].donnees.contains("RECURRENCE-ID")) << items[0].donnees.toStdString();
    EXPECT_TRUE(items[0].donnees.contains("SUMMARY:Cours en salle 2"));
    ouvrir("b.mdb");
    reussir();
    EXPECT_EQ(titres(), (QStringList{QStringLiteral("Cours"), QStringLiteral("Cours en salle 2")}));
    ASSERT_NE(horaireDe(rendezvous(QStringLiteral("Cours"))), nullptr);
    EXPECT_EQ(horaireDe(rendezvous(QStringLiteral("Cours")))->exceptions.size(), 1u);
}

// A change made while the server cannot be reached stays in the file and
// goes at the first run that reaches it, after a restart too.
TEST_P(SynchroniseurTest, AChangeMadeOfflineGoesAtALaterRunAfterARestart)
{
    ouvrir("a.mdb");
    ajouterRv(QStringLiteral("Hors ligne"), QStringLiteral("20/12/2026"));
    const CompteEnregistre joignable = collections;
    collections.agenda = QUrl(QStringLiteral("http://127.0.0.1:1/agenda/"));
    collections.carnet.clear();
    const BilanSynchro echec = synchroniser();
    EXPECT_FALSE(echec.reussi);
    EXPECT_FALSE(echec.message.isEmpty());
    collections = joignable;
    ouvrir("a.mdb");
    EXPECT_EQ(reussir().envoyes, 1);
    EXPECT_EQ(elementsServeur(serveur->agenda).size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Serveurs, SynchroniseurTest, ::testing::Values(&demarrerRadicale, &demarrerXandikos),
                         [](const auto& info) { return info.index == 0 ? "Radicale" : "Xandikos"; });

// A server that answers badly: the run fails with a French reason, the
// diary keeps what it had and nothing is noted as agreed.
class ServeurDefaillantTest : public CorvaneTest {};

TEST_F(ServeurDefaillantTest, AFailedRunChangesNothing)
{
    for (const char* mode : {"500", "503", "xml", "silence", "ferme"}) {
        SCOPED_TRACE(mode);
        auto serveur = demarrerFactice(QString::fromLatin1(mode));
        ASSERT_TRUE(serveur->demarre());
        resetProgramState();
        const QString chemin = dossier.filePath(QStringLiteral("%1.mdb").arg(QString::fromLatin1(mode)));
        creerBaseVide(chemin);
        subChoisirBase(chemin);
        subTransfert(false);
        Rendezvous rv;
        rv.Titre = QStringLiteral("Reste ici");
        rv.Date = QStringLiteral("14/12/2026");
        rv.Heure_debut = QStringLiteral("09:00");
        ASSERT_TRUE(fctAjouterRendezvous(rv).reussi());
        Compte compte;
        compte.adresse = serveur->adresse;
        compte.utilisateur = serveur->utilisateur;
        compte.motDePasse = serveur->motDePasse;
        compte.delaiSecondes = 2;
        CompteEnregistre collections;
        collections.agenda = QUrl(serveur->adresse.toString() + QStringLiteral("agenda/"));
        Synchroniseur s;
        s.utiliserCompte(compte, collections);
        BilanSynchro bilan;
        QEventLoop boucle;
        QObject::connect(&s, &Synchroniseur::termine, &boucle, [&](const BilanSynchro& b) {
            bilan = b;
            boucle.quit();
        });
        ASSERT_TRUE(s.lancer(ModeConflits::Copies));
        boucle.exec();
        EXPECT_FALSE(bilan.reussi);
        EXPECT_FALSE(bilan.message.isEmpty());
        EXPECT_EQ(tabRendezvous[1].Titre, QStringLiteral("Reste ici"));
        subTransfert(true);
        platform::Base base(chemin, platform::Base::Mode::LectureSeule);
        platform::Requete r = base.preparer(
            "SELECT count(*) FROM sqlite_master WHERE name = 'synchro_element'");
        r.suivante();
        if (r.texte(0) != QLatin1String("0")) {
            platform::Requete n = base.preparer("SELECT count(*) FROM synchro_element");
            n.suivante();
            EXPECT_EQ(n.texte(0), QStringLiteral("0"));
        }
    }
}

} // namespace
