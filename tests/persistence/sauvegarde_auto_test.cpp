#include "persistence/sauvegarde.h"
#include "persistence/sauvegarde_differee.h"
#include "persistence/transfert.h"
#include "platform/database.h"
#include "store/operations.h"
#include "store/state.h"
#include "support/fixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <functional>
#include <optional>

namespace {

class SauvegardeAutoTest : public CorvaneTest {
protected:
    void SetUp() override
    {
        CorvaneTest::SetUp();
        creerBase();
        sql("INSERT INTO contact (Nom, Prenom) VALUES ('Ancien', 'Contact')");
        strAujourdhui = QStringLiteral("05/03/2004");
        subTransfert(false);
        installerSauvegardeAuto();
    }
    static int ajouter(const QString& titre)
    {
        Rendezvous rv;
        rv.Date = QStringLiteral("06/03/2004");
        rv.Heure_debut = QStringLiteral("10:00");
        rv.Titre = titre;
        return fctAjouterRendezvous(rv).slot;
    }
    QStringList titres() { return lignes("SELECT Titre FROM rendezvous ORDER BY rowid"); }
    QStringList secours() const { return QDir(dossier.path()).entryList({"bdd-recuperation-*.mdb"}); }
    static void changerTitre(int slot, const QString& titre)
    {
        Rendezvous rv = tabRendezvous[slot];
        rv.Titre = titre;
        fctModifierRendezvous(slot, rv);
    }
    // Until the condition holds (at most 15 s), the event loop running.
    static bool attendre(const std::function<bool()>& condition)
    {
        QElapsedTimer t;
        t.start();
        while (!condition() && t.elapsed() < 15000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return condition();
    }
    // Another program reading the file: while it holds its read, no commit
    // can end (each waits the lock delay, then is refused), yet a save's
    // rows can still be written.
    struct Lecteur {
        explicit Lecteur(const QString& chemin) : base(chemin, platform::Base::Mode::LectureSeule)
        {
            base.executer("BEGIN");
            base.executer("SELECT count(*) FROM contact");
        }
        platform::Base base;
    };
    QString titresRecuperation()
    {
        platform::Base copie(dossier.filePath(secours().value(0)), platform::Base::Mode::LectureSeule);
        platform::Requete r = copie.preparer("SELECT group_concat(Titre) FROM rendezvous");
        return r.suivante() ? r.texte(0) : QString();
    }
};

// The timer's save commits on a thread of its own while the window goes on.
// What changes meanwhile (records that save adds, changes or deletes, a new
// one) reaches the file with the next save, whether that commit went through
// or was refused and given back: the file then holds each record once, as
// memory does, the added contact and its appointment under the keys memory
// gave them.
TEST_F(SauvegardeAutoTest, WhatChangesWhileACommitRunsFollowsItWhetherTheCommitEndsOrIsRefused)
{
    arreterSauvegardeAuto();  // the test starts each save
    for (const bool refuse : {false, true}) {
        SCOPED_TRACE(refuse ? "commit refused" : "commit done");
        const QString n = refuse ? QStringLiteral(" R") : QStringLiteral(" C");
        const int change = ajouter("Changé" + n);
        const int efface = ajouter("Effacé" + n);
        ASSERT_TRUE(subSauvegardeAuto());

        Contact c;
        c.Nom = "Nouveau" + n;
        c.Prenom = QStringLiteral("Contact");
        const int contact = fctAjouterContact(c).slot;
        const int lie = ajouter("Lié" + n);
        Rendezvous avecLien = tabRendezvous[lie];
        avecLien.slotContactAjoute = contact;
        fctModifierRendezvous(lie, avecLien);
        changerTitre(change, "Changé v1" + n);
        fctSupprimerRendezvous(efface);
        const int ajoutEfface = ajouter("Ajouté puis effacé" + n);
        const int ajoutChange = ajouter("Ajouté puis changé" + n);

        std::optional<Lecteur> lecteur;
        if (refuse)
            lecteur.emplace(cheminBase());
        std::optional<ResultatTransfert> fin;
        ASSERT_TRUE(subLancerSauvegarde([&](const ResultatTransfert& r) { fin = r; }).reussi);
        // The window goes on while the commit runs.
        changerTitre(change, "Changé v2" + n);
        fctSupprimerRendezvous(ajoutEfface);
        changerTitre(ajoutChange, "Ajouté puis changé v2" + n);
        ajouter("Pendant" + n);
        ASSERT_TRUE(attendre([&] { return fin.has_value(); }));
        EXPECT_EQ(fin->reussi, !refuse);
        if (refuse)
            EXPECT_TRUE(fin->raison.contains(QStringLiteral("verrouill"))) << fin->raison.toStdString();
        lecteur.reset();

        ASSERT_TRUE(subSauvegardeAuto());
        QStringList enMemoire;
        for (int k = 1; k <= dernierRendezvous; ++k)
            if (!tabRendezvous[k].estSupprime)
                enMemoire << tabRendezvous[k].Titre;
        EXPECT_EQ(titres(), enMemoire);
        EXPECT_EQ(lignes("SELECT count(*) FROM rendezvous_identite"), QStringList{QString::number(enMemoire.size())});
        EXPECT_EQ(lignes("SELECT c.Id_contact || '|' || c.Nom FROM rendezvous r JOIN contact c"
                         " ON c.Id_contact = r.Id_contact WHERE r.Titre = '" + tabRendezvous[lie].Titre + "'"),
                  QStringList{QString::number(tabContact[contact].Id_contact) + "|" + c.Nom});
        EXPECT_EQ(lignes("SELECT Id_rendezvous FROM rendezvous WHERE Titre = 'Ajouté puis changé v2" + n + "'"),
                  QStringList{QString::number(tabRendezvous[ajoutChange].Id_rendezvous)});
    }
    EXPECT_TRUE(messages.empty());
}

// A commit refused on its thread is a refusal like any other: one question,
// the changes kept in memory and in the recovery file, later refusals
// quiet, and the save that finally passes writes everything.
TEST_F(SauvegardeAutoTest, ACommitRefusedBesideTheWindowAsksOnceAndKeepsTheChanges)
{
    std::optional<Lecteur> lecteur(std::in_place, cheminBase());
    ajouter(QStringLiteral("Un"));
    ASSERT_TRUE(attendre([&] { return !messages.empty(); }));
    ASSERT_TRUE(attendre([&] { return messages.size() == 2u; }));  // answered Non: where the recovery file is
    EXPECT_TRUE(messages[0].texte.contains(QStringLiteral("Voulez-vous réessayer ?")));
    ASSERT_EQ(secours().size(), 1);
    EXPECT_EQ(titresRecuperation(), QStringLiteral("Un"));

    horloge = horloge.addSecs(5);
    ajouter(QStringLiteral("Deux"));
    ASSERT_TRUE(attendre([&] { return titresRecuperation() == QStringLiteral("Un,Deux"); }));
    EXPECT_EQ(messages.size(), 2u);
    EXPECT_EQ(secours().size(), 1);

    lecteur.reset();
    EXPECT_TRUE(subSauvegardeAuto());
    EXPECT_EQ(titres(), (QStringList{"Un", "Deux"}));
    EXPECT_EQ(messages.size(), 2u);
}

TEST_F(SauvegardeAutoTest, AChangeReachesTheFileTwoSecondsAfterTheLastOne)
{
    ajouter(QStringLiteral("Premier"));
    EXPECT_TRUE(fctSauvegardeAutoEnAttente());
    EXPECT_TRUE(titres().isEmpty());  // not at once: changes in a row make one save
    QElapsedTimer attente;
    attente.start();
    // The commit runs on its own thread: the file is read once it is done.
    while ((fctSauvegardeEnCours() || titres().isEmpty()) && attente.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(titres(), QStringList{"Premier"});
    EXPECT_GE(attente.elapsed(), DELAI_SAUVEGARDE_MS - 200);
    EXPECT_FALSE(fctSauvegardeAutoEnAttente());
    EXPECT_TRUE(messages.empty());
}

TEST_F(SauvegardeAutoTest, ARefusedSaveAsksOnceThenRetriesQuietlyWithTheRecoveryFileFollowing)
{
    const QByteArray fichier = contenuBase();
    // Another program puts something else in the file's place.
    QFile f(cheminBase());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("plus une base");
    f.close();
    ajouter(QStringLiteral("Un"));
    EXPECT_FALSE(subSauvegardeAuto());
    ASSERT_EQ(messages.size(), 2u);  // the question (answered Non), then where the recovery file is
    EXPECT_TRUE(messages[0].texte.contains(QStringLiteral("Voulez-vous réessayer ?")));
    EXPECT_EQ(secours().size(), 1);
    EXPECT_TRUE(messages[1].texte.contains(secours().value(0)));

    // The session goes on: more changes, more saves, no more questions.
    horloge = horloge.addSecs(5);
    ajouter(QStringLiteral("Deux"));
    EXPECT_FALSE(subSauvegardeAuto());
    EXPECT_EQ(messages.size(), 2u);
    ASSERT_EQ(secours().size(), 1);  // the recovery file of this refusal, with both changes
    {
        platform::Base copie(dossier.filePath(secours().value(0)), platform::Base::Mode::LectureSeule);
        platform::Requete r = copie.preparer("SELECT group_concat(Titre) FROM rendezvous");
        ASSERT_TRUE(r.suivante());
        EXPECT_EQ(r.texte(0), QStringLiteral("Un,Deux"));
    }

    // The file comes back: the next save writes everything, quietly.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(fichier);
    f.close();
    EXPECT_TRUE(subSauvegardeAuto());
    EXPECT_EQ(messages.size(), 2u);
    EXPECT_EQ(titres(), (QStringList{"Un", "Deux"}));

    // A later refusal is a new one: asked again, once.
    ajouter(QStringLiteral("Trois"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("encore autre chose");
    f.close();
    reponses = {platform::Reponse::Non};
    EXPECT_FALSE(subSauvegardeAuto());
    EXPECT_EQ(messages.size(), 4u);
}

TEST_F(SauvegardeAutoTest, AFileGoneDuringTheSessionIsARefusalNotTheEnd)
{
    ajouter(QStringLiteral("Gardé"));
    QFile::remove(cheminBase());
    EXPECT_FALSE(subSauvegardeAuto());  // no end of the program: FinDemandee would be thrown
    ASSERT_FALSE(messages.empty());
    EXPECT_TRUE(messages[0].texte.contains(QStringLiteral("n'existe plus")));
    EXPECT_EQ(secours().size(), 1);
}

} // namespace
