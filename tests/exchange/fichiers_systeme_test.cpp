// The exchange and the file system: an import reads only regular files and
// counts the bytes it actually reads; an export is whole or not at all
// (a full disk leaves the previous file), says why in French, and never
// writes through another user's symbolic link.
#include "exchange/echange.h"
#include "exchange/ecriture_export.h"
#include "exchange/fichier_import.h"
#include "store/state.h"
#include "support/fixture.h"

#include <QFile>

#include <csignal>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

class FichiersSystemeTest : public CorvaneTest {
protected:
    QByteArray lire(const QString& chemin)
    {
        QFile f(chemin);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<illisible>");
    }
    void ecrire(const QString& chemin, const QByteArray& contenu)
    {
        QFile f(chemin);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenu);
    }
};

TEST_F(FichiersSystemeTest, OnlyRegularFilesAreReadAndAtOnce)
{
    const QString fifo = dossier.filePath(QStringLiteral("tube.ics"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString prise = dossier.filePath(QStringLiteral("prise.ics"));
    const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un adresse{};
    adresse.sun_family = AF_UNIX;
    qstrncpy(adresse.sun_path, QFile::encodeName(prise).constData(), sizeof adresse.sun_path);
    ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse), 0);
    const struct Cas {
        QString chemin;
        const char* raison;
    } cas[] = {
        {QStringLiteral("/dev/zero"), "c'est un périphérique"},
        {fifo, "c'est un tube nommé"},  // nobody writes: a blocking open would wait for ever
        {prise, "pas un fichier ordinaire"},
        {dossier.path(), "c'est un dossier"},
        {dossier.filePath(QStringLiteral("absent.ics")), "introuvable"},
        {QString(), "aucun fichier"},
    };
    for (const Cas& c : cas) {
        const ResultatImport r = fctImporterFichier(c.chemin);
        EXPECT_FALSE(r.reussi) << c.chemin.toStdString();
        EXPECT_TRUE(r.message.contains(QString::fromUtf8(c.raison))) << r.message.toStdString();
        EXPECT_TRUE(r.message.contains(QStringLiteral("Rien n'a été importé."))) << r.message.toStdString();
    }
    ::close(s);
    EXPECT_EQ(dernierRendezvous, 0);
}

TEST_F(FichiersSystemeTest, TheSizeLimitCountsTheBytesActuallyRead)
{
    // A file of the system that says it is empty yet gives kilobytes when read.
    struct stat infos {};
    ASSERT_EQ(::stat("/proc/self/maps", &infos), 0);
    ASSERT_EQ(infos.st_size, 0);
    const LectureFichier l = fctLireFichierImport(QStringLiteral("/proc/self/maps"), 100);
    EXPECT_TRUE(l.contenu.isEmpty());
    EXPECT_TRUE(l.refus.contains(QStringLiteral("trop volumineux"))) << l.refus.toStdString();
    // Exactly the limit is read; one byte more is refused.
    const QString juste = dossier.filePath(QStringLiteral("juste.ics"));
    ecrire(juste, QByteArray(100, 'a'));
    EXPECT_EQ(fctLireFichierImport(juste, 100).contenu.size(), 100);
    ecrire(juste, QByteArray(101, 'a'));
    EXPECT_FALSE(fctLireFichierImport(juste, 100).refus.isEmpty());
    // Cancelled before the first block: nothing.
    const std::atomic<bool> annule{true};
    EXPECT_TRUE(fctLireFichierImport(juste, 1000, &annule).annule);
}

TEST_F(FichiersSystemeTest, AFailedExportLeavesThePreviousFileAndSaysWhyInFrench)
{
    const QString chemin = dossier.filePath(QStringLiteral("agenda.ics"));
    ecrire(chemin, "l'export d'hier");
    // A file-size limit fails the writes as a full disk does.
    const auto ancien = std::signal(SIGXFSZ, SIG_IGN);
    rlimit avant{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &avant), 0);
    rlimit petite = avant;
    petite.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &petite), 0);
    const std::optional<QString> refus = fctEcrireExport(chemin, QByteArray(100000, 'x'));
    ::setrlimit(RLIMIT_FSIZE, &avant);
    std::signal(SIGXFSZ, ancien);
    ASSERT_TRUE(refus.has_value());
    EXPECT_EQ(*refus, QStringLiteral("Impossible d'écrire « %1 » : la taille de fichier permise est dépassée.").arg(chemin));
    EXPECT_EQ(lire(chemin), QByteArray("l'export d'hier"));
    EXPECT_EQ(QDir(dossier.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("agenda.ics")});

    // A missing folder and a folder in the way: French reasons too.
    EXPECT_EQ(fctEcrireExport(dossier.filePath(QStringLiteral("absent/a.ics")), "x").value_or(QString()),
              QStringLiteral("Impossible d'écrire « %1 » : le dossier n'existe pas.").arg(dossier.filePath(QStringLiteral("absent/a.ics"))));
    EXPECT_TRUE(fctEcrireExport(dossier.path(), "x").value_or(QString()).endsWith(QStringLiteral("c'est un dossier.")));

    // A good write replaces the file whole, keeping its permissions.
    ::chmod(QFile::encodeName(chemin).constData(), 0640);
    EXPECT_FALSE(fctEcrireExport(chemin, "aujourd'hui").has_value());
    EXPECT_EQ(lire(chemin), QByteArray("aujourd'hui"));
    struct stat infos {};
    ASSERT_EQ(::stat(QFile::encodeName(chemin).constData(), &infos), 0);
    EXPECT_EQ(infos.st_mode & 0777, 0640u);
}

TEST_F(FichiersSystemeTest, AnExportNeverWritesThroughAnotherUsersLink)
{
    const QString victime = dossier.filePath(QStringLiteral("fichier-de-bob"));
    ecrire(victime, "à bob");
    const QString lien = dossier.filePath(QStringLiteral("piege.ics"));
    ASSERT_TRUE(QFile::link(victime, lien));
    // Our own link is followed: its file is the one meant.
    EXPECT_FALSE(fctEcrireExport(lien, "par le lien").has_value());
    EXPECT_EQ(lire(victime), QByteArray("par le lien"));
    ecrire(victime, "à bob");
    if (::geteuid() != 0)
        GTEST_SKIP() << "a link of another user needs root to be made";
    ASSERT_EQ(::lchown(QFile::encodeName(lien).constData(), 65534, 65534), 0);
    const std::optional<QString> refus = fctEcrireExport(lien, "écrasé");
    ASSERT_TRUE(refus.has_value());
    EXPECT_TRUE(refus->contains(QStringLiteral("lien symbolique qui appartient à un autre utilisateur"))) << refus->toStdString();
    EXPECT_EQ(lire(victime), QByteArray("à bob"));
    EXPECT_TRUE(QFileInfo(lien).isSymLink());
}

} // namespace
