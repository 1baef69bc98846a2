"""Synthesises the music, ambience, effects and voices, and the volume files that move the figures' mouths."""

import array
import math
import random
import struct
import subprocess

from svg import ASSETS, SAMPLE

RATE = 22050
RAW = ["-t", "raw", "-r", str(RATE), "-e", "float", "-b", "32", "-c", "1"]
VOLUME_RATE = 30

# A timbre is (attack seconds, partials); a partial is (frequency ratio, level, seconds to fade to a third).
MUSIC_BOX = (0.002, [(1, 1, 0.8), (2, 0.25, 0.4), (4, 0.12, 0.18), (5.4, 0.04, 0.06)])
PIANO = (0.005, [(1, 1, 0.9), (2, 0.45, 0.6), (3, 0.18, 0.35), (4, 0.07, 0.2)])
PAD = (0.9, [(1, 1, 1.3), (1.004, 0.8, 1.3), (2, 0.25, 1.1), (2.996, 0.08, 1)])
BELL = (0.001, [(0.5, 0.4, 1.2), (1, 1, 0.9), (1.19, 0.55, 0.7), (1.5, 0.25, 0.5), (2, 0.6, 0.45), (2.74, 0.3, 0.2), (4.1, 0.15, 0.1)])
KNOCK = (0.001, [(1, 1, 0.05), (1.7, 0.6, 0.03), (2.9, 0.4, 0.015)])
CHINA = (0.001, [(1, 1, 0.09), (1.53, 0.6, 0.07), (2.31, 0.4, 0.04)])


def pitch(name):
    semitone = "C.D.EF.G.A.B".index(name[0]) + ("#" in name) - ("b" in name)
    return 440 * 2 ** ((semitone - 9) / 12 + int(name[-1]) - 4)


def silence(seconds):
    return [0.0] * round(seconds * RATE)


def strike(track, start, frequency, timbre, level=1.0):
    """Adds one note; what rings past the end comes round to the start, so that a loop has no seam."""
    attack, partials = timbre
    first = round(start * RATE)
    for ratio, share, fade in partials:
        step = 2 * math.pi * frequency * ratio / RATE
        if step >= math.pi:
            continue
        for i in range(round(6 * fade * RATE)):
            envelope = min(1, i / (attack * RATE)) * math.exp(-i / (fade * RATE))
            track[(first + i) % len(track)] += level * share * envelope * math.sin(step * i)


def noise(seconds, smoothing, envelope, seed=1):
    rng, value, track = random.Random(seed), 0.0, []
    for i in range(round(seconds * RATE)):
        value += smoothing * (rng.uniform(-1, 1) - value)
        track.append(value * envelope(i / RATE) / math.sqrt(smoothing))
    return track


def tune(beat, chords, melody):
    """Bars of three beats: a broken chord under a melody whose notes are written "E5" or "E5*2"."""
    track = silence(3 * beat * len(chords))
    for bar, chord in enumerate(chords):
        bass, *upper = [pitch(name) for name in chord.split()]
        strike(track, 3 * bar * beat, bass, PIANO, 0.55)
        for i, frequency in enumerate(upper + upper[-2::-1]):
            strike(track, (3 * bar + (i + 1) / 2) * beat, frequency, PIANO, 0.2)
        for frequency in upper:
            strike(track, 3 * bar * beat, frequency, PAD, 0.13)
    now = 0
    for note in melody.split():
        name, _, length = note.partition("*")
        if name != "-":
            strike(track, now * beat, pitch(name), MUSIC_BOX, 0.5)
        now += float(length or 1)
    return track


def sox(track, *effects):
    peak = 2.5 * max(map(abs, track))
    data = array.array("f", (sample / peak for sample in track)).tobytes()
    return list(array.array("f", subprocess.run(["sox", *RAW, "-", *RAW, "-", *effects], input=data, capture_output=True, check=True).stdout))


