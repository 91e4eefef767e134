#!/usr/bin/env python3
"""Synthesises the sample book's sounds into book/sounds/ (16-bit PCM, mono, 22050 Hz).

    python3 book/tools/make_sounds.py [NAME ...]

Every sound is built from sines and noise with envelopes and filters; each one's noise comes
from its own seeded generator, so the output is the same on every run. Each sound is scaled to
the same peak, well below full scale, and faded in and out over a few milliseconds so that
it starts and ends without a click.
"""
import math
import random
import struct
import sys
from pathlib import Path

BOOK = Path(__file__).resolve().parent.parent
RATE = 22050
PEAK = 0.8  # of full scale
TAU = 2 * math.pi


def silence(seconds):
    return [0.0] * int(RATE * seconds)


def add(into, samples, at=0.0, gain=1.0):
    """Mixes samples into `into` starting at `at` seconds (growing it if need be)."""
    start = int(at * RATE)
    if len(into) < start + len(samples):
        into.extend([0.0] * (start + len(samples) - len(into)))
    for k, s in enumerate(samples):
        into[start + k] += gain * s
    return into


def noise(seconds, rng):
    return [rng.uniform(-1, 1) for _ in range(int(RATE * seconds))]


def partials(seconds, tones, phase_rng=None):
    """A sum of decaying sines: tones are (frequency, amplitude, decay time in seconds)."""
    out = []
    phases = [phase_rng.uniform(0, TAU) if phase_rng else 0.0 for _ in tones]
    for n in range(int(RATE * seconds)):
        t = n / RATE
        out.append(sum(a * math.exp(-t / d) * math.sin(TAU * f * t + p) for (f, a, d), p in zip(tones, phases)))
    return out


def lowpass(samples, cutoff):
    k = 1 - math.exp(-TAU * cutoff / RATE)
    out, y = [], 0.0
    for s in samples:
        y += k * (s - y)
        out.append(y)
    return out


def highpass(samples, cutoff):
    low = lowpass(samples, cutoff)
    return [s - l for s, l in zip(samples, low)]


def bandpass(samples, centre, q, sweep=None):
    """A two-pole resonant band-pass (constant peak gain); sweep(t) may move the centre."""
    out = []
    x1 = x2 = y1 = y2 = 0.0
    coefficients = None
    for n, x in enumerate(samples):
        if coefficients is None or (sweep and n % 32 == 0):
            f = sweep(n / RATE) if sweep else centre
            w = TAU * f / RATE
            alpha = math.sin(w) / (2 * q)
            a0 = 1 + alpha
            coefficients = (alpha / a0, -alpha / a0, -2 * math.cos(w) / a0, (1 - alpha) / a0)
        b0, b2, a1, a2 = coefficients
        y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1, y2, y1 = x1, x, y1, y
        out.append(y)
    return out


def envelope(samples, points):
    """Shapes samples by a piecewise-linear gain: points are (seconds, gain)."""
    out = []
    k = 0
    for n, s in enumerate(samples):
        t = n / RATE
        while k + 1 < len(points) - 1 and t > points[k + 1][0]:
            k += 1
        (t0, g0), (t1, g1) = points[k], points[min(k + 1, len(points) - 1)]
        g = g1 if t >= t1 else g0 + (g1 - g0) * (t - t0) / (t1 - t0) if t1 > t0 else g1
        out.append(s * g)
    return out


def finish(samples, fade=0.01):
    """Scales to the common peak and fades both ends."""
    top = max(abs(s) for s in samples) or 1.0
    n = len(samples)
    edge = int(fade * RATE)
    out = []
    for k, s in enumerate(samples):
        g = min(1.0, k / edge, (n - 1 - k) / edge)
        out.append(s / top * PEAK * g)
    return out


