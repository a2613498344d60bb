#!/usr/bin/env python3
"""Synthesises the game's sound clips: 48 kHz, 16-bit, mono WAV files under assets/sounds/.

Every clip is made here from sines, a seeded noise source and a few filters, so a rerun writes
the same bytes on any machine with Python 3 (standard library only).

Usage: tools/sounds/make_sounds.py [ASSET_DIR]   (default: assets)
"""
import math
import os
import random
import struct
import sys
import wave

RATE = 48000
TAU = 2.0 * math.pi


def frames(seconds):
    return int(round(seconds * RATE))


def times(seconds):
    """The time of each sample of a clip `seconds` long."""
    return (i / RATE for i in range(frames(seconds)))


class Biquad:
    """A second-order filter with the usual band-pass, low-pass and high-pass designs."""

    def __init__(self, kind, freq, q):
        self.kind, self.q = kind, q
        self.x1 = self.x2 = self.y1 = self.y2 = 0.0
        self.tune(freq)

    def tune(self, freq):
        w = TAU * min(freq, RATE * 0.45) / RATE
        alpha = math.sin(w) / (2.0 * self.q)
        cw = math.cos(w)
        if self.kind == "band":
            b = (alpha, 0.0, -alpha)
        elif self.kind == "low":
            b = ((1 - cw) / 2, 1 - cw, (1 - cw) / 2)
        else:
            b = ((1 + cw) / 2, -(1 + cw), (1 + cw) / 2)
        a0 = 1 + alpha
        self.b = [v / a0 for v in b]
        self.a = [-2 * cw / a0, (1 - alpha) / a0]

    def __call__(self, x):
        y = (self.b[0] * x + self.b[1] * self.x1 + self.b[2] * self.x2
             - self.a[0] * self.y1 - self.a[1] * self.y2)
        self.x2, self.x1 = self.x1, x
        self.y2, self.y1 = self.y1, y
        return y


def noise(rng):
    return rng.uniform(-1.0, 1.0)


def decay(t, seconds):
    return math.exp(-t / seconds)


def fade_out(samples, seconds=0.006):
    n = min(len(samples), frames(seconds))
    for i in range(n):
        samples[len(samples) - n + i] *= (n - 1 - i) / n
    return samples


def soften(samples, freq=7000):
    """Grass muffles: nothing of a step rings above a few kilohertz."""
    low = Biquad("low", freq, 0.7)
    return [low(s) for s in samples]


def normalise(samples, peak):
    top = max(abs(s) for s in samples) or 1.0
    return [s * peak / top for s in samples]


def footstep(rng):
    """A paw on grass: a soft, low thud, the blades crackling under it, and their rustle as the
    paw settles. Exactly 0.35 s; it starts on the loudest part, the moment of contact."""
    rustle = Biquad("band", 3200, 0.9)
    crackle = Biquad("band", 5200, 2.5)
    thud_lp = Biquad("low", 260, 0.7)
    grains = sorted(rng.uniform(0.0, 0.22) for _ in range(14))
    out = []
    for t in times(0.35):
        thud = (math.sin(TAU * 95 * t) * 0.8 + math.sin(TAU * 150 * t) * 0.4) * decay(t, 0.03)
        thud += thud_lp(noise(rng)) * 3.0 * decay(t, 0.02)
        body = rustle(noise(rng)) * (0.55 * decay(t, 0.09) + 0.12 * decay(t, 0.25))
        grain = 0.0
        for g in grains:
            if 0 <= t - g < 0.004:
                grain += crackle(noise(rng)) * 1.8 * (1 - (t - g) / 0.004)
        out.append(thud + body + grain)
    out = soften(out)
    # The contact itself: the first sample is the paw meeting the ground.
    out[0] = max(abs(v) for v in out[:200]) * 1.1
    return fade_out(normalise(out, 0.8))


def bite(rng):
    """Jaws snapping shut: a short growl of breath, then two hard clacks of teeth."""
    breath = Biquad("band", 700, 1.2)
    clack = Biquad("band", 2100, 6.0)
    clack2 = Biquad("band", 3400, 8.0)
    out = []
    for t in times(0.42):
        growl = breath(noise(rng)) * (1 + 0.6 * math.sin(TAU * 38 * t))
        growl *= min(1.0, t / 0.04) * decay(max(0.0, t - 0.05), 0.06)
        hit = 0.0
        for at, level in ((0.11, 1.0), (0.135, 0.7)):
            if t >= at:
                k = noise(rng) * decay(t - at, 0.008)
                hit += (clack(k) * 6 + clack2(k) * 4) * level
        out.append(growl * 0.5 + hit)
    return fade_out(normalise(out, 0.9))


def swipe(rng):
    """A paw or an arm cutting the air: noise through a resonance that sweeps up and down."""
    band = Biquad("band", 400, 2.5)
    out = []
    for t in times(0.45):
        x = t / 0.45
        band.tune(400 + 2600 * math.sin(math.pi * x) ** 2)
        envelope = math.sin(math.pi * min(1.0, x * 1.15)) ** 2
        out.append(band(noise(rng)) * envelope)
    return fade_out(normalise(out, 0.85))


