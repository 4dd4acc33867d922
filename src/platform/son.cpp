/*
 * Plays PCM WAV files through ALSA and counts the sound cards. lireWav reads the whole file into a
 * Wav, which holds the format fields and the sample bytes. jouer opens the "default" playback
 * device, sets it from those fields and writes frames until none remain. Each public entry point
 * first mutes ALSA's error messages, once per process. It then either hands the parsed Wav to a
 * detached thread or plays it on the caller's thread.
 */
#include "platform/son.h"

#include <QFile>
#include <alsa/asoundlib.h>

#include <cstring>
#include <thread>

namespace platform {

namespace {

// Has the signature of ALSA's error handler and throws every message away.
void sansMessages(const char*, int, const char*, int, const char*, ...) {}

void faireTaireAlsa()
{
    // A function-local static set by a lambda installs the handler only once, even when several
    // threads arrive first together.
    static const bool fait = [] {
        snd_lib_error_set_handler(&sansMessages);
        return true;
    }();
    (void)fait;
}

struct Wav {
    int canaux = 0;
    unsigned frequence = 0;
    int bits = 0;
    QByteArray donnees;
};

// memcpy reads at any byte offset inside the array, aligned or not; the bytes are taken in the
// host's order.
quint32 lire32(const char* p)
{
    quint32 v;
    std::memcpy(&v, p, 4);
    return v;  // WAV is little-endian, as is every machine we run on
}

quint16 lire16(const char* p)
{
    quint16 v;
    std::memcpy(&v, p, 2);
    return v;
}

// A PCM WAV file: finds the fmt and data chunks; false for anything else.
bool lireWav(const QString& chemin, Wav& wav)
{
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray tout = f.readAll();
    // The RIFF header is 12 bytes: "RIFF", a size, then "WAVE". The chunks start right after it.
    if (tout.size() < 12 || !tout.startsWith("RIFF") || tout.mid(8, 4) != "WAVE")
        return false;
    qsizetype pos = 12;
    bool formatLu = false;
    // A chunk is a 4-byte id, a 4-byte size and then the body; the loop stops when fewer than 8
    // bytes are left for a header.
    while (pos + 8 <= tout.size()) {
        const QByteArray id = tout.mid(pos, 4);
        const qsizetype taille = lire32(tout.constData() + pos + 4);
        const qsizetype debut = pos + 8;
        // A chunk that claims more bytes than remain makes the whole file refused, so nothing is
        // read past its end.
        if (taille > tout.size() - debut)
            return false;
        // fmt body offsets: 0 format tag (1 is PCM), 2 channels, 4 sample rate, 14 bits per
        // sample.
        if (id == "fmt " && taille >= 16) {
            const char* p = tout.constData() + debut;
            if (lire16(p) != 1)
                return false;  // not PCM
            wav.canaux = lire16(p + 2);
            wav.frequence = lire32(p + 4);
            wav.bits = lire16(p + 14);
            formatLu = true;
        } else if (id == "data") {
            // The first data chunk ends the search, so a fmt chunk placed after it is never read
            // and the file is refused.
            wav.donnees = tout.mid(debut, taille);
            return formatLu && wav.canaux > 0 && (wav.bits == 8 || wav.bits == 16);
        }
        // Bodies are padded to an even size: a 7-byte body at debut puts the next chunk at debut +
        // 8.
        pos = debut + taille + (taille & 1);
    }
    return false;
}

bool jouer(const Wav& wav)
{
    snd_pcm_t* pcm = nullptr;
    if (snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, 0) < 0)
        return false;
    bool joue = false;
    // Only 8 or 16 bits get here. 8-bit WAV samples are unsigned and 16-bit ones are signed
    // little-endian.
    const auto format = wav.bits == 8 ? SND_PCM_FORMAT_U8 : SND_PCM_FORMAT_S16_LE;
    // The 1 lets ALSA resample when the device lacks the rate; 200000 µs asks for 0.2 s of
    // latency.
    if (snd_pcm_set_params(pcm, format, SND_PCM_ACCESS_RW_INTERLEAVED, wav.canaux,
                           wav.frequence, 1, 200000) == 0) {
        // Stereo 16-bit gives 2 × 16 / 8 = 4 bytes per frame, so 1002 bytes make 250 frames and
        // the odd 2 bytes are dropped.
        const int octetsParTrame = wav.canaux * wav.bits / 8;
        const char* p = wav.donnees.constData();
        snd_pcm_uframes_t reste = wav.donnees.size() / octetsParTrame;
        while (reste > 0) {
            // writei may take fewer frames than asked; the loop moves on by what it took.
            snd_pcm_sframes_t n = snd_pcm_writei(pcm, p, reste);
            if (n < 0)
                n = snd_pcm_recover(pcm, static_cast<int>(n), 1);
            if (n < 0)
                break;
            p += n * octetsParTrame;
            reste -= n;
        }
        // drain waits until the queued frames have played, so close does not cut the end off.
        snd_pcm_drain(pcm);
        // True only when every frame was written.
        joue = reste == 0;
    }
    snd_pcm_close(pcm);
    return joue;
}

} // namespace

int compterPeripheriquesAlsa()
{
    faireTaireAlsa();
    int carte = -1;
    int nombre = 0;
    // Starting from -1, snd_card_next gives each card in turn, then -1 after the last. This counts
    // cards, not PCM devices.
    while (snd_card_next(&carte) == 0 && carte >= 0)
        ++nombre;
    return nombre;
}

void jouerWavAlsa(const QString& chemin)
{
    faireTaireAlsa();
    Wav wav;
    if (!lireWav(chemin, wav))
        return;
    // The Wav moves into the lambda, so the detached thread owns its data. Its result is never
    // reported.
    std::thread([wav = std::move(wav)] { jouer(wav); }).detach();
}

bool jouerWavAlsaSynchrone(const QString& chemin)
{
    faireTaireAlsa();
    Wav wav;
    // When parsing fails, no device is opened.
    return lireWav(chemin, wav) && jouer(wav);
}

} // namespace platform