def band_shares(samples):
    """The shares of a sound's energy below 150 Hz, from 150 Hz to 2 kHz, and above 2 kHz.

    Each split compares the sound with a low-pass of itself: a one-pole filter run twice,
    which falls off at 12 dB an octave past its corner. That is coarse, but needs no FFT and
    is enough to tell a sound that small speakers cannot play (most of it below 150 Hz)."""
    below = lowpass(lowpass(samples, 150), 150)
    under_2k = lowpass(lowpass(samples, 2000), 2000)
    energies = [sum(v * v for v in below), sum((a - b) ** 2 for a, b in zip(under_2k, below)),
                sum((a - b) ** 2 for a, b in zip(samples, under_2k))]
    total = sum(energies) or 1.0
    return [e / total for e in energies]


def write_wave(path, samples):
    data = b''.join(struct.pack('<h', max(-32767, min(32767, round(s * 32767)))) for s in samples)
    header = struct.pack('<4sI4s4sIHHIIHH4sI', b'RIFF', 36 + len(data), b'WAVE', b'fmt ', 16,
                         1, 1, RATE, RATE * 2, 2, 16, b'data', len(data))
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(header + data)


# --- the sounds -----------------------------------------------------------------------------

def clock_stroke(rng):
    f = 587.0  # a clock's small bell, struck by its hammer
    tone = partials(1.2, [(f, 1.0, 0.5), (f * 2.01, 0.45, 0.3), (f * 2.76, 0.3, 0.2), (f * 4.07, 0.15, 0.12),
                          (f * 5.4, 0.1, 0.06), (f * 0.5, 0.15, 0.6)], rng)
    hit = envelope(highpass(noise(0.02, rng), 2000), [(0, 0.6), (0.02, 0)])
    return add(tone, hit)


def chime():
    rng = random.Random(21)
    out = silence(1.9)
    for at in (0.0, 0.75):
        add(out, clock_stroke(rng), at)
    return out


def splash():
    rng = random.Random(22)
    body = bandpass(noise(0.9, rng), 0, 1.2, sweep=lambda t: 300 + 1500 * math.exp(-t / 0.12))
    out = envelope(body, [(0, 0), (0.015, 1.0), (0.12, 0.6), (0.5, 0.15), (0.9, 0)])
    for _ in range(14):  # droplets falling back: short rising blips
        at = rng.uniform(0.12, 0.7)
        f0 = rng.uniform(700, 1400)
        drop = [math.sin(TAU * f0 * (1 + 4 * n / RATE) * n / RATE) * math.exp(-n / RATE / 0.025)
                for n in range(int(0.08 * RATE))]
        add(out, drop, at, rng.uniform(0.05, 0.16))
    return out


def hoot(seconds, f, rng, vibrato=0.0):
    breath = bandpass(noise(seconds, rng), f, 6)
    out = []
    phase = 0.0
    for n in range(int(seconds * RATE)):
        t = n / RATE
        bend = 1 + 0.06 * math.sin(math.pi * min(1.0, t / seconds)) - 0.05 * t / seconds
        phase += TAU * f * bend * (1 + vibrato * math.sin(TAU * 6 * t)) / RATE
        out.append(math.sin(phase) + 0.12 * math.sin(2 * phase) + 0.5 * breath[n])
    return envelope(out, [(0, 0), (0.06, 1), (seconds * 0.6, 0.85), (seconds, 0)])


def owl():
    rng = random.Random(23)
    out = silence(1.7)
    add(out, hoot(0.32, 392, rng), 0.02)
    add(out, hoot(0.9, 370, rng, vibrato=0.012), 0.62, 0.9)
    return out


def creak():
    rng = random.Random(24)
    seconds = 1.3
    pulses = silence(seconds)
    t = 0.05
    while t < seconds - 0.1:  # the stick-slip of wood on wood, slowing and quickening
        rate = 38 + 30 * math.sin(math.pi * t / seconds) ** 2 + 10 * math.sin(TAU * 1.7 * t)
        pulses[int(t * RATE)] = rng.uniform(0.6, 1.0)
        t += 1 / rate * rng.uniform(0.93, 1.07)
    body = [a + b + c for a, b, c in zip(bandpass(pulses, 520, 12), bandpass(pulses, 1150, 10),
                                            bandpass(pulses, 2100, 8))]
    top = max(abs(s) for s in body)
    body = [math.tanh(3 * s / top) for s in body]  # squeezes the clicks so the creak carries
    body = add(body, lowpass(noise(seconds, rng), 900), 0, 0.1)
    return envelope(body, [(0, 0), (0.1, 1), (0.9, 0.8), (seconds, 0)])


