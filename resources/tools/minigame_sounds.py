#!/usr/bin/env python3
"""Writes the slot machine's sounds as small 16-bit mono WAV files into Audio/Minigame/."""
import math
import os
import random
import struct
import wave

RATE = 22050
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Audio", "Minigame")


def write(name, samples):
    with wave.open(os.path.join(OUT, name + ".wav"), "wb") as f:
        f.setnchannels(1)
        f.setsampwidth(2)
        f.setframerate(RATE)
        f.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s)) * 32000)) for s in samples))


def tone(freq, seconds, volume=0.5, decay=6.0, shape="sine"):
    out = []
    for i in range(int(seconds * RATE)):
        t = i / RATE
        phase = 2 * math.pi * freq * t
        if shape == "square":
            v = 1.0 if math.sin(phase) >= 0 else -1.0
            v *= 0.5
        else:
            v = math.sin(phase) + 0.3 * math.sin(2 * phase)
        attack = min(1.0, t / 0.005)
        out.append(volume * v * attack * math.exp(-decay * t))
    return out


def mix(*tracks):
    length = max(len(t) for t in tracks)
    return [sum(t[i] for t in tracks if i < len(t)) for i in range(length)]


def later(seconds, samples):
    return [0.0] * int(seconds * RATE) + samples


def theme():
    # A bright, looping two-bar arpeggio over a bass line, at 128 beats a minute.
    beat = 60 / 128 / 2
    notes = [523, 659, 784, 659, 587, 698, 880, 698, 523, 659, 784, 1047, 988, 784, 659, 587]
    bass = [131, 131, 147, 147, 131, 131, 98, 98]
    parts = []
    for i, n in enumerate(notes):
        parts.append(later(i * beat, tone(n, beat * 1.5, 0.22, 5.0, "square")))
    for i, n in enumerate(bass):
        parts.append(later(i * beat * 2, tone(n, beat * 2, 0.3, 2.0)))
    samples = mix(*parts)
    return samples[: int(len(notes) * beat * RATE)]


def play():
    # The lever: a quick upward sweep with a click.
    out = []
    seconds = 0.35
    for i in range(int(seconds * RATE)):
        t = i / RATE
        f = 300 + 1400 * t / seconds
        out.append(0.4 * math.sin(2 * math.pi * f * t) * math.exp(-3 * t))
    return mix(out, [0.5 * random.uniform(-1, 1) * math.exp(-200 * i / RATE) for i in range(800)])


def push():
    return mix(tone(880, 0.12, 0.4, 30.0, "square"), [0.3 * random.uniform(-1, 1) * math.exp(-120 * i / RATE) for i in range(1500)])


def stop():
    # A wooden thunk and a little bell.
    return mix(tone(110, 0.25, 0.7, 18.0), later(0.02, tone(1320, 0.3, 0.2, 12.0)))


def win():
    notes = [523, 659, 784, 1047, 1319]
    parts = [later(i * 0.08, tone(n, 0.6, 0.3, 4.0, "square")) for i, n in enumerate(notes)]
    parts.append(later(0.4, tone(1568, 0.8, 0.25, 3.0)))
    return mix(*parts)


if __name__ == "__main__":
    random.seed(7)
    os.makedirs(OUT, exist_ok=True)
    write("theme", theme())
    write("play", play())
    write("push", push())
    write("stop", stop())
    write("win", win())
