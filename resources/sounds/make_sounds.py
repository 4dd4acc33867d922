#!/usr/bin/env python3
"""Writes Corvane's two sounds: debut.wav (start and quit) and newrv.wav
(the reminder). Soft sine chimes, 16-bit mono 22050 Hz, standard library only."""
import math
import struct
import wave
from pathlib import Path

RATE = 22050


def chime(notes, length, volume=0.35):
    """notes: (start seconds, frequency Hz, duration seconds)."""
    samples = [0.0] * int(RATE * length)
    for start, freq, dur in notes:
        first = int(start * RATE)
        for i in range(int(dur * RATE)):
            t = i / RATE
            envelope = min(1.0, t / 0.01) * math.exp(-4.0 * t / dur)
            tone = math.sin(2 * math.pi * freq * t) + 0.3 * math.sin(4 * math.pi * freq * t)
            if first + i < len(samples):
                samples[first + i] += volume * envelope * tone
    return samples


def write(path, samples):
    peak = max(1e-9, max(abs(s) for s in samples))
    scale = 0.9 / peak if peak > 0.9 else 1.0
    with wave.open(str(path), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(32767 * s * scale)) for s in samples))


here = Path(__file__).resolve().parent
write(here / "debut.wav", chime([(0.0, 523.25, 0.5), (0.12, 659.25, 0.5), (0.24, 783.99, 0.7)], 1.0))
write(here / "newrv.wav", chime([(0.0, 880.0, 0.35), (0.18, 1174.66, 0.35), (0.5, 880.0, 0.35),
                                 (0.68, 1174.66, 0.6)], 1.4))