def bell():
    rng = random.Random(25)
    n = 330.0  # the bell's nominal; its other partials lie where a cast bell's do
    tones = [(n * 0.25, 0.5, 1.6), (n * 0.5, 0.6, 1.3), (n * 0.6, 0.6, 1.0), (n * 0.75, 0.35, 0.8),
             (n, 1.0, 0.9), (n * 1.003, 0.5, 0.9), (n * 1.5, 0.35, 0.45), (n * 2.0, 0.25, 0.3),
             (n * 2.5, 0.15, 0.2), (n * 3.0, 0.1, 0.12)]
    out = partials(2.7, tones, rng)
    clang = envelope(bandpass(noise(0.05, rng), 1800, 2), [(0, 1), (0.05, 0)])
    out = add(out, clang, 0, 0.5)
    return envelope(out, [(0, 1), (2.2, 0.8), (2.7, 0)])


def thunder():
    """A near crack, then the roll: band-passed noise kept mostly between 150 Hz and 2 kHz,
    where small speakers still play it (a rumble below 150 Hz would be lost on them)."""
    rng = random.Random(26)
    seconds = 2.8
    crack = silence(0.3)
    for at, gain in ((0.0, 1.0), (0.035, 0.7), (0.07, 0.45)):  # the crack splits as it arrives
        burst = lowpass(highpass(noise(0.22, rng), 500), 3500)
        add(crack, envelope(burst, [(0, 0), (0.003, 1), (0.04, 0.3), (0.22, 0)]), at, gain)
    raw = noise(seconds, rng)
    # the roll darkens as it goes, from the crack's brightness down to a low growl
    growl = bandpass(raw, 0, 0.9, sweep=lambda t: 230 + 700 * math.exp(-t / 0.45))
    body = bandpass(raw, 260, 1.4)
    swells = [(0.35, 1.0, 0.22), (0.7, 0.9, 0.3), (1.15, 0.75, 0.3), (1.6, 0.55, 0.4), (2.15, 0.35, 0.45)]
    grumbles = [(rng.uniform(0.3, 2.4), rng.uniform(0.2, 0.5), rng.uniform(0.03, 0.09)) for _ in range(14)]
    out = []
    for k, (g, b) in enumerate(zip(growl, body)):
        t = k / RATE
        gain = sum(a * math.exp(-((t - c) / w) ** 2) for c, a, w in swells + grumbles)
        out.append((1.4 * g + 0.9 * b) * gain * min(1.0, t / 0.12))
    low = lowpass(lowpass(noise(seconds, rng), 110), 110)  # a little weight for big speakers
    out = add(out, envelope(low, [(0, 0), (0.3, 1), (1.5, 0.6), (seconds, 0)]), 0, 2.0)
    return add(out, crack, 0.0, 2.4)


def knock_once(rng):
    body = partials(0.18, [(170, 1.0, 0.035), (330, 0.6, 0.022), (610, 0.35, 0.012), (1250, 0.2, 0.006)], rng)
    hit = envelope(lowpass(noise(0.01, rng), 3000), [(0, 1), (0.01, 0)])
    return add(body, hit, 0, 0.4)


def knock():
    rng = random.Random(27)
    out = silence(0.95)
    for at, gain in ((0.02, 0.85), (0.3, 0.9), (0.58, 1.0)):
        add(out, knock_once(rng), at, gain)
    return out