def roar(rng):
    """A beast's roar: a rough, falling voice with a slow waver, through two mouth resonances."""
    f1 = Biquad("band", 550, 3.0)
    f2 = Biquad("band", 1300, 4.0)
    rasp = Biquad("band", 900, 0.8)
    phase = 0.0
    out = []
    for t in times(1.6):
        pitch = 120 - 35 * (t / 1.6) + 6 * math.sin(TAU * 5.5 * t)
        phase = (phase + pitch / RATE) % 1.0
        voice = 2 * phase - 1  # a sawtooth: every harmonic
        voice += 0.3 * noise(rng)
        shaped = f1(voice) * 1.4 + f2(voice) * 0.9 + rasp(noise(rng)) * 0.35
        envelope = min(1.0, t / 0.15) * (1 - max(0.0, t - 1.1) / 0.5)
        out.append(shaped * envelope)
    return fade_out(normalise(out, 0.9), 0.03)


def jump(rng):
    """Pushing off: a low thump of the legs and a rising rush of air."""
    air = Biquad("band", 500, 1.5)
    out = []
    for t in times(0.32):
        air.tune(500 + 2500 * (t / 0.32))
        push = math.sin(TAU * 70 * t) * decay(t, 0.035)
        rush = air(noise(rng)) * math.sin(math.pi * min(1.0, t / 0.3)) * 0.9
        out.append(push + rush)
    return fade_out(normalise(out, 0.8))


def land(rng):
    """Coming down on grass: a heavy thud, a slap of paws and the grass settling."""
    low = Biquad("low", 180, 0.8)
    slap = Biquad("band", 1500, 1.0)
    grass = Biquad("band", 3600, 0.9)
    out = []
    for t in times(0.45):
        thud = math.sin(TAU * 55 * t + 3 * decay(t, 0.02)) * decay(t, 0.09)
        thud += low(noise(rng)) * 4 * decay(t, 0.05)
        hit = slap(noise(rng)) * 1.5 * decay(t, 0.015)
        settle = grass(noise(rng)) * 0.6 * decay(t, 0.15)
        out.append(thud + hit + settle)
    out = soften(out)
    out[0] = max(abs(v) for v in out[:200]) * 1.1
    return fade_out(normalise(out, 0.9))


def click(rng):
    """A menu button: a short, bright tick."""
    out = []
    for t in times(0.05):
        tick = math.sin(TAU * 2400 * t) * decay(t, 0.006) + math.sin(TAU * 1200 * t) * 0.5 * decay(t, 0.01)
        out.append(tick + noise(rng) * 0.2 * decay(t, 0.002))
    return fade_out(normalise(out, 0.6), 0.01)


def squeal(rng):
    """A caught hare: a thin, high cry that leaps up and falls away, rough with breath."""
    breath = Biquad("band", 3000, 2.0)
    out = []
    phase = 0.0
    for t in times(0.5):
        # The pitch jumps to its top at once, wavers and falls.
        pitch = 1400 + 900 * math.exp(-t / 0.12) + 60 * math.sin(TAU * 11 * t) - 500 * (t / 0.5)
        phase += TAU * pitch / RATE
        voice = math.sin(phase) + 0.45 * math.sin(2 * phase) + 0.2 * math.sin(3 * phase)
        envelope = min(1.0, t / 0.012) * (1 - t / 0.5) ** 1.5
        out.append((voice + breath(noise(rng)) * 0.8) * envelope)
    return fade_out(normalise(soften(out, 9000), 0.85), 0.02)


def crack(rng):
    """Wood breaking: a sharp split, a woody knock under it, then splinters rattling down."""
    split = Biquad("high", 1800, 0.7)
    knock = Biquad("band", 320, 3.0)
    rattle = Biquad("band", 2400, 1.2)
    out = []
    for i, t in enumerate(times(0.55)):
        snap = split(noise(rng)) * 2.2 * decay(t, 0.012)
        body = knock(noise(rng)) * 9 * decay(t, 0.06)
        # Splinters: short clicks at seeded times after the split.
        bits = rattle(noise(rng)) * 0.7 * decay(max(0.0, t - 0.05), 0.12) * (t > 0.05)
        out.append(snap + body + bits)
    out[0] = max(abs(v) for v in out[:200]) * 1.1
    return fade_out(normalise(out, 0.9))


SOUNDS = {
    "footstep": footstep,
    "bite": bite,
    "swipe": swipe,
    "roar": roar,
    "jump": jump,
    "land": land,
    "click": click,
    "squeal": squeal,
    "crack": crack,
}


def write_wav(path, samples):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(
            struct.pack("<h", max(-32767, min(32767, int(round(s * 32767))))) for s in samples))


def main():
    assets = sys.argv[1] if len(sys.argv) > 1 else "assets"
    folder = os.path.join(assets, "sounds")
    os.makedirs(folder, exist_ok=True)
    for index, (name, make) in enumerate(SOUNDS.items()):
        samples = make(random.Random(1000 + index))
        write_wav(os.path.join(folder, name + ".wav"), samples)
        print(f"{name}.wav: {len(samples)} frames, {len(samples) / RATE:.3f} s")


if __name__ == "__main__":
    main()