def encode(path, track, peak):
    path.parent.mkdir(parents=True, exist_ok=True)
    gain = peak / max(map(abs, track))
    subprocess.run(["ffmpeg", "-v", "error", "-y", "-f", "f32le", "-ar", str(RATE), "-i", "-", "-c:a", "libvorbis", "-q:a", "1", "-fflags", "+bitexact", str(path)],
                   input=array.array("f", (sample * gain for sample in track)).tobytes(), check=True)


def save_loop(name, track, peak, *effects):
    """Runs the effects over two rounds and keeps the second, which then begins with its own echo."""
    encode(ASSETS / f"{name}.ogg", sox(track * 2, *effects)[len(track):2 * len(track)], peak)


def save_effect(name, track, peak, *effects):
    encode(ASSETS / f"effects/{name}.ogg", sox(track, *effects, "reverse", "fade", "0.2", "reverse"), peak)


def strikes(seconds, timbre, notes):
    track = silence(seconds + 6 * max(fade for _, _, fade in timbre[1]))
    for start, frequency in notes:
        strike(track, start, frequency, timbre)
    return track[:round(seconds * RATE)]


def music():
    save_loop("music/lamplight", tune(0.68, ["A2 E3 A3 C4", "F2 F3 A3 C4", "C3 E3 G3 C4", "E2 E3 G#3 B3", "A2 E3 A3 C4", "D3 F3 A3 D4",
                                             "F2 F3 A3 E4", "E2 E3 G#3 D4", "F2 F3 A3 C4", "D3 F3 B3 D4", "E2 E3 G#3 B3", "A2 E3 A3 B3"],
              "E5 A5 B5 C6*2 A5 G5*1.5 E5*0.5 G5 B4*3 E5 A5 C6 D6*1.5 C6*0.5 A5 E6*2 C6 B5*3 A5 C6 A5 F5*1.5 A5*0.5 B5 G#5*2 B4 A4*3"), 0.5, "reverb", "70")
    save_loop("music/undertow", tune(0.46, ["D2 D3 A3 E4"] * 2 + ["Bb1 D3 A3 F4"] * 2 + ["G2 D3 Bb3 E4"] * 2 + ["A1 E3 A3 D4", "A1 E3 A3 C#4"]
                                     + ["D2 D3 A3 F4"] * 2 + ["Eb2 Eb3 Bb3 G4"] * 2 + ["A1 E3 G3 C#4"] * 2,
              "A5 A5 A5 -*3 F5 F5 F5 -*3 G5 G5 Bb5 -*3 A5*3 E5*3 A5 A5 A5 -*3 Bb5 Bb5 G5 -*3 E5*3 C#5*3"), 0.5, "reverb", "80")
    save_loop("music/first_light", tune(0.64, ["C3 E3 G3 C4", "F2 F3 A3 C4", "A2 E3 A3 C4", "G2 D3 G3 B3", "E2 E3 G3 C4", "F2 F3 A3 D4",
                                               "F2 F3 A3 E4", "G2 G3 B3 D4", "A2 E3 A3 C4", "F2 F3 A3 C4", "G2 F3 G3 B3", "C3 E3 G3 D4"],
              "G5 C6 D6 E6*2 C6 A5*1.5 C6*0.5 E6 D6*3 G5 C6 E6 F6*1.5 E6*0.5 D6 C6*2 A5 D6*3 E6 C6 A5 F5*1.5 A5*0.5 C6 B5*2 D6 C6*3"), 0.5, "reverb", "70")


def ambience():
    rng = random.Random(1)
    save_loop("ambience/sea", noise(10, 0.1, lambda t: 0.3 + math.sin(math.pi * t / 5) ** 4), 0.26, "lowpass", "1500")
    rain, hearth, drips = noise(6, 0.6, lambda t: 0.5), noise(6, 0.02, lambda t: 0.25), noise(9, 0.01, lambda t: 0.03)
    for _ in range(70):
        strike(rain, rng.uniform(0, 6), rng.uniform(900, 2600), KNOCK, rng.uniform(0.05, 0.25))
        strike(hearth, rng.uniform(0, 6), rng.uniform(700, 3000), (0.0003, [(1, 1, 0.002), (1.9, 0.7, 0.001)]), rng.random() ** 3)
    for _ in range(11):
        strike(drips, rng.uniform(0, 9), rng.uniform(900, 1900), (0.002, [(1, 1, 0.03)]), rng.uniform(0.2, 0.6))
    save_loop("ambience/rain", rain, 0.14, "lowpass", "3200")
    save_loop("ambience/hearth", hearth, 0.24)
    save_loop("ambience/drips", drips, 0.24, "reverb", "95")


