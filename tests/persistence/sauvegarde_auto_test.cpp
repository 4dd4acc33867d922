#include "persistence/sauvegarde.h"
#include "persistence/transfert.h"
#include "platform/database.h"
#include "store/operations.h"
#include "store/state.h"
#include "support/fixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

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
};

TEST_F(SauvegardeAutoTest, AChangeReachesTheFileTwoSecondsAfterTheLastOne)
{
    ajouter(QStringLiteral("Premier"));
    EXPECT_TRUE(fctSauvegardeAutoEnAttente());
    EXPECT_TRUE(titres().isEmpty());  // not at once: changes in a row make one save
    QElapsedTimer attente;
    attente.start();
    while (titres().isEmpty() && attente.elapsed() < 5000)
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