def rush():
    rng = random.Random(28)
    seconds = 2.0
    raw = noise(seconds, rng)
    hiss = bandpass(raw, 0, 0.8, sweep=lambda t: 1100 + 350 * math.sin(TAU * 0.9 * t) + 200 * math.sin(TAU * 2.3 * t))
    roar = lowpass(lowpass(raw, 300), 300)
    out = [0.6 * h + 1.6 * r for h, r in zip(hiss, roar)]
    for _ in range(18):  # gurgles in the flow
        at = rng.uniform(0.1, 1.7)
        f0 = rng.uniform(250, 600)
        blip = [math.sin(TAU * f0 * (1 + 3 * n / RATE) * n / RATE) * math.sin(math.pi * n / (0.05 * RATE))
                for n in range(int(0.05 * RATE))]
        add(out, blip, at, 0.06)
    return envelope(out, [(0, 0), (0.3, 1), (1.5, 0.9), (seconds, 0)])


def horn_tone(f, seconds, rng):
    phase, out = 0.0, []
    for n in range(int(seconds * RATE)):
        t = n / RATE
        phase += TAU * f * (1 + 0.003 * math.sin(TAU * 4.5 * t)) / RATE
        out.append(sum(math.sin(k * phase) / k for k in range(1, 14)))
    return lowpass(lowpass(out, 700), 900)


def horn():
    rng = random.Random(29)
    seconds = 1.5
    tone = [a + 0.8 * b for a, b in zip(horn_tone(116.5, seconds, rng), horn_tone(146.8, seconds, rng))]
    tone = add(tone, bandpass(noise(seconds, rng), 300, 2), 0, 0.15)
    tone = envelope(tone, [(0, 0), (0.15, 1), (1.1, 0.9), (seconds, 0)])
    out = list(tone)
    for delay, gain in ((0.21, 0.28), (0.43, 0.12)):  # echoes off the river banks
        add(out, lowpass(tone, 600), delay, gain)
    return out


def soft_note(f, seconds, rng):
    return partials(seconds, [(f, 1.0, 0.9), (f * 2, 0.35, 0.5), (f * 3, 0.15, 0.3), (f * 4, 0.06, 0.2),
                              (f * 1.002, 0.5, 1.1)], rng)


def triumph():
    rng = random.Random(30)
    out = silence(1.9)
    for at, f in ((0.0, 261.63), (0.11, 329.63), (0.22, 392.0), (0.36, 523.25)):  # C major rising
        add(out, envelope(soft_note(f, 1.9 - at, rng), [(0, 0), (0.01, 1), (1.4 - at, 0.8), (1.9 - at, 0)]), at, 0.6)
    add(out, envelope(soft_note(659.26, 1.5, rng), [(0, 0), (0.01, 1), (1.1, 0.7), (1.5, 0)]), 0.36, 0.35)
    return out


def gloom():
    rng = random.Random(31)
    seconds = 2.1
    out = []
    phase_a = phase_b = 0.0
    for n in range(int(seconds * RATE)):
        t = n / RATE
        fall = 2 ** (-t / seconds * 1.0)  # an octave down over the sound
        phase_a += TAU * 196.0 * fall / RATE
        phase_b += TAU * 233.08 * fall / RATE  # a minor third above, falling with it
        tremolo = 1 - 0.25 * (0.5 + 0.5 * math.sin(TAU * 4.5 * t))
        out.append(tremolo * (math.sin(phase_a) + 0.2 * math.sin(2 * phase_a) + 0.55 * math.sin(phase_b)))
    out = add(out, lowpass(noise(seconds, rng), 120), 0, 0.6)
    return envelope(out, [(0, 0), (0.2, 1), (1.4, 0.7), (seconds, 0)])


SOUNDS = {'chime': chime, 'splash': splash, 'owl': owl, 'creak': creak, 'bell': bell, 'thunder': thunder,
          'knock': knock, 'rush': rush, 'horn': horn, 'triumph': triumph, 'gloom': gloom}


def main(names):
    for name in names or SOUNDS:
        samples = finish(SOUNDS[name]())
        write_wave(BOOK / 'sounds' / f'{name}.wav', samples)
        low, mid, high = band_shares(samples)
        print(f'sounds/{name}.wav  {len(samples) / RATE:.2f} s  energy below 150 Hz {low:4.0%}, '
              f'150 Hz to 2 kHz {mid:4.0%}, above {high:4.0%}')


if __name__ == '__main__':
    main(sys.argv[1:])
