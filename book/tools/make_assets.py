#!/usr/bin/env python3
"""Draws the sample book's pictures and synthesises its sounds.

Run from anywhere: writes book/pictures/*.bmp (24-bit, uncompressed) and book/sounds/*.wav
(8-bit mono PCM). The output is deterministic, so running it again changes nothing.
"""
import math
import random
import struct
from pathlib import Path

BOOK = Path(__file__).resolve().parent.parent


class Canvas:
    def __init__(self, width, height, colour=(0, 0, 0)):
        self.width, self.height = width, height
        self.pixels = [[colour] * width for _ in range(height)]

    def put(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y][x] = colour

    def vertical_gradient(self, top, bottom, y0=0, y1=None):
        y1 = self.height if y1 is None else y1
        for y in range(y0, y1):
            t = (y - y0) / max(1, y1 - y0 - 1)
            colour = tuple(round(a + (b - a) * t) for a, b in zip(top, bottom))
            for x in range(self.width):
                self.pixels[y][x] = colour

    def rect(self, x0, y0, x1, y1, colour):
        for y in range(max(0, y0), min(self.height, y1)):
            for x in range(max(0, x0), min(self.width, x1)):
                self.pixels[y][x] = colour

    def disc(self, cx, cy, r, colour):
        for y in range(cy - r, cy + r + 1):
            for x in range(cx - r, cx + r + 1):
                if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                    self.put(x, y, colour)

    def glow(self, cx, cy, r, colour):
        """Blends `colour` in around a point, fading out at radius r."""
        for y in range(cy - r, cy + r + 1):
            for x in range(cx - r, cx + r + 1):
                d = math.hypot(x - cx, y - cy)
                if d < r and 0 <= x < self.width and 0 <= y < self.height:
                    t = (1 - d / r) ** 2
                    old = self.pixels[y][x]
                    self.pixels[y][x] = tuple(round(o + (c - o) * t) for o, c in zip(old, colour))

    def save(self, path):
        row_bytes = (self.width * 3 + 3) & ~3
        image = bytearray()
        for y in reversed(range(self.height)):  # BMP rows run bottom-up
            row = bytearray()
            for r, g, b in self.pixels[y]:
                row += bytes((b, g, r))
            image += row + bytes(row_bytes - len(row))
        header = struct.pack('<2sIHHI', b'BM', 54 + len(image), 0, 0, 54)
        info = struct.pack('<IiiHHIIiiII', 40, self.width, self.height, 1, 24, 0, len(image),
                           2835, 2835, 0, 0)
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(header + info + image)


def lantern(canvas, cx, top, scale, lit=True):
    """An iron post with a hanging lantern."""
    iron = (40, 40, 48)
    canvas.rect(cx - scale, top, cx + scale, canvas.height, iron)
    canvas.rect(cx - 4 * scale, top, cx + scale, top + scale, iron)
    lx = cx - 4 * scale
    canvas.rect(lx - 2 * scale, top + 2 * scale, lx + 2 * scale, top + 6 * scale, iron)
    glass = (255, 214, 120) if lit else (70, 80, 90)
    canvas.rect(lx - scale - scale // 2, top + 2 * scale + scale // 2, lx + scale + scale // 2,
                top + 6 * scale - scale // 2, glass)
    if lit:
        canvas.glow(lx, top + 4 * scale, 8 * scale, (255, 200, 110))


def water(canvas, y0, rng):
    canvas.vertical_gradient((30, 60, 90), (10, 25, 45), y0)
    for _ in range(canvas.width * 2):
        x, y = rng.randrange(canvas.width), rng.randrange(y0, canvas.height)
        canvas.rect(x, y, x + rng.randrange(3, 9), y + 1, (90, 130, 160))


def draw_logo():
    c = Canvas(120, 60)
    c.vertical_gradient((24, 32, 64), (60, 40, 90))
    c.disc(30, 30, 18, (250, 220, 140))
    c.disc(36, 26, 16, (24, 32, 64))  # a crescent
    for i, x in enumerate(range(58, 110, 10)):  # five rising bars
        c.rect(x, 44 - 5 * i, x + 6, 48, (230, 230, 240))
    return c


def draw_cover():
    rng = random.Random(1701)
    c = Canvas(300, 200)
    c.vertical_gradient((10, 14, 40), (60, 50, 100), 0, 120)
    for _ in range(60):
        c.put(rng.randrange(300), rng.randrange(110), (240, 240, 255))
    c.disc(240, 40, 16, (245, 240, 210))
    water(c, 120, rng)
    c.rect(0, 112, 300, 124, (90, 84, 80))  # the weir's stone lip
    lantern(c, 150, 50, 4)
    return c


def draw_weir():
    rng = random.Random(1702)
    c = Canvas(200, 120)
    c.vertical_gradient((20, 24, 50), (50, 60, 90), 0, 70)
    water(c, 70, rng)
    for x in range(0, 200, 16):  # stones along the weir
        c.rect(x + 1, 64, x + 14, 74, (100 + x % 40, 96, 90))
    lantern(c, 120, 14, 3, lit=False)
    c.disc(60, 76, 2, (230, 200, 90))  # the glint in the moss
    return c


def draw_key():
    c = Canvas(80, 80, (236, 228, 210))
    brass = (190, 150, 60)
    c.disc(22, 40, 14, brass)
    c.disc(22, 40, 7, (236, 228, 210))
    c.rect(34, 37, 70, 44, brass)
    c.rect(58, 44, 62, 54, brass)
    c.rect(66, 44, 70, 50, brass)
    return c


def write_wave(path, samples, rate=11025):
    data = bytes(max(0, min(255, round(128 + 127 * s))) for s in samples)
    header = struct.pack('<4sI4s4sIHHIIHH4sI', b'RIFF', 36 + len(data), b'WAVE', b'fmt ', 16,
                         1, 1, rate, rate, 1, 8, b'data', len(data))
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(header + data)


def chime(rate=11025, seconds=0.8):
    out = []
    for n in range(int(rate * seconds)):
        t = n / rate
        tone = math.sin(2 * math.pi * 880 * t) + 0.5 * math.sin(2 * math.pi * 1320 * t)
        out.append(0.5 * tone * math.exp(-4 * t))
    return out


def splash(rate=11025, seconds=0.6):
    rng = random.Random(11)
    out, low = [], 0.0
    for n in range(int(rate * seconds)):
        t = n / rate
        low += 0.3 * (rng.uniform(-1, 1) - low)  # a soft low-pass on white noise
        out.append(1.6 * low * math.exp(-5 * t) * min(1, t * 40))
    return out


def main():
    draw_logo().save(BOOK / 'pictures' / 'logo.bmp')
    draw_cover().save(BOOK / 'pictures' / 'cover.bmp')
    draw_weir().save(BOOK / 'pictures' / 'weir.bmp')
    draw_key().save(BOOK / 'pictures' / 'key.bmp')
    write_wave(BOOK / 'sounds' / 'chime.wav', chime())
    write_wave(BOOK / 'sounds' / 'splash.wav', splash())


if __name__ == '__main__':
    main()
