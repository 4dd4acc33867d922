#pragma once

#include <QString>

namespace platform {

// Sound through ALSA: the number of sound cards, and a WAV file played on
// the "default" device from a worker thread, so the caller returns at once.
int compterPeripheriquesAlsa();
void jouerWavAlsa(const QString& chemin);
// The same, waiting for the end; false when the file is no PCM WAV or no
// device would play it.
bool jouerWavAlsaSynchrone(const QString& chemin);

} // namespace platform
