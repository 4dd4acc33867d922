// Real playback through ALSA's file plugin: what the program plays is
// captured to a WAV file and compared with the sound it was given.
#include "platform/son.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QTemporaryDir* dossier = nullptr;

QByteArray donneesWav(const QString& chemin)
{
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray tout = f.readAll();
    const int data = tout.indexOf("data");
    return data < 0 ? QByteArray() : tout.mid(data + 8);
}

TEST(Son, ReminderSoundIsPlayedWhole)
{
    const QString capture = dossier->filePath("capture.wav");
    const QString source = QStringLiteral(CORVANE_SONS "/newrv.wav");
    ASSERT_TRUE(platform::jouerWavAlsaSynchrone(source));
    const QByteArray joue = donneesWav(capture);
    const QByteArray attendu = donneesWav(source);
    ASSERT_FALSE(attendu.isEmpty());
    // The plugin may pad the last period; everything played is the sound.
    ASSERT_GE(joue.size(), attendu.size());
    EXPECT_EQ(joue.left(attendu.size()), attendu);
}

TEST(Son, NotAWavPlaysNothing)
{
    QFile f(dossier->filePath("faux.wav"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("RIFF....pas un son");
    f.close();
    EXPECT_FALSE(platform::jouerWavAlsaSynchrone(f.fileName()));
    EXPECT_FALSE(platform::jouerWavAlsaSynchrone(dossier->filePath("absent.wav")));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir d;
    dossier = &d;
    // ALSA reads its configuration once, before any device is opened.
    QDir().mkpath(d.filePath("alsa"));
    QFile conf(d.filePath("alsa/asoundrc"));
    conf.open(QIODevice::WriteOnly);
    conf.write(QStringLiteral("pcm.!default { type file; slave.pcm \"null\"; file \"%1\"; format \"wav\" }\n")
                   .arg(d.filePath("capture.wav")).toUtf8());
    conf.close();
    qputenv("XDG_CONFIG_HOME", d.path().toUtf8());
    qputenv("HOME", d.path().toUtf8());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
