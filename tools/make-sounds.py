#!/usr/bin/env python3
"""Synthesises the game's short sound effects into content/audio/ (mono, 16-bit, 22050 Hz WAV).

Deterministic: running it again rewrites the same bytes.
"""
import math
import os
import random
import struct
import wave

RATE = 22050
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "audio")


def write(name, samples):
    path = os.path.join(OUT, name)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", max(-32767, min(32767, int(s * 32767)))) for s in samples))
    print(f"{path}: {len(samples) / RATE:.2f} s")


def envelope(i, n, attack=0.01):
    t = i / n
    a = min(1.0, t / attack) if attack > 0 else 1.0
    return a * (1.0 - t) ** 2


def pickup():
    # Two quick rising notes, square-ish for a bright "collected" blip.
    n = int(0.18 * RATE)
    out, phase = [], 0.0
    for i in range(n):
        f = 880.0 if i < n // 2 else 1320.0
        phase += 2 * math.pi * f / RATE
        tone = math.sin(phase) + 0.3 * math.sin(3 * phase)
        out.append(0.45 * tone * envelope(i, n))
    return out


def crash():
    # A falling thump under a burst of filtered noise.
    rng = random.Random(7)
    n = int(0.35 * RATE)
    out, phase, smooth = [], 0.0, 0.0
    for i in range(n):
        t = i / RATE
        phase += 2 * math.pi * (140.0 * math.exp(-t * 6) + 40.0) / RATE
        smooth += 0.35 * (rng.uniform(-1, 1) - smooth)
        out.append((0.55 * math.sin(phase) + 0.5 * smooth) * envelope(i, n, 0.002))
    return out


def win():
    # A major arpeggio C5 E5 G5 C6, the last note held.
    notes = [523.25, 659.25, 783.99, 1046.5]
    step = int(0.11 * RATE)
    tail = int(0.3 * RATE)
    out = []
    for k, f in enumerate(notes):
        n = step if k < len(notes) - 1 else step + tail
        for i in range(n):
            p = 2 * math.pi * f * i / RATE
            out.append(0.4 * (math.sin(p) + 0.25 * math.sin(2 * p)) * envelope(i, n, 0.02))
    return out


def coin():
    # A short bell: B5 then E6 with a ringing overtone, the classic "coin counted" chime.
    n1, n2 = int(0.06 * RATE), int(0.22 * RATE)
    out = []
    for f, n in ((987.77, n1), (1318.5, n2)):
        for i in range(n):
            p = 2 * math.pi * f * i / RATE
            out.append(0.35 * (math.sin(p) + 0.35 * math.sin(2.76 * p)) * envelope(i, n, 0.004))
    return out


def button():
    # A soft click: a very short falling sine tick.
    n = int(0.05 * RATE)
    out, phase = [], 0.0
    for i in range(n):
        phase += 2 * math.pi * (1400.0 - 800.0 * i / n) / RATE
        out.append(0.4 * math.sin(phase) * envelope(i, n, 0.002))
    return out


def lose():
    # A descending minor line G4 Eb4 C4, the last note sagging in pitch.
    notes = [392.0, 311.13, 261.63]
    step = int(0.16 * RATE)
    tail = int(0.35 * RATE)
    out = []
    for k, f in enumerate(notes):
        last = k == len(notes) - 1
        n = step + tail if last else step
        phase = 0.0
        for i in range(n):
            bend = 1.0 - (0.06 * i / n if last else 0.0)
            phase += 2 * math.pi * f * bend / RATE
            out.append(0.4 * (math.sin(phase) + 0.3 * math.sin(3 * phase)) * envelope(i, n, 0.02))
    return out


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    write("pickup.wav", pickup())
    write("crash.wav", crash())
    write("win.wav", win())
    write("coin.wav", coin())
    write("button.wav", button())
    write("lose.wav", lose())
