#!/usr/bin/env python3
"""Makes the game's sound effects (assets/Sounds/*.wav) from code.

Each effect is a few notes or a burst of shaped noise, rendered at 22050 Hz,
16-bit mono. The noise comes from a fixed linear congruential generator, so
running the script again gives the same bytes.
"""

import math
import os
import struct
import sys

RATE = 22050


def envelope(i, n, attack=0.01, release=0.2):
    t = i / RATE
    length = n / RATE
    a = min(1.0, t / attack) if attack > 0 else 1.0
    r = min(1.0, (length - t) / release) if release > 0 else 1.0
    return max(0.0, min(a, r))


def tone(freq, seconds, volume=0.4, release=0.15):
    n = int(RATE * seconds)
    return [volume * envelope(i, n, 0.005, release) *
            (math.sin(2 * math.pi * freq * i / RATE) + 0.3 * math.sin(4 * math.pi * freq * i / RATE))
            for i in range(n)]


def rest(seconds):
    return [0.0] * int(RATE * seconds)


class Noise:
    def __init__(self, seed):
        self.state = seed

    def next(self):
        self.state = (self.state * 1103515245 + 12345) & 0x7FFFFFFF
        return self.state / 0x3FFFFFFF - 1.0


def noise_burst(seconds, volume, seed, decay=30.0, smooth=0.6):
    gen = Noise(seed)
    out = []
    last = 0.0
    n = int(RATE * seconds)
    for i in range(n):
        last = smooth * last + (1 - smooth) * gen.next()
        out.append(volume * last * math.exp(-decay * i / RATE))
    return out


def melody(notes, step=0.14, volume=0.35):
    out = []
    for freq in notes:
        out += tone(freq, step, volume) if freq else rest(step)
    return out


def write(path, samples):
    data = b"".join(struct.pack("<h", max(-32767, min(32767, int(s * 32767)))) for s in samples)
    with open(path, "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVE")
        f.write(b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, RATE, RATE * 2, 2, 16))
        f.write(b"data" + struct.pack("<I", len(data)) + data)


C4, D4, E4, F4, G4, A4, B4 = 262, 294, 330, 349, 392, 440, 494
C5, E5, G5 = 523, 659, 784


def effects():
    shuffle = []
    for k in range(9):
        shuffle += noise_burst(0.05, 0.5, 11 + k, decay=60.0) + rest(0.02)
    return {
        "lkenter.wav": melody([C4, E4, G4, C5], 0.12),
        "lkexit.wav": melody([C5, G4, E4, C4], 0.12),
        "lkwngame.wav": melody([C4, E4, G4, C5, 0, G4, C5], 0.13),
        "lklsgame.wav": melody([G4, F4, E4, D4, C4], 0.18),
        "lkwnrnd.wav": melody([E4, G4, C5], 0.12),
        "lklsrnd.wav": melody([E4, C4], 0.2),
        "shuffle.wav": shuffle,
        "card.wav": noise_burst(0.08, 0.6, 7, decay=45.0),
        "welcome.wav": melody([G4, C5, E5], 0.15),
        "goodbye.wav": melody([E5, C5, G4], 0.15),
    }


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "assets", "Sounds")
    os.makedirs(folder, exist_ok=True)
    for name, samples in sorted(effects().items()):
        write(os.path.join(folder, name), samples)


if __name__ == "__main__":
    main()