def effects():
    three = strikes(4.5, BELL, [(0.7 * i, 587) for i in range(3)])
    save_effect("bell", three, 0.6, "reverb", "80")
    save_effect("bell_far", three, 0.35, "lowpass", "900", "reverb", "100")
    save_effect("clue", strikes(1.8, MUSIC_BOX, [(0.09 * i, pitch(name)) for i, name in enumerate(["A5", "C6", "E6", "B6"])]), 0.4, "reverb", "60")
    save_effect("china", strikes(0.8, CHINA, [(0, 2350), (0.11, 2640)]), 0.3, "reverb", "30")
    save_effect("door", strikes(1.2, KNOCK, [(0, 82), (0.02, 130), (0.16, 96)]), 0.7, "reverb", "50")
    save_effect("clockwork", strikes(3, KNOCK, [(0.19 * i, (620, 830)[i % 2]) for i in range(14)]), 0.35, "reverb", "40")
    save_effect("page", noise(0.7, 0.7, lambda t: math.sin(math.pi * t / 0.7) ** 2 * (1.2 + math.sin(41 * t))), 0.22, "highpass", "1200")
    save_effect("thunder", noise(3.6, 0.025, lambda t: min(1, 30 * t) * math.exp(-t) * (1.4 + math.sin(9 * t) * math.sin(23 * t))), 0.75, "reverb", "80")
    save_effect("wave", noise(2, 0.3, lambda t: min(1, 5 * t) * math.exp(-2 * t)), 0.55, "lowpass", "2600", "reverb", "50")


def save_volumes(path, levels):
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(b"VOLS" + struct.pack(f"<Ihh{len(levels)}f", 1, VOLUME_RATE, len(levels), *levels))


def loudness(track):
    window = RATE // VOLUME_RATE
    levels = [math.sqrt(sum(s * s for s in track[i:i + window]) / window) for i in range(0, len(track), window)]
    return [level / max(levels) for level in levels]


def say(voice, speed, text):
    wave = subprocess.run(["espeak-ng", "-v", voice, "-s", str(speed), "--stdout", text], capture_output=True, check=True).stdout
    return list(array.array("f", subprocess.run(["sox", "-t", "wav", "-", *RAW, "-"], input=wave, capture_output=True, check=True).stdout))


def voices(folder, language, call, forecast):
    cry = say(language + "+f4", 120, call)
    encode(folder / "voice/mira_call.ogg", sox(cry + silence(2), "lowpass", "3400", "echo", "0.8", "0.8", "330", "0.3", "reverb", "90"), 0.5)
    save_volumes(folder / "voice/mira_call.vol", loudness(cry))
    speech = say(language + "+m3", 145, forecast)
    hiss = noise(len(speech) / RATE, 0.8, lambda t: 0.012)
    encode(folder / "voice/forecast.ogg", sox([a + b for a, b in zip(speech, hiss)], "sinc", "400-2800", "overdrive", "6"), 0.4)


def chatter():
    """Mouth movements for lines that have no recorded voice."""
    rng = random.Random(2)
    for name, syllables in (("short", 4), ("long", 9)):
        peaks = [rng.uniform(0.45, 1) for _ in range(syllables)]
        save_volumes(ASSETS / f"voice/{name}.vol", [peak * math.sin(math.pi * i / 5) for peak in peaks for i in range(5)] + [0])


if __name__ == "__main__":
    music()
    ambience()
    effects()
    chatter()
    voices(ASSETS, "en-gb", "Grandfather! Where are you?", "Merrow Point. Rain, clearing later. Spring tide. High water at four.")
    voices(SAMPLE / "localized/ja", "ja", "おじいちゃん! どこなの?", "メロウみさき。あめ、のち、はれ。おおしお。まんちょうは、よじ。")
