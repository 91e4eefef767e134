#!/usr/bin/env python3
"""Draws the sample book's pictures into book/pictures/ (24-bit uncompressed BMP).

    python3 book/tools/make_pictures.py [--preview DIR] [NAME ...]

With NAME (e.g. `owl`), only those pictures are drawn; --preview also writes a PNG of each
into DIR for looking at. Each picture has its own seeded random generator, so the output is
the same on every run.
"""
import math
import random
import sys
from pathlib import Path

sys.dont_write_bytecode = True  # keep book/ free of caches: CMake rebuilds on any file in it

from canvas import (Canvas, VGrad, bezier, ellipse_points, hgrad, mix, radial,  # noqa: E402
                    ribbon, shade)

BOOK = Path(__file__).resolve().parent.parent

# The book's palette: a stormy night, lamplight and dawn.
SKY_TOP = (10, 14, 38)
SKY_MID = (30, 36, 84)
SKY_LOW = (86, 74, 130)
STAR = (236, 238, 255)
LAMP = (255, 190, 90)
LAMP_CORE = (255, 246, 210)
INK = (10, 12, 24)          # nearest silhouettes
FAR = (28, 30, 60)          # distant hills and trees
WATER_HI = (42, 58, 104)
WATER_LO = (8, 14, 34)
RIPPLE = (120, 140, 190)
STONE = (84, 84, 106)
STONE_LIT = (150, 148, 168)
IRON = (26, 26, 36)
WOOD = (104, 70, 46)
WOOD_DARK = (50, 34, 26)
BRASS = (196, 150, 60)
BRASS_LIGHT = (252, 222, 140)
BRASS_DARK = (104, 70, 24)
FOAM = (226, 234, 246)


def rotate(points, cx, cy, degrees):
    a = math.radians(degrees)
    ca, sa = math.cos(a), math.sin(a)
    return [(cx + (x - cx) * ca - (y - cy) * sa, cy + (x - cx) * sa + (y - cy) * ca) for x, y in points]


def move(points, dx, dy):
    return [(x + dx, y + dy) for x, y in points]


# --- pieces of scenery ---------------------------------------------------------------------

def night_sky(c, horizon, rng, stars=70, top=SKY_TOP, mid=SKY_MID, low=SKY_LOW):
    c.rect(0, 0, c.width, horizon + 1, VGrad([(0, top), (horizon * 0.55, mid), (horizon, low)]))
    for _ in range(stars):
        x, y = rng.uniform(0, c.width), rng.uniform(0, horizon * 0.85) ** 1.0
        c.circle(x, y, rng.choice([0.35, 0.45, 0.55, 0.8]), STAR, alpha=rng.uniform(0.4, 1.0))


def storm_sky(c, horizon, rng, top=(12, 14, 28), low=(54, 56, 78), puffs=70, base=(26, 28, 46),
              underside=(78, 80, 104), flash=None):
    """A night sky under low cloud: banks of cloud whose undersides catch what light there is.

    flash, an (x, y, radius) triple, lights the cloud from within where lightning is."""
    c.rect(0, 0, c.width, horizon + 1, VGrad([(0, top), (horizon, low)]))
    if flash:
        c.glow(flash[0], flash[1], flash[2] * 1.6, (150, 156, 200), 0.35)
    for _ in range(puffs):
        x, y = rng.uniform(-30, c.width + 30), rng.uniform(-12, horizon * 0.8)
        depth = max(0.0, min(1.0, y / (horizon * 0.8)))
        colour = mix(base, underside, depth * rng.uniform(0.3, 0.9))
        if flash:
            near = max(0.0, 1 - math.hypot(x - flash[0], y - flash[1]) / flash[2])
            colour = mix(colour, (176, 180, 220), near * rng.uniform(0.3, 0.8))
        w = rng.uniform(22, 50) * (1.2 - 0.5 * depth)
        c.ellipse(x, y, w, w * rng.uniform(0.22, 0.38), colour, alpha=rng.uniform(0.45, 0.8))
    for _ in range(puffs // 4):  # long flat streaks along the cloud base
        x, y = rng.uniform(-20, c.width + 20), horizon * rng.uniform(0.45, 0.85)
        c.ellipse(x, y, rng.uniform(30, 70), rng.uniform(1.5, 3.5), underside, alpha=rng.uniform(0.2, 0.45))


def lightning(c, x, y0, y1, rng, width=1.6, branches=2):
    """A jagged bolt from (x, y0) down to y1, with a glow and a few forks."""
    points, y = [(x, y0)], y0
    while y < y1:
        y = min(y1, y + rng.uniform(7, 15))
        x += rng.uniform(-9, 9)
        points.append((x, y))
    mid = points[len(points) // 2]
    c.glow(mid[0], mid[1], (y1 - y0) * 0.9, (170, 176, 230), 0.3)
    for k in range(branches):
        fx, fy = points[1 + k * (len(points) - 2) // max(1, branches)]
        side = 1 if k % 2 else -1
        fork = [(fx, fy)]
        for _ in range(3):
            fx, fy = fx + side * rng.uniform(4, 10), fy + rng.uniform(5, 11)
            fork.append((fx, fy))
        c.stroke(fork, width * 0.55, (226, 228, 255))
    c.stroke(points, width * 2.6, (170, 180, 255), alpha=0.45)
    c.stroke(points, width, (250, 250, 255))


def rain(c, rng, count, y0=0.0, y1=None, slant=-0.36, colour=(176, 186, 214), strength=(0.12, 0.32)):
    """Streaks of rain falling at a slant, drawn over everything below y0."""
    y1 = c.height if y1 is None else y1
    for _ in range(count):
        x, y = rng.uniform(-20, c.width + 20), rng.uniform(y0, y1)
        length = rng.uniform(8, 15)
        c.line(x, y, x + slant * length, y + length, rng.uniform(0.35, 0.6), colour, alpha=rng.uniform(*strength))


def rain_curtain(c, x0, x1, top, bottom, colour=(96, 100, 130), strength=0.35):
    """A far-off veil of rain hanging from the cloud base down to the hills."""
    for k in range(int(x1 - x0)):
        x = x0 + k
        t = 1 - abs(2 * k / (x1 - x0) - 1)
        c.line(x, top, x - 6, bottom, 1.0, colour, alpha=strength * t * 0.25)


def treeline(c, base, heights, colour, rng, bumps=28, x0=0, x1=None):
    """A row of rounded tree tops standing on `base`."""
    x1 = c.width if x1 is None else x1
    c.rect(x0, base - 2, x1, base + 1, colour)
    for k in range(bumps):
        x = x0 + (x1 - x0) * (k + rng.uniform(0, 1)) / bumps
        r = rng.uniform(*heights)
        c.ellipse(x, base - r * 0.6, r * 0.8, r, colour)


def hills(c, base, points, colour):
    c.polygon([(0, base)] + points + [(c.width, base)], colour)


def water(c, y0, rng, y1=None, top=WATER_HI, bottom=WATER_LO, ripples=70, ripple=RIPPLE):
    y1 = c.height if y1 is None else y1
    c.rect(0, y0, c.width, y1, VGrad([(y0, top), (y1, bottom)]))
    for _ in range(ripples):
        t = rng.random()
        y = y0 + (y1 - y0) * t
        w = rng.uniform(3, 12) * (0.6 + 1.6 * t)
        c.ellipse(rng.uniform(0, c.width), y, w, 0.35 + 0.5 * t, ripple, alpha=rng.uniform(0.15, 0.4))


def reflection(c, x, y0, y1, colour, rng, width=5.0, strength=0.8):
    """Broken streaks on water below a light."""
    y = y0
    while y < y1:
        t = (y - y0) / (y1 - y0)
        w = width * (1 + t * 1.5) * rng.uniform(0.5, 1.2)
        c.ellipse(x + rng.uniform(-0.4, 0.4) * w, y, w, 0.55 + 0.5 * t, colour,
                  alpha=strength * (1 - t) * rng.uniform(0.5, 1.0))
        y += rng.uniform(1.6, 3.2) * (1 + t)


def weir(c, x0, y0, x1, y1, drop, rng, foam_amount=1.0):
    """A stone weir whose crest runs from (x0, y0) to (x1, y1), seen from downstream."""
    face = [(x0, y0), (x1, y1), (x1, y1 + drop), (x0, y0 + drop)]
    c.polygon(face, lambda x, y: mix((96, 116, 156), (40, 54, 92),
                                     (y - (y0 + (y1 - y0) * (x - x0) / (x1 - x0))) / drop))
    steps = int(abs(x1 - x0) * 1.2 * foam_amount)
    for _ in range(steps):  # water pouring over the crest
        t = rng.random()
        x, y = x0 + (x1 - x0) * t, y0 + (y1 - y0) * t
        length = drop * rng.uniform(0.5, 1.0)
        c.line(x, y + 1, x + rng.uniform(-0.6, 0.6), y + length, rng.uniform(0.4, 1.3), FOAM,
               alpha=rng.uniform(0.15, 0.55))
    crest = [(x0, y0 - 2.2), (x1, y1 - 2.2), (x1, y1 + 1.2), (x0, y0 + 1.2)]
    c.polygon(crest, VGrad([(min(y0, y1) - 2, STONE_LIT), (max(y0, y1) + 1, STONE)]))
    n = int(abs(x1 - x0) / 11)
    for k in range(1, n):  # joints between the coping stones
        t = k / n + rng.uniform(-0.02, 0.02)
        x, y = x0 + (x1 - x0) * t, y0 + (y1 - y0) * t
        c.line(x, y - 2, x, y + 1, 0.5, (60, 60, 80))
    for _ in range(int(steps * 0.9)):  # foam churning at the foot
        t = rng.random()
        x, y = x0 + (x1 - x0) * t, y0 + (y1 - y0) * t + drop + rng.uniform(-2, 4)
        c.ellipse(x, y, rng.uniform(1.5, 5), rng.uniform(0.6, 1.6), FOAM, alpha=rng.uniform(0.2, 0.6))


def lantern(c, x, y, s, lit=True, glow=True):
    """A hanging lantern, its ring at (x, y - s/2), s pixels across its half-width."""
    if lit and glow:
        c.glow(x, y + 2 * s, 14 * s, LAMP, 0.55)
        c.glow(x, y + 2 * s, 5 * s, LAMP_CORE, 0.55)
    c.ring(x, y - 0.45 * s, 0.45 * s, 0.22 * s, IRON)
    c.polygon([(x - 0.35 * s, y - 0.1 * s), (x + 0.35 * s, y - 0.1 * s), (x + 1.35 * s, y + 0.8 * s),
               (x - 1.35 * s, y + 0.8 * s)], IRON)
    if lit:
        c.rect(x - s, y + 0.8 * s, x + s, y + 3.2 * s,
               radial(x, y + 2.2 * s, 1.6 * s, LAMP_CORE, (255, 170, 70)))
        flame = bezier((x, y + 1.2 * s), (x + 0.5 * s, y + 1.9 * s), (x + 0.45 * s, y + 2.6 * s),
                       (x, y + 2.6 * s), 10) + \
            bezier((x, y + 2.6 * s), (x - 0.45 * s, y + 2.6 * s), (x - 0.5 * s, y + 1.9 * s),
                   (x, y + 1.2 * s), 10)
        c.polygon(flame, (255, 255, 240))
    else:
        c.rect(x - s, y + 0.8 * s, x + s, y + 3.2 * s, VGrad([(y + s, (64, 74, 100)), (y + 3 * s, (30, 36, 54))]))
        c.line(x - 0.6 * s, y + 1.2 * s, x - 0.6 * s, y + 2.6 * s, 0.25 * s, (150, 160, 190), alpha=0.6)
    for bx in (x - s, x + s):
        c.line(bx, y + 0.8 * s, bx, y + 3.2 * s, 0.22 * s, IRON)
    for bx in (x - 0.55 * s, x + 0.55 * s):  # the thin wires guarding the glass
        c.line(bx, y + 0.8 * s, bx, y + 3.2 * s, 0.07 * s, IRON, alpha=0.7)
    c.polygon([(x - 1.2 * s, y + 3.1 * s), (x + 1.2 * s, y + 3.1 * s), (x + 0.6 * s, y + 3.8 * s),
               (x - 0.6 * s, y + 3.8 * s)], IRON)


def lantern_post(c, x, top, bottom, s, arm):
    """An iron post with an arm reaching `arm` pixels right, the lantern hanging from its end."""
    c.rect(x - 0.35 * s, top, x + 0.35 * s, bottom, IRON)
    c.rect(x - 0.6 * s, bottom - 2 * s, x + 0.6 * s, bottom, IRON)
    c.circle(x, top, 0.6 * s, IRON)
    c.rect(x, top + 0.2 * s, x + arm, top + 0.6 * s, IRON)
    c.line(x, top + 2.8 * s, x + arm * 0.6, top + 0.5 * s, 0.3 * s, IRON)
    c.stroke(ellipse_points(x + arm * 0.28, top + 1.3 * s, 0.6 * s, 0.6 * s, 0, 5.5), 0.25 * s, IRON)
    c.line(x + arm, top + 0.5 * s, x + arm, top + 1.3 * s, 0.2 * s, IRON)
    return x + arm, top + 1.9 * s


def smoke(c, x, y, puffs, dx, dy, colour):
    """Soft puffs drifting from (x, y), each step (dx, dy) further and wider."""
    for k in range(puffs):
        c.glow(x + dx * k + 0.15 * k * k * (1 if dx > 0 else -1), y + dy * k, 5 + k * 1.2, colour, 0.22 - k * 0.01)


def reeds(c, rng, x0, x1, base, heights, colour, count, cattails=0.2, lean=0.0):
    for _ in range(count):
        x = rng.uniform(x0, x1)
        h = rng.uniform(*heights)
        bend = rng.uniform(-0.25, 0.25) * h + lean * h
        points = bezier((x, base), (x, base - h * 0.5), (x + bend * 0.5, base - h * 0.85),
                        (x + bend, base - h), 12)
        width = rng.uniform(1.2, 2.4)
        c.polygon(ribbon(points, [width * (1 - k / 12) + 0.15 for k in range(13)]), colour)
        if rng.random() < cattails:
            tx, ty = points[9]
            c.stroke([points[8], points[10]], 2.6, (44, 28, 22))
            c.stroke([points[10], points[12]], 0.6, colour)


def frame(c, colour=(206, 172, 100)):
    c.stroke([(4, 4), (c.width - 4, 4), (c.width - 4, c.height - 4), (4, c.height - 4)], 1.0, colour,
             alpha=0.8, closed=True)
    c.stroke([(7, 7), (c.width - 7, 7), (c.width - 7, c.height - 7), (7, c.height - 7)], 0.5, colour,
             alpha=0.6, closed=True)


def house(c, x0, x1, base, wall_top, roof_top, wall, roof, overhang=6):
    c.rect(x0, wall_top, x1, base, wall)
    c.polygon([(x0 - overhang, wall_top + 2), ((x0 + x1) / 2, roof_top), (x1 + overhang, wall_top + 2)], roof)


def lit_window(c, x0, y0, x1, y1, glow=True):
    if glow:
        c.glow((x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) * 2.2, LAMP, 0.45)
    c.rect(x0, y0, x1, y1, radial((x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0), LAMP_CORE, (236, 150, 60)))
    w = max(0.8, (x1 - x0) / 10)
    c.line((x0 + x1) / 2, y0, (x0 + x1) / 2, y1, w, WOOD_DARK)
    c.line(x0, (y0 + y1) / 2, x1, (y0 + y1) / 2, w, WOOD_DARK)
    c.stroke([(x0, y0), (x1, y0), (x1, y1), (x0, y1)], w * 1.4, WOOD_DARK, closed=True)


# --- the pictures ---------------------------------------------------------------------------

def draw_logo():
    c = Canvas(120, 60)  # the reader's credits expect the logo at this size
    ground = VGrad([(0, (22, 26, 62)), (60, (64, 42, 96))])
    c.rect(0, 0, 120, 60, ground)
    c.circle(22, 30, 16, radial(17, 25, 21, (255, 236, 170), (226, 170, 80)))
    c.circle(28.5, 25, 14.5, ground)  # the crescent's shadow
    c.glow(20, 32, 30, (250, 210, 130), 0.25)
    for x, y in ((33, 41), (37, 34)):
        c.circle(x, y, 0.6, STAR)
    c.text(45, 17, 'VELMORA', 1.2, (244, 236, 220))
    for k in range(5):  # five rising bars under the name
        c.rect(45 + k * 10, 43 - 2.5 * k, 51 + k * 10, 46, (232, 190, 110), alpha=0.5 + 0.1 * k)
    return c


def draw_cover():
    rng = random.Random(1701)
    c = Canvas(300, 200)
    # the storm walking up the valley: low cloud, a flash over the far hills, rain coming
    storm_sky(c, 112, rng, puffs=80, flash=(246, 70, 60))
    rain_curtain(c, 200, 300, 60, 108)
    lightning(c, 252, 58, 100, rng, 1.1, 1)
    treeline(c, 112, (6, 14), FAR, rng, 34)
    hills(c, 112, [(0, 96), (40, 104), (70, 110)], (20, 22, 46))
    # the lock-house at the weir's end, its window lit
    house(c, 14, 40, 113, 100, 90, (24, 26, 50), (18, 20, 40), 3)
    c.rect(22, 103, 27, 108, LAMP)
    c.glow(24.5, 105.5, 9, LAMP, 0.4)
    water(c, 112, rng, 124, top=(56, 60, 96), bottom=(42, 50, 86), ripples=30)
    water(c, 124, rng, top=(34, 44, 84), ripples=90)
    weir(c, 0, 124, 300, 124, 12, rng)
    # the post halfway across the weir, the lantern lit on it
    lx, ly = lantern_post(c, 146, 50, 124, 4.5, 24)
    reflection(c, lx, 140, 196, LAMP, rng, 7, 0.9)
    lantern(c, lx, ly, 5.5)
    reeds(c, rng, 236, 300, 200, (26, 60), INK, 40, lean=-0.1)
    reeds(c, rng, 0, 40, 200, (20, 50), INK, 20)
    frame(c)
    return c


def draw_weir():
    rng = random.Random(1702)
    c = Canvas(300, 200)
    # the calm before the storm: low cloud, lightning flickering far off in the hills
    storm_sky(c, 96, rng, puffs=70, flash=(230, 84, 50))
    treeline(c, 96, (5, 12), FAR, rng, 30)
    # the lock-house far off on the left bank, one lit window
    house(c, 18, 46, 97, 82, 70, (24, 26, 52), (18, 20, 42), 3)
    c.rect(26, 86, 31, 91, LAMP)
    c.glow(28.5, 88.5, 10, LAMP, 0.4)
    water(c, 96, rng, 116, top=(58, 62, 98), bottom=(40, 50, 88), ripples=30)
    water(c, 112, rng, top=(32, 44, 86), ripples=110)
    # the far bank where the weir ends
    c.polygon([(262, 124), (300, 120), (300, 200), (276, 200), (270, 150)], VGrad([(118, (36, 34, 54)), (200, INK)]))
    weir(c, 0, 104, 300, 128, 16, rng)
    # the lantern burning on its iron post halfway across
    lx, ly = lantern_post(c, 150, 58, 116, 3.4, 16)
    reflection(c, lx, 134, 198, LAMP, rng, 7, 0.8)
    lantern(c, lx, ly, 3.8)
    reeds(c, rng, 0, 50, 200, (20, 46), INK, 22)
    return c


def key_parts(c, dx, dy, shaded, flat=None):
    """The key: a bow of four looped lobes, a collared shaft and a toothed bit."""
    def paint(p):
        return p if shaded else flat
    for a in range(4):
        ang = math.radians(45 + 90 * a)
        x, y = 60 + dx + 25 * math.cos(ang), 90 + dy + 25 * math.sin(ang)
        c.ring(x, y, 9, 3.8, paint(radial(x - 3, y - 3, 12, BRASS_LIGHT, BRASS_DARK)))
    c.ring(60 + dx, 90 + dy, 25, 14, paint(radial(50 + dx, 80 + dy, 40, BRASS_LIGHT, BRASS_DARK)))
    c.rect(84 + dx, 84 + dy, 196 + dx, 96 + dy,
           paint(VGrad([(84 + dy, BRASS), (87 + dy, BRASS_LIGHT), (92 + dy, BRASS), (96 + dy, BRASS_DARK)])))
    c.ellipse(196 + dx, 90 + dy, 4, 6, paint(radial(195 + dx, 87 + dy, 7, BRASS_LIGHT, BRASS_DARK)))
    for x in (88, 100):
        c.rect(x + dx, 79 + dy, x + 6 + dx, 101 + dy,
               paint(VGrad([(79 + dy, BRASS_LIGHT), (90 + dy, BRASS), (101 + dy, BRASS_DARK)])))
    bit = [(160, 95), (194, 95), (194, 126), (188, 126), (188, 117), (182, 117), (182, 126), (174, 126),
           (174, 112), (168, 112), (168, 120), (160, 120)]
    c.polygon(move(bit, dx, dy), paint(VGrad([(95 + dy, BRASS), (126 + dy, BRASS_DARK)])))


def key_tag(c, dx, dy, shaded, flat=None):
    """The wooden tag hanging from the key's ring, MILL burnt into it."""
    x0, y0, x1, y1 = 14 + dx, 128 + dy, 94 + dx, 162 + dy
    outline = [(x0 + 8, y0), (x1 - 8, y0), (x1, y0 + 8), (x1, y1 - 8), (x1 - 8, y1), (x0 + 8, y1), (x0, y1 - 8),
               (x0, y0 + 8)]
    hole = ellipse_points(x0 + 40, y0 + 6, 2.4, 2.4)[:-1]
    c.shape([outline, hole], VGrad([(y0, (196, 150, 96)), (y1, (132, 90, 54))]) if shaded else flat, evenodd=True)


def draw_key():
    rng = random.Random(1703)
    c = Canvas(260, 180)
    c.rect(0, 0, 260, 180, radial(120, 80, 170, (60, 44, 70), (14, 10, 22)))
    for k in range(40):  # the velvet's folds
        y = 4.5 * k
        c.line(0, y, 260, y + 10, 1.5, (90, 60, 100), alpha=0.06)
    key_parts(c, 5, 6, False, (6, 4, 10))  # its shadow, blurred a little by a second pass
    key_tag(c, 5, 6, False, (6, 4, 10))
    c.glow(130, 90, 120, (250, 220, 160), 0.12)
    # the tag, its grain, and MILL burnt into it
    key_tag(c, 0, 0, True)
    for _ in range(14):
        y = rng.uniform(131, 160)
        c.stroke(bezier((16, y), (40, y + rng.uniform(-2, 2)), (70, y + rng.uniform(-2, 2)), (92, y), 10), 0.5,
                 (110, 72, 40), alpha=0.5)
    c.glow(55, 150, 26, (60, 30, 10), 0.5, ry=9)  # scorch round the letters
    c.text(31, 141, 'MILL', 2.0, (52, 26, 12))
    c.stroke([(14, 136), (22, 128), (86, 128), (94, 136)], 0.8, (236, 200, 140), alpha=0.5)
    key_parts(c, 0, 0, True)
    # the split ring through the bow's lowest loop and the tag's hole
    c.stroke(ellipse_points(50, 120, 5.5, 14, 0, 2 * math.pi), 1.6, (150, 150, 160))
    c.stroke(ellipse_points(50, 120, 5.5, 14, 3.6, 4.8), 0.7, (236, 236, 246), alpha=0.8)
    c.line(92, 86, 188, 86, 1.0, (255, 246, 200), alpha=0.8)  # the shine along the shaft
    c.stroke(ellipse_points(60, 90, 20, 20, 3.5, 4.6), 1.2, (255, 246, 200), alpha=0.7)
    for x, y in ((44, 72), (176, 98)):
        c.glow(x, y, 6, (255, 255, 230), 0.8)
    for x, y in ((80, 112), (194, 122), (160, 118), (86, 66)):  # green at the edges
        c.glow(x, y, 5, (80, 150, 110), 0.45)
    return c


def draw_lockhouse():
    rng = random.Random(1704)
    c = Canvas(300, 200)
    storm_sky(c, 140, rng, puffs=80, low=(78, 70, 92), underside=(96, 88, 110))  # dusk under low cloud
    hills(c, 140, [(0, 118), (60, 126), (120, 122), (200, 130), (300, 116)], (24, 26, 54))
    treeline(c, 140, (10, 22), (18, 20, 40), rng, 8, 0, 70)
    # chimney smoke drifting right
    smoke(c, 152, 40, 14, 4.5, -3.4, (150, 150, 180))
    c.rect(146, 42, 157, 70, (52, 48, 66))
    c.rect(144, 40, 159, 44, (64, 60, 78))
    house(c, 64, 176, 148, 88, 46, VGrad([(88, (112, 108, 128)), (148, (62, 60, 82))]), (38, 40, 64), 8)
    c.stroke([(56, 90), (120, 46), (184, 90)], 1.4, (96, 100, 140))  # the last of the dusk on the roof edge
    for y in range(96, 148, 7):  # stone courses
        c.line(64, y, 176, y, 0.4, (50, 48, 66), alpha=0.7)
    c.rect(108, 64, 122, 76, (24, 24, 40))  # the dark gable window
    lit_window(c, 78, 100, 102, 124)
    c.polygon([(138, 148), (138, 116)] + ellipse_points(147, 116, 9, 7, math.pi, 2 * math.pi)[1:] +
              [(156, 148)], WOOD_DARK)
    c.circle(152, 132, 1.1, BRASS)
    c.polygon([(0, 146), (300, 140), (300, 158), (0, 160)], VGrad([(140, (30, 36, 40)), (160, (12, 16, 22))]))
    c.polygon([(70, 150), (110, 150), (124, 158), (56, 158)], LAMP, alpha=0.18)  # light on the path
    water(c, 158, rng, ripples=60)
    reflection(c, 90, 162, 196, LAMP, rng, 8, 0.7)
    # the lock gates with their balance beams
    for gx, tip in ((206, 296), (230, 300)):
        c.polygon([(gx, 136), (gx + 16, 138), (gx + 16, 186), (gx, 184)], VGrad([(136, WOOD), (186, WOOD_DARK)]))
        for y in (148, 162, 176):
            c.line(gx, y, gx + 16, y + 1, 0.6, (30, 20, 16))
        c.line(gx + 8, 134, tip, 126 - (tip - gx) * 0.05, 4, (72, 50, 36))
    return c


def water_wheel(c, cx, cy, r, rng):
    rim = VGrad([(cy - r, (130, 96, 66)), (cy + r, (56, 38, 28))])
    for k in range(16):  # paddles
        a = 2 * math.pi * k / 16
        inner = (cx + (r - 12) * math.cos(a), cy + (r - 12) * math.sin(a))
        outer = (cx + (r + 5) * math.cos(a), cy + (r + 5) * math.sin(a))
        c.line(*inner, *outer, 4, (84, 58, 40))
    c.ring(cx, cy, r, r - 5, rim)
    c.ring(cx, cy, r - 11, r - 14, rim)
    for k in range(8):
        a = 2 * math.pi * k / 8 + 0.2
        c.line(cx, cy, cx + (r - 3) * math.cos(a), cy + (r - 3) * math.sin(a), 2.6, rim)
    c.circle(cx, cy, 7, (60, 44, 34))
    c.circle(cx, cy, 3, IRON)
    c.stroke(ellipse_points(cx, cy, r - 1.5, r - 1.5, 3.6, 5.2), 1.0, (190, 170, 150), alpha=0.5)


def draw_mill():
    rng = random.Random(1705)
    c = Canvas(300, 200)
    storm_sky(c, 150, rng, puffs=80)
    hills(c, 150, [(0, 130), (80, 138), (160, 128), (300, 134)], (24, 26, 54))
    treeline(c, 150, (12, 26), (16, 18, 36), rng, 6, 236, 300)
    # the mill: tall stone body, steep roof, a small hoist gable
    c.rect(120, 62, 226, 168, VGrad([(62, (118, 112, 128)), (168, (54, 52, 72))]))
    c.polygon([(110, 64), (173, 20), (236, 64)], (44, 40, 62))
    c.stroke([(110, 64), (173, 20), (236, 64)], 1.4, (100, 100, 140))
    for y in range(70, 168, 8):
        c.line(120, y, 226, y, 0.4, (52, 50, 68), alpha=0.6)
    for x, y in ((140, 80), (196, 80), (140, 118), (196, 118)):
        c.rect(x, y, x + 13, y + 18, (22, 22, 36))
        c.line(x + 6.5, y, x + 6.5, y + 18, 0.8, (60, 56, 70))
    lit_window(c, 166, 40, 180, 54)
    c.rect(164, 136, 184, 168, WOOD_DARK)
    c.line(120, 62, 120, 168, 1.2, (150, 146, 170), alpha=0.5)
    # the wooden flume bringing the race onto the wheel
    c.polygon([(0, 74), (96, 80), (96, 88), (0, 82)], VGrad([(74, WOOD), (88, WOOD_DARK)]))
    for x in range(8, 96, 14):
        c.line(x, 74 + x * 0.06, x, 82 + x * 0.06, 1.4, (40, 26, 20))
    water_wheel(c, 88, 136, 46, rng)
    for _ in range(80):  # water falling from the flume over the wheel
        x = rng.uniform(92, 104)
        c.line(x, 84, x + rng.uniform(4, 10), rng.uniform(130, 168), rng.uniform(0.5, 1.4), FOAM,
               alpha=rng.uniform(0.15, 0.4))
    c.rect(0, 166, 300, 171, (30, 36, 40))
    water(c, 168, rng, ripples=60)
    for _ in range(70):
        c.ellipse(rng.gauss(100, 16), rng.uniform(166, 176), rng.uniform(2, 6), 1.2, FOAM, alpha=0.35)
    reflection(c, 173, 172, 198, LAMP, rng, 4, 0.5)
    rain(c, rng, 320)
    return c


def draw_owl():
    rng = random.Random(1706)
    c = Canvas(260, 200)
    storm_sky(c, 200, rng, puffs=60, low=(60, 60, 84))
    c.rect(0, 156, 260, 200, VGrad([(156, (18, 22, 34)), (200, INK)]))
    reeds(c, rng, 0, 260, 200, (10, 40), INK, 60)
    # fence rail and post
    c.line(0, 150, 260, 142, 5, (40, 30, 28))
    c.polygon([(112, 134), (148, 130), (150, 200), (110, 200)], hgrad([(110, (96, 70, 50)), (130, (70, 50, 38)),
                                                                         (150, (30, 22, 20))]))
    for x in (118, 126, 138):
        c.stroke([(x, 138), (x + 1, 170), (x - 1, 200)], 0.6, (40, 28, 22), alpha=0.7)
    # the barn owl: buff back and wings, white front, heart-shaped face
    cx = 130
    c.ellipse(cx, 98, 25, 36, radial(cx - 8, 86, 44, (228, 190, 130), (140, 100, 60)))
    for side in (-1, 1):
        wing = bezier((cx + side * 8, 70), (cx + side * 34, 84), (cx + side * 30, 120),
                      (cx + side * 10, 136), 16) + bezier((cx + side * 10, 136), (cx + side * 18, 110),
                                                          (cx + side * 14, 90), (cx + side * 8, 70), 10)
        c.polygon(wing, VGrad([(70, (200, 160, 104)), (136, (120, 90, 60))]))
        for k in range(12):
            c.circle(cx + side * rng.uniform(14, 24), rng.uniform(84, 124), 0.9, (70, 60, 60), alpha=0.7)
            c.circle(cx + side * rng.uniform(14, 24), rng.uniform(84, 124), 0.7, (250, 244, 230), alpha=0.8)
    c.ellipse(cx, 108, 14, 24, VGrad([(84, (250, 244, 232)), (132, (222, 210, 190))]))
    for k in range(8):
        c.circle(cx + rng.uniform(-8, 8), rng.uniform(94, 124), 0.6, (150, 120, 90), alpha=0.7)
    c.ellipse(cx, 62, 24, 21, radial(cx - 6, 52, 30, (232, 196, 140), (160, 116, 70)))
    heart = ellipse_points(cx - 8.5, 62, 10.5, 13, math.pi * 0.5, math.pi * 1.75) + \
        ellipse_points(cx + 8.5, 62, 10.5, 13, math.pi * 1.25, math.pi * 2.5) + [(cx, 84)]
    c.polygon([(x + (x - cx) * 0.12, 63 + (y - 63) * 1.1) for x, y in heart], (176, 126, 80))
    c.polygon(heart, radial(cx, 60, 18, (255, 252, 246), (226, 216, 206)))
    for side in (-1, 1):
        c.ellipse(cx + side * 7.5, 61, 3.4, 4.2, (18, 12, 14))
        c.circle(cx + side * 7.5 - 1, 59.5, 0.9, (255, 255, 255))
    c.polygon([(cx - 1.6, 66), (cx + 1.6, 66), (cx, 73)], (210, 180, 160))
    for side in (-1, 1):  # toes over the post top
        for k in range(3):
            c.line(cx + side * (4 + k * 2.5), 130, cx + side * (4 + k * 2.5) + side * 0.8, 135, 1.2, (90, 80, 80))
    c.glow(cx, 98, 70, (170, 170, 210), 0.08)
    rain(c, rng, 220)
    return c


def heron(c, x, y, colour, alpha=1.0, flip=1, one_leg=False):
    """A standing heron, feet at (x, y); flip=-1 draws its reflection; one_leg tucks one up."""
    def f(points):
        return [(px, y + (py - y) * flip) for px, py in points]
    if one_leg:
        c.stroke(f([(x, y), (x - 0.4, y - 20), (x - 1.2, y - 36)]), 1.3, colour, alpha)
        c.stroke(f([(x + 1.5, y - 36), (x + 4, y - 28), (x + 1, y - 25)]), 1.2, colour, alpha)
    else:
        for lx in (-3, 3):
            c.stroke(f([(x + lx, y), (x + lx * 0.6, y - 20), (x + lx * 0.4, y - 36)]), 1.3, colour, alpha)
    body = bezier((x + 20, y - 44), (x + 10, y - 58), (x - 16, y - 56), (x - 14, y - 42), 16) + \
        bezier((x - 14, y - 42), (x - 6, y - 32), (x + 12, y - 34), (x + 26, y - 36), 12)
    c.polygon(f(body), colour, alpha)
    neck = bezier((x - 10, y - 52), (x - 20, y - 62), (x - 2, y - 72), (x - 12, y - 86), 16)
    c.polygon(f(ribbon(neck, [7 - 3.5 * k / 16 for k in range(17)])), colour, alpha)
    c.polygon(f(ellipse_points(x - 13, y - 88, 5, 3.6)[:-1]), colour, alpha)
    c.polygon(f([(x - 16, y - 90), (x - 38, y - 86.5), (x - 16, y - 86)]), colour, alpha)
    c.stroke(f([(x - 10, y - 90), (x + 2, y - 93), (x + 8, y - 91)]), 0.7, colour, alpha)


def draw_marsh():
    rng = random.Random(1707)
    c = Canvas(300, 200)
    storm_sky(c, 118, rng, puffs=70, low=(64, 62, 86))
    treeline(c, 118, (3, 7), (40, 38, 66), rng, 40)
    water(c, 118, rng, top=(60, 62, 96), bottom=(12, 18, 40), ripples=80)
    reeds(c, rng, 60, 240, 122, (6, 16), (30, 34, 56), 50, 0.1)  # the far reed bed
    # Nan's hut on its stilts to the right, a light in its window
    for x in (232, 242, 254, 262):
        c.line(x, 104, x + 0.5, 132, 1.6, (26, 24, 36))
    c.line(230, 118, 264, 116, 1.0, (26, 24, 36))
    c.rect(226, 102, 268, 106, (30, 28, 40))
    c.rect(230, 82, 264, 103, VGrad([(82, (50, 44, 52)), (103, (32, 28, 36))]))
    c.polygon([(224, 84), (247, 68), (270, 84)], (26, 24, 34))
    lit_window(c, 238, 88, 248, 97)
    c.stroke([(224, 106), (216, 134)], 1.0, (40, 34, 40))  # the ladder
    c.stroke([(229, 106), (221, 134)], 1.0, (40, 34, 40))
    for k in range(1, 6):
        c.line(224 - k * 1.35, 106 + k * 4.7, 229 - k * 1.35, 106 + k * 4.7, 0.7, (40, 34, 40))
    reflection(c, 243, 134, 170, LAMP, rng, 4, 0.6)
    heron(c, 176, 158, INK, one_leg=True)
    heron(c, 176, 158, INK, alpha=0.3, flip=-1, one_leg=True)
    for k in range(3):
        c.stroke(ellipse_points(176, 158, 8 + 7 * k, 1.6 + 1.2 * k), 0.6, RIPPLE, alpha=0.5 - 0.14 * k)
    reeds(c, rng, 0, 90, 200, (40, 110), INK, 50, 0.25, lean=0.1)
    reeds(c, rng, 268, 300, 200, (40, 120), INK, 20, 0.25, lean=-0.1)
    rain(c, rng, 300)
    return c


def draw_inn():
    rng = random.Random(1708)
    c = Canvas(300, 200)
    storm_sky(c, 200, rng, puffs=70)
    # village roofs on the right, a lit window among them
    c.polygon([(150, 200), (150, 172), (176, 154), (204, 172), (214, 164), (240, 146), (270, 166), (300, 158),
               (300, 200)], (20, 20, 40))
    c.rect(250, 172, 258, 180, LAMP)
    c.glow(254, 176, 14, LAMP, 0.4)
    # the inn's timber-framed wall on the left
    c.rect(0, 0, 56, 200, VGrad([(0, (150, 140, 130)), (200, (90, 84, 84))]))
    for x0, y0, x1, y1 in ((0, 30, 56, 30), (0, 110, 56, 110), (0, 30, 56, 110), (28, 110, 28, 200),
                           (56, 0, 56, 200), (0, 170, 56, 170)):
        c.line(x0, y0, x1, y1, 6, (46, 32, 26))
    lantern(c, 44, 120, 4)
    # the bracket, its brace and scroll
    c.rect(56, 36, 232, 41, IRON)
    c.line(56, 96, 150, 40, 3.2, IRON)
    c.stroke(ellipse_points(88, 56, 10, 10, 0, 5.8), 2.2, IRON)
    c.circle(232, 38.5, 3.6, IRON)
    for x in (96, 204):  # chains
        for k in range(4):
            c.stroke(ellipse_points(x, 45 + k * 5, 1.6, 2.8), 0.9, (70, 70, 80))
    # the sign: a painted heron among reeds on green, in a gilt frame
    c.rect(80, 64, 220, 178, VGrad([(64, (200, 160, 70)), (178, (120, 84, 30))]))
    c.rect(86, 70, 214, 172, VGrad([(70, (40, 84, 76)), (172, (18, 44, 42))]))
    c.glow(150, 120, 70, (80, 130, 120), 0.3)
    heron(c, 150, 146, (232, 236, 236))
    c.polygon([(128, 146), (176, 146), (166, 150), (138, 150)], (90, 140, 160), alpha=0.6)
    reeds(c, rng, 90, 122, 150, (16, 40), (110, 150, 90), 10, 0.3)
    reeds(c, rng, 182, 210, 150, (16, 36), (110, 150, 90), 8, 0.3)
    c.text(123, 156, 'THE HERON', 1.0, (240, 200, 100))
    c.stroke([(90, 74), (210, 74), (210, 168), (90, 168)], 0.8, (230, 190, 90), closed=True)
    c.glow(44, 128, 150, LAMP, 0.16)
    rain(c, rng, 300)
    return c


def draw_boat():
    rng = random.Random(1709)
    c = Canvas(300, 200)
    storm_sky(c, 84, rng, puffs=60)
    # the island far off, a black hump with the chapel's broken tower on it
    c.polygon([(190, 86), (214, 76), (250, 72), (282, 80), (300, 86)], FAR)
    c.polygon([(240, 74), (240, 66), (246, 62), (252, 67), (252, 74)], FAR)  # the roofless walls
    c.polygon([(226, 74), (226, 50), (229, 48), (231, 51), (234, 47), (237, 52), (238, 74)], FAR)
    water(c, 84, rng, top=(46, 54, 90), ripples=120)
    for _ in range(60):  # the river running high, streaked with foam
        c.ellipse(rng.uniform(0, 300), rng.uniform(88, 200), rng.uniform(3, 10), 0.7, FOAM, alpha=rng.uniform(0.1, 0.3))
    branch = [(20, 104), (44, 100), (60, 103)]
    c.stroke(branch, 1.6, WOOD_DARK)
    c.stroke([(44, 100), (52, 94)], 1.0, WOOD_DARK)
    # the rowing boat
    gunwale = bezier((74, 118), (110, 130), (190, 130), (230, 110), 24)
    keel = bezier((230, 110), (218, 140), (120, 154), (80, 146), 24)
    c.ellipse(152, 150, 84, 8, INK, alpha=0.5)
    c.polygon(gunwale + keel, VGrad([(112, (130, 84, 50)), (150, (48, 30, 24))]))
    for k in (1, 2, 3):
        c.stroke(bezier((76 + 2 * k, 118 + 8 * k), (110, 130 + 7 * k), (190, 130 + 4 * k), (228 - 3 * k, 112 + 7 * k), 20),
                 0.6, (40, 24, 18), alpha=0.8)
    c.polygon(ribbon(gunwale, [3.2] * 25), (200, 180, 140))
    c.polygon(bezier((74, 118), (80, 112), (84, 112), (86, 122), 8) + [(84, 132)], (110, 70, 44))
    c.rect(120, 122, 126, 128, WOOD_DARK)  # a thwart and the oarlocks
    # oars: one dipping in front, one behind
    c.line(168, 124, 224, 162, 2.4, (170, 130, 90))
    c.polygon(rotate([(216, 158), (236, 158), (236, 164), (216, 164)], 226, 161, 34), (150, 110, 74))
    c.line(132, 124, 92, 160, 2.4, (150, 110, 74))
    c.polygon(rotate([(78, 158), (98, 158), (98, 164), (78, 164)], 88, 161, -42), (130, 94, 64))
    # a lantern set on the stern seat, and the water over the boat's foot
    lantern(c, 108, 104, 3.4)
    reflection(c, 108, 156, 196, LAMP, rng, 6, 0.7)
    c.polygon([(60, 146)] + [(x, 146 + 1.4 * math.sin(x / 5)) for x in range(60, 246, 4)] + [(246, 154), (60, 154)],
              (22, 30, 60), alpha=0.75)
    for k in range(40):
        c.ellipse(rng.uniform(60, 240), rng.uniform(146, 160), rng.uniform(3, 8), 0.6, RIPPLE, alpha=0.4)
    rain(c, rng, 300)
    return c


def draw_chapel():
    rng = random.Random(1710)
    c = Canvas(300, 200)
    storm_sky(c, 140, rng, puffs=80, flash=(252, 50, 70))
    lightning(c, 250, 0, 128, rng, 1.6, 2)
    treeline(c, 140, (4, 9), FAR, rng, 30)
    water(c, 140, rng, top=(50, 56, 92), ripples=90)
    reflection(c, 250, 150, 198, (200, 204, 240), rng, 8, 0.35)
    # the island
    c.polygon([(30, 150), (60, 136), (120, 126), (200, 128), (262, 140), (284, 152)],
              VGrad([(126, (34, 44, 46)), (152, (14, 20, 26))]))
    # a bare tree on its left end
    c.polygon(ribbon([(70, 134), (72, 110), (66, 90), (70, 70)], [6, 4, 3, 1]), INK)
    for bx, by, ex, ey in ((70, 104, 50, 86), (68, 92, 84, 76), (71, 82, 58, 66), (56, 92, 46, 88)):
        c.stroke([(bx, by), (ex, ey)], 1.4, INK)
    # old graves on the slope
    for x, y, h in ((236, 139, 7), (246, 142, 6), (258, 145, 5), (40, 146, 5)):
        c.polygon([(x - 2.5, y)] + ellipse_points(x, y - h, 2.5, 2.5, math.pi, 2 * math.pi)[1:] + [(x + 2.5, y)],
                  (70, 72, 92))
    stone = VGrad([(40, (130, 130, 156)), (140, (52, 54, 76))])
    inner = VGrad([(40, (74, 74, 98)), (140, (34, 36, 54))])

    def pointed(x, y, w, h):  # a pointed window or door opening, its sill at (x, y)
        return [(x + w, y), (x + w, y - h)] + [(x + w / 2 - w / 2 * math.cos(a), y - h - w * math.sin(a))
                                               for a in [k * math.pi / 16 for k in range(16, -1, -1)]][1:-1] + \
            [(x, y - h), (x, y)]
    # the roofless nave: its far wall's inside seen over the broken near wall, no roof above
    c.polygon([(122, 140), (122, 100), (150, 96), (176, 102), (204, 96), (222, 100), (222, 140)], inner)
    for x0, y0, x1, y1 in ((132, 104, 166, 130), (170, 98, 196, 126), (202, 110, 214, 88)):
        c.line(x0, y0, x1, y1, 2.2, (46, 34, 30))  # roof timbers fallen in, one still leaning up
    near = [(122, 140), (122, 112), (136, 110), (142, 116), (158, 112), (166, 118), (180, 114), (190, 120),
            (204, 114), (204, 140)]
    holes = [pointed(134, 134, 10, 10), pointed(164, 134, 10, 8)]
    c.shape([near] + holes, stone, evenodd=True)
    # the east gable, its top broken away
    gable = [(204, 140), (204, 100), (216, 84), (222, 90), (228, 82), (240, 98), (240, 140)]
    c.shape([gable, pointed(216, 132, 12, 20)], stone, evenodd=True)
    for y in range(104, 140, 6):
        c.line(122, y, 240, y, 0.4, (60, 60, 82), alpha=0.6)
    # the tower at the west end, broken at the top, the old bell green in its opening
    tower = [(96, 140), (96, 46), (100, 46), (100, 40), (106, 40), (106, 46), (110, 44), (114, 49), (118, 46),
             (122, 52), (122, 140)]
    opening = pointed(103, 76, 12, 10)
    c.shape([tower, opening], stone, evenodd=True)
    for y in range(52, 140, 7):
        c.line(96, y, 122, y, 0.4, (60, 60, 82), alpha=0.6)
    c.line(109, 55.5, 109, 60, 1.0, IRON)
    bell = [(109, 60), (112, 61.5), (113, 68), (115.5, 72), (102.5, 72), (105, 68), (106, 61.5)]
    c.polygon(bell, hgrad([(102, (50, 90, 74)), (108, (120, 176, 150)), (116, (40, 72, 60))]))
    c.circle(109, 73, 1.1, (40, 70, 58))
    c.stroke([(96, 46), (100, 46), (100, 40), (106, 40), (106, 46), (110, 44), (114, 49), (118, 46), (122, 52)],
             0.8, (200, 200, 230), alpha=0.6)  # the lightning on its broken edge
    c.rect(104, 112, 114, 140, (16, 18, 30))  # the tower door, the flood inside it
    c.polygon(pointed(104, 112, 10, 0)[:-1], (16, 18, 30))
    c.line(104, 136, 114, 136, 0.7, RIPPLE, alpha=0.5)
    # the flood lapping at its foot, and its reflection
    c.polygon([(92, 140), (244, 140), (236, 168), (100, 168)], (10, 14, 30), alpha=0.35)
    for k in range(30):
        c.ellipse(rng.uniform(90, 250), rng.uniform(138, 146), rng.uniform(3, 8), 0.7, RIPPLE, alpha=0.45)
    rain(c, rng, 320)
    return c


def draw_tunnel():
    """The brick sluice tunnel from the inside: a barrel vault going away into the dark, a
    walkway on the left, the channel of black water racing along on the right, and the gold
    circle of a hand lamp on the wet bricks."""
    rng = random.Random(1711)
    c = Canvas(300, 200)
    vx, vy, half, floor = 150, 96, 130, 110  # vanishing point; the nearest section's size

    def section(scale, x0=-1.0, x1=1.0):
        """The tunnel's outline at a depth: walls up from the floor, the vault over them."""
        points = [(vx + half * scale * x0, vy + floor * scale)]
        points += ellipse_points(vx, vy, half * scale, half * scale, math.pi, 2 * math.pi, 40)
        return points + [(vx + half * scale * x1, vy + floor * scale)]
    scales = [1 / (1 + 0.42 * k) for k in range(18)]
    brick = (132, 70, 50)
    c.rect(0, 0, 300, 200, shade(brick, 0.8))
    for k, scale in enumerate(scales):  # nearest first, each deeper section darker
        tone = mix(brick, (6, 4, 6), min(1.0, (1 - scale) ** 0.7 * 1.08))
        c.polygon(section(scale), tone)
        c.stroke(section(scale)[1:-1], 0.5 + 0.7 * scale, (30, 18, 16), alpha=0.7)
    for k, (a, b) in enumerate(zip(scales, scales[1:])):  # the joints between bricks of a course
        ring_a, ring_b = section(a)[1:-1], section(b)[1:-1]
        for j in range(k % 2, len(ring_a) - 1, 2):
            (xa, ya), (xb, yb) = ring_a[j], ring_b[j]
            c.line(xa, ya, xb, yb, 0.3 + 0.5 * a, (30, 18, 16), alpha=0.5)
    c.rect(vx - 7, vy - 6, vx + 7, vy + 8, (4, 3, 6))  # the dark it runs on into
    # the floor: the walkway's flagstones on the left, the channel on the right
    kerb = -0.1
    c.polygon([(vx - half, vy + floor), (vx + half * kerb, vy + floor), (vx, vy), (vx, vy)],
              VGrad([(vy, (20, 16, 18)), (vy + floor, (96, 84, 80))]))
    for k, scale in enumerate(scales[:10]):
        c.line(vx - half * scale, vy + floor * scale, vx + half * kerb * scale, vy + floor * scale,
               0.4 + 0.6 * scale, (40, 32, 30), alpha=0.7)
    channel = [(vx + half * kerb, vy + floor), (vx + half, vy + floor), (vx, vy)]
    c.polygon(channel, VGrad([(vy, (4, 6, 10)), (vy + floor, (20, 30, 44))]))
    c.line(vx + half * kerb, vy + floor, vx, vy, 2.0, (140, 120, 110))  # the kerb's lit edge
    for _ in range(110):  # the race: streaks of foam running towards you
        t = rng.uniform(0.05, 1) ** 0.7
        u = rng.uniform(kerb + 0.05, 0.95)
        x, y = vx + half * u * t, vy + floor * t
        length = 12 * t
        c.line(x, y, x + half * u * 0.1 * t, y + length * 0.5, 0.3 + 0.9 * t, FOAM, alpha=rng.uniform(0.1, 0.4) * t)
    # wet shine running down the walls, then the lamp's light
    for _ in range(20):
        scale = rng.uniform(0.35, 1.0)
        side = rng.choice((-1, 1))
        x = vx + side * half * scale * rng.uniform(0.9, 0.99)
        y = vy + floor * scale * rng.uniform(-0.4, 0.6)
        c.line(x, y, x, y + 14 * scale, 0.8, (210, 170, 150), alpha=0.12)
    c.glow(46, 110, 130, LAMP, 0.3)
    c.glow(40, 100, 38, (255, 214, 150), 0.35)  # the gold circle it throws on the wall
    return c


def draw_map():
    rng = random.Random(1712)
    c = Canvas(300, 200)
    ink = (82, 52, 30)
    c.rect(0, 0, 300, 200, VGrad([(0, (60, 40, 28)), (200, (36, 24, 18))]))
    edge = []
    for k in range(40):
        edge.append((8 + 284 * k / 40, 8 + rng.uniform(-1.5, 1.5)))
    for k in range(30):
        edge.append((292 + rng.uniform(-1.5, 1.5), 8 + 184 * k / 30))
    for k in range(40):
        edge.append((292 - 284 * k / 40, 192 + rng.uniform(-1.5, 1.5)))
    for k in range(30):
        edge.append((8 + rng.uniform(-1.5, 1.5), 192 - 184 * k / 30))
    c.polygon(move(edge, 3, 4), (16, 10, 8), alpha=0.6)
    c.polygon(edge, radial(150, 100, 190, (238, 222, 178), (176, 140, 88)))
    for _ in range(10):  # stains
        c.ellipse(rng.uniform(20, 280), rng.uniform(20, 180), rng.uniform(6, 20), rng.uniform(4, 14),
                  (150, 110, 60), alpha=0.08)
    water_blue = (128, 158, 170)
    # the river running down from the top, widening into the pool below the weir
    river = bezier((150, 9), (142, 30), (156, 50), (150, 68), 16) + \
        bezier((150, 68), (146, 90), (156, 130), (158, 150), 16)[1:] + bezier((158, 150), (160, 166), (146, 180), (150, 191), 12)[1:]
    cut = bezier((144, 32), (116, 40), (114, 88), (142, 98), 20)  # the lock cut, left of the weir
    c.polygon(ribbon(river, [22] * len(river)), ink)  # flat ends, cut off by the paper's edge
    c.stroke(cut, 9, ink)
    c.ellipse(152, 112, 40, 26, ink)
    c.polygon(ribbon(river, [19.5] * len(river)), water_blue)
    c.stroke(cut, 6.5, water_blue)
    c.ellipse(152, 112, 38.5, 24.5, water_blue)
    for k in range(0, len(river) - 2, 3):  # wash lines along the water
        (x0, y0), (x1, y1) = river[k], river[k + 2]
        c.line(x0 + 3, y0, x1 + 3, y1, 0.5, (80, 110, 130), alpha=0.6)
    c.polygon([(150, 16), (154, 16), (154, 24), (157, 24), (152, 30), (147, 24), (150, 24)], ink)  # which way it runs
    for y in (60, 66):  # the lock gates across the cut
        c.line(113, y, 122, y, 1.2, ink)
    # the weir across the river, the lantern post in its middle
    c.line(137, 70, 165, 70, 3, (60, 40, 24))
    for k in range(6):
        c.line(139 + k * 5, 71, 138 + k * 5, 75, 0.6, ink)
    c.glow(151, 70, 10, (250, 190, 60), 0.8)
    c.circle(151, 70, 1.8, (200, 120, 30))
    c.text(168, 72, 'WEIR', 1.0, ink)
    # the lock-house at the weir's end on the left bank
    house(c, 90, 104, 74, 64, 56, ink, ink, 1.5)
    c.text(80, 78, 'LOCK', 1.0, ink)
    # the old mill on the far bank, its wheel in the race, and the marsh past it
    house(c, 190, 204, 96, 86, 78, ink, ink, 1.5)
    c.stroke(ellipse_points(186, 92, 4, 4), 0.8, ink)
    for k in range(4):
        a = k * math.pi / 4
        c.line(186 - 4 * math.cos(a), 92 - 4 * math.sin(a), 186 + 4 * math.cos(a), 92 + 4 * math.sin(a), 0.5, ink)
    c.text(208, 86, 'MILL', 1.0, ink)
    for _ in range(26):
        x, y = rng.uniform(206, 266), rng.uniform(106, 130)
        c.stroke([(x - 2, y - 3), (x, y), (x + 2, y - 3)], 0.6, (70, 90, 50))
        c.line(x, y, x, y - 4, 0.6, (70, 90, 50))
    c.text(220, 134, 'MARSH', 1.0, ink)
    # the island in the pool, the chapel's ruin and tower on it
    c.ellipse(150, 114, 13, 8, (220, 200, 150))
    c.stroke(ellipse_points(150, 114, 13, 8), 0.8, ink)
    c.polygon([(144, 117), (144, 112), (147, 114), (150, 111), (153, 114), (153, 117)], ink)
    c.polygon([(153, 117), (153, 105), (154.5, 104), (156, 105.5), (157.5, 104), (157.5, 117)], ink)
    # the village and the Heron inn downstream, the jetty out into the river
    for x, y in ((194, 160), (206, 156), (218, 162), (204, 170), (230, 168)):
        house(c, x, x + 8, y + 6, y, y - 5, (150, 60, 40), ink, 1)
    house(c, 176, 188, 172, 164, 158, (150, 60, 40), ink, 1)
    c.line(188, 161, 192, 161, 0.8, ink)
    c.rect(190, 162, 193, 165, ink)
    c.line(170, 168, 176, 168, 1.4, ink)
    c.text(222, 178, 'VILLAGE', 1.0, ink)
    c.text(168, 178, 'INN', 1.0, ink)
    # the trail in red dashes: over the weir, the towpath to the mill, the marsh, the inn, the
    # jetty and out to the island
    trail = bezier((104, 70), (116, 72), (126, 78), (138, 72), 8) + [(164, 72)] + \
        bezier((164, 72), (176, 78), (180, 84), (186, 98), 8)[1:] + bezier((186, 98), (196, 116), (214, 128), (214, 140), 12)[1:] + \
        bezier((214, 140), (212, 150), (196, 156), (184, 160), 10)[1:] + bezier((184, 160), (176, 164), (168, 150), (158, 122), 12)[1:]
    dashed = []
    for (x0, y0), (x1, y1) in zip(trail, trail[1:]):  # even dashes along the whole path
        n = max(1, int(math.hypot(x1 - x0, y1 - y0) / 1.5))
        dashed += [(x0 + (x1 - x0) * k / n, y0 + (y1 - y0) * k / n) for k in range(n)]
    for k in range(0, len(dashed) - 2, 4):
        c.line(*dashed[k], *dashed[k + 2], 1.2, (170, 40, 30))
    c.text(162, 120, 'X', 1.0, (170, 40, 30))
    # Tamsin's note in the corner
    note = (64, 36, 24)
    for k, words in enumerate(('KEEP TO THE', 'RIGHT HAND', 'UNDER THE WEIR')):
        c.text(18, 150 + k * 10, words, 1.0, note)
    c.line(18, 180, 100, 180, 0.6, note)
    # compass rose and title
    rx, ry = 258, 44
    c.polygon([(rx, ry - 16), (rx + 3, ry - 3), (rx + 16, ry), (rx + 3, ry + 3), (rx, ry + 16), (rx - 3, ry + 3),
               (rx - 16, ry), (rx - 3, ry - 3)], ink)
    c.polygon([(rx, ry - 16), (rx + 3, ry - 3), (rx, ry)], (220, 200, 150))
    c.polygon([(rx + 16, ry), (rx + 3, ry + 3), (rx, ry)], (220, 200, 150))
    c.stroke(ellipse_points(rx, ry, 9, 9), 0.6, ink)
    c.text(rx - 2.5, ry - 26, 'N', 1.0, ink)
    c.text(18, 18, 'FENNICK WEIR', 1.0, ink)
    c.line(16, 28, 92, 28, 0.6, ink)
    return c


def draw_lantern_lit():
    rng = random.Random(1713)
    c = Canvas(300, 200)
    night_sky(c, 150, rng, stars=70, low=(170, 110, 130))
    c.glow(150, 150, 200, (230, 150, 120), 0.25, ry=40)  # the first light low in the east
    hills(c, 150, [(0, 138), (90, 146), (180, 140), (300, 136)], (30, 28, 56))
    water(c, 150, rng, top=(96, 80, 120), ripples=60)
    c.rect(0, 150, 300, 156, STONE)  # the weir crest far below
    c.glow(150, 76, 150, LAMP, 0.35)
    for k in range(16):  # rays
        a = 2 * math.pi * k / 16 + 0.1
        c.polygon([(150, 78), (150 + 120 * math.cos(a - 0.05), 78 + 120 * math.sin(a - 0.05)),
                   (150 + 120 * math.cos(a + 0.05), 78 + 120 * math.sin(a + 0.05))], LAMP_CORE, alpha=0.07)
    reflection(c, 150, 158, 198, LAMP, rng, 12, 0.9)
    c.rect(96, 20, 300, 25, IRON)  # the arm from a post out of the picture
    c.line(150, 25, 150, 34, 2, IRON)
    lantern(c, 150, 40, 15)
    for k in range(10):  # a few moths in the light
        x, y = 150 + rng.uniform(-60, 60), 78 + rng.uniform(-50, 50)
        if abs(x - 150) > 20:
            c.ellipse(x, y, 1.6, 0.8, (255, 240, 210), alpha=0.8)
    return c


def draw_barge():
    rng = random.Random(1714)
    c = Canvas(300, 200)
    # first light after the storm: the cloud breaking up and going, the sky grey and rose in
    # the east, the sun not yet up
    sky = VGrad([(0, (34, 38, 70)), (50, (100, 90, 124)), (90, (196, 146, 140)), (112, (240, 190, 150))])
    c.rect(0, 0, 300, 113, sky)
    c.glow(224, 112, 90, (255, 206, 150), 0.45, ry=40)
    for _ in range(40):  # the storm's last cloud going off overhead, its edges lit from below
        x, y = rng.uniform(-30, 330), rng.uniform(-14, 34)
        w = rng.uniform(26, 54)
        c.ellipse(x, y + w * 0.06, w, w * 0.26, (176, 126, 144), alpha=0.2)
        c.ellipse(x, y, w, w * rng.uniform(0.18, 0.3), mix((36, 38, 64), (70, 64, 92), rng.random()), alpha=0.7)
    for x, y, w in ((60, 56, 50), (160, 48, 60), (250, 68, 40), (110, 80, 36)):  # torn cloud, lit rose
        c.ellipse(x, y, w, 3.2, (220, 160, 166), alpha=0.45)
        c.ellipse(x + 6, y - 2, w * 0.6, 2.4, (246, 196, 186), alpha=0.45)
    hills(c, 112, [(0, 100), (50, 106), (120, 98), (190, 108), (300, 104)], (92, 64, 104))
    treeline(c, 112, (4, 10), (70, 50, 86), rng, 24)
    c.rect(0, 112, 300, 200, VGrad([(112, (240, 176, 140)), (140, (150, 104, 140)), (200, (40, 44, 96))]))
    reflection(c, 224, 114, 196, (255, 226, 160), rng, 12, 0.6)
    for _ in range(90):
        c.ellipse(rng.uniform(0, 300), rng.uniform(114, 200), rng.uniform(3, 12), 0.6, (250, 210, 190), alpha=0.25)
    # the weir far off on the right with its lantern still burning
    c.rect(250, 110, 300, 114, (110, 80, 100))
    c.line(270, 96, 270, 112, 1.2, (40, 30, 40))
    c.glow(272, 98, 8, LAMP, 0.7)
    c.circle(272, 98, 1.2, LAMP_CORE)
    # the barge, low and long, coming towards the lock
    hull = [(30, 140), (226, 140), (246, 134), (252, 132), (244, 150), (230, 158), (40, 158), (32, 150)]
    c.ellipse(140, 160, 116, 6, (30, 24, 50), alpha=0.5)
    c.polygon(hull, VGrad([(132, (60, 36, 40)), (158, (24, 16, 24))]))
    c.polygon(ribbon([(30, 142), (226, 142), (248, 135)], [3] * 3), (180, 50, 40))
    c.polygon(ribbon([(30, 146), (226, 146), (246, 139)], [1.6] * 3), (230, 190, 90))
    tarp = [(104, 141)] + [(x, 133 - 3 * abs(math.sin((x - 104) * math.pi / 38))) for x in range(104, 229, 2)] + [(228, 141)]
    c.polygon(tarp, VGrad([(128, (84, 96, 80)), (141, (34, 40, 36))]))  # tarpaulin over the cargo
    for x in range(123, 228, 38):
        c.line(x, 131, x, 141, 0.8, (30, 34, 30))
    c.line(104, 131.5, 228, 131.5, 0.6, (255, 200, 160), alpha=0.4)
    c.rect(40, 118, 96, 140, VGrad([(118, (110, 60, 50)), (140, (60, 30, 30))]))  # cabin
    c.rect(36, 114, 100, 119, (40, 30, 30))
    for x in (48, 72):
        c.rect(x, 124, x + 12, 132, (255, 200, 120))
    c.rect(84, 100, 89, 114, IRON)
    smoke(c, 86, 98, 10, -5, -5, (210, 180, 190))
    c.line(30, 130, 16, 124, 2, (40, 30, 30))  # tiller
    c.line(36, 114, 240, 134, 0.6, (255, 200, 160), alpha=0.3)
    c.line(40, 118, 96, 118, 0.8, (255, 200, 160), alpha=0.6)  # dawn on the cabin roof
    for k in range(8):  # the bow wave
        c.stroke([(252, 150 + k), (270 + k * 3, 156 + k * 2)], 0.8, FOAM, alpha=0.5 - k * 0.05)
    return c


def draw_storm():
    rng = random.Random(1715)
    c = Canvas(300, 200)
    storm_sky(c, 100, rng, puffs=90, flash=(196, 40, 90))
    lightning(c, 190, 0, 92, rng, 1.8, 3)
    # far off: the island with its broken tower, the village lights on the other side
    c.polygon([(200, 101), (222, 92), (252, 90), (276, 95), (300, 101)], (20, 22, 38))
    c.polygon([(232, 92), (232, 72), (235, 70), (237, 73), (240, 69), (243, 74), (244, 92)], (20, 22, 38))
    hills(c, 100, [(0, 94), (60, 97), (120, 100)], (20, 22, 38))
    for x in (18, 30, 44):
        c.rect(x, 93, x + 3, 96, LAMP)
        c.glow(x + 1.5, 94.5, 6, LAMP, 0.35)
    water(c, 100, rng, top=(58, 62, 96), bottom=(12, 14, 28), ripples=160, ripple=(170, 176, 210))
    for row in range(9):  # rows of breaking waves, bigger nearer
        y = 108 + row * row * 1.3 + row * 4
        size = 0.4 + row * 0.22
        for _ in range(int(18 - row)):
            x = rng.uniform(-10, 310)
            crest = bezier((x - 14 * size, y), (x - 4 * size, y - 7 * size), (x + 6 * size, y - 8 * size),
                           (x + 14 * size, y - 2 * size), 10)
            c.polygon(crest + [(x + 16 * size, y + 2 * size), (x - 16 * size, y + 2 * size)], (20, 26, 50))
            c.stroke(crest[3:], 0.8 * size, FOAM, alpha=0.4)
    # the punt, a flat box of a boat, slewed round and filled to her gunwales, a wave breaking
    # over her near side
    far0, far1, near0, near1 = (84, 130), (240, 118), (66, 146), (230, 132)
    c.ellipse(150, 146, 96, 14, (10, 12, 26), alpha=0.5)
    c.polygon([near0, near1, (230, 139), (66, 153)], VGrad([(132, (110, 76, 50)), (153, (50, 34, 26))]))
    c.polygon([near1, far1, (240, 124), (230, 139)], (70, 48, 34))  # her square bow
    c.polygon([far0, far1, near1, near0], (92, 64, 44))  # the inside of her far side
    inside = [(far0[0] - 2, far0[1] + 4), (far1[0] - 4, far1[1] + 4), (near1[0] - 2, near1[1] - 1),
              (near0[0] + 4, near0[1] - 1)]
    c.polygon(inside, VGrad([(118, (54, 66, 98)), (146, (24, 30, 54))]))  # the river in her
    for _ in range(26):
        x = rng.uniform(84, 224)
        c.ellipse(x, 140 - (x - 66) * 0.085 + rng.uniform(-4, 3), rng.uniform(2, 6), 0.7, FOAM, alpha=rng.uniform(0.2, 0.5))
    for x0 in (112, 152, 192):  # her thwarts, awash
        c.line(x0, 142 - (x0 - 66) * 0.085, x0 + 8, 128 - (x0 - 66) * 0.085, 2.0, WOOD_DARK, alpha=0.8)
    for a, b in ((far0, far1), (near0, near1)):
        c.line(*a, *b, 2.2, (176, 138, 96))
    wave = bezier((96, 152), (120, 124), (150, 118), (176, 130), 16) + [(184, 150)]
    c.polygon(wave, VGrad([(118, (44, 56, 92)), (152, (16, 22, 44))]), alpha=0.92)
    c.stroke(bezier((104, 140), (122, 124), (150, 118), (176, 130), 16), 1.6, FOAM, alpha=0.8)
    for _ in range(30):  # the spray it throws into her
        c.circle(rng.gauss(150, 16), rng.uniform(112, 130), rng.uniform(0.4, 1.1), FOAM, alpha=rng.uniform(0.3, 0.8))
    swamp = [(50, 155)] + [(x, 153 + 1.6 * math.sin(x / 7) - (x - 50) * 0.085) for x in range(50, 250, 4)] + \
        [(250, 170), (50, 170)]
    c.polygon(swamp, (16, 22, 44), alpha=0.8)
    for _ in range(60):
        c.ellipse(rng.gauss(150, 44), rng.uniform(138, 158), rng.uniform(2, 7), rng.uniform(0.6, 1.4), FOAM,
                  alpha=rng.uniform(0.2, 0.5))
    c.line(214, 178, 290, 162, 1.8, (150, 110, 74))  # her pole, swept away
    for _ in range(200):  # whitecaps
        c.ellipse(rng.uniform(0, 300), rng.uniform(104, 200), rng.uniform(2, 7), 0.9, FOAM, alpha=rng.uniform(0.1, 0.35))
    rain(c, rng, 360)
    return c


def draw_letter():
    rng = random.Random(1716)
    c = Canvas(260, 180)
    c.rect(0, 0, 260, 180, VGrad([(0, (74, 48, 32)), (180, (40, 26, 20))]))
    for _ in range(70):  # wood grain
        y = rng.uniform(0, 180)
        c.stroke(bezier((0, y), (80, y + rng.uniform(-4, 4)), (180, y + rng.uniform(-4, 4)), (260, y), 12),
                 rng.uniform(0.4, 1.2), (30, 18, 12), alpha=rng.uniform(0.2, 0.5))
    c.glow(40, 20, 200, (255, 190, 110), 0.3)  # candlelight from the top left
    cx, cy, tilt = 130, 92, -7
    paper = [(46, 40), (214, 40), (214, 144), (46, 144)]
    c.polygon(rotate(move(paper, 5, 6), cx, cy, tilt), (10, 6, 4), alpha=0.55)
    c.polygon(rotate(paper, cx, cy, tilt), VGrad([(30, (246, 236, 208)), (150, (210, 192, 156))]))
    # the folds: two side flaps and the top flap coming down to the seal
    c.polygon(rotate([(46, 144), (130, 100), (214, 144)], cx, cy, tilt), (226, 212, 178))
    c.stroke(rotate([(46, 144), (130, 100), (214, 144)], cx, cy, tilt), 0.8, (150, 130, 100))
    c.polygon(rotate(move([(46, 40), (130, 104), (214, 40)], 1.5, 2), cx, cy, tilt), (40, 30, 20), alpha=0.25)
    c.polygon(rotate([(46, 40), (130, 102), (214, 40)], cx, cy, tilt), VGrad([(30, (252, 244, 222)), (110, (230, 216, 184))]))
    c.stroke(rotate([(46, 40), (130, 102), (214, 40)], cx, cy, tilt), 0.8, (160, 140, 108))
    for k in range(3):  # a line of the address showing through
        c.stroke(rotate([(70 + 20 * k, 126 - k * 0.5), (84 + 20 * k, 124), (96 + 20 * k, 127)], cx, cy, tilt), 0.6,
                 (120, 100, 90), alpha=0.35)
    # the wax seal, irregular at its edge, with a ring and an F pressed in
    sx, sy = rotate([(130, 100)], cx, cy, tilt)[0]
    blob = [(sx + (15 + rng.uniform(-1.6, 1.6)) * math.cos(a), sy + (15 + rng.uniform(-1.6, 1.6)) * math.sin(a))
            for a in [k * 2 * math.pi / 28 for k in range(28)]]
    c.polygon(move(blob, 2, 3), (20, 6, 6), alpha=0.5)
    c.polygon(blob, radial(sx - 5, sy - 5, 22, (220, 60, 60), (110, 14, 22)))
    c.stroke(ellipse_points(sx, sy, 10, 10), 1.2, (120, 20, 26))
    c.stroke(ellipse_points(sx, sy, 10, 10, 3.6, 5.0), 0.8, (255, 150, 140), alpha=0.6)
    c.text(sx - 3.3, sy - 4.6, 'F', 1.3, (120, 20, 26))
    c.glow(sx - 6, sy - 6, 4, (255, 230, 220), 0.8)
    return c


def draw_oilcan():
    rng = random.Random(1717)
    c = Canvas(240, 200)
    c.rect(0, 0, 240, 156, VGrad([(0, (36, 34, 52)), (156, (60, 50, 60))]))
    for x in range(0, 240, 24):  # wall boards
        c.line(x, 0, x, 156, 1, (24, 22, 36))
    c.rect(0, 156, 240, 200, VGrad([(156, (118, 80, 50)), (164, (80, 52, 34)), (200, (44, 28, 20))]))
    c.line(0, 156, 240, 156, 1.2, (160, 120, 80))
    c.glow(30, 60, 200, LAMP, 0.22)
    cx, top, bottom, rx, ry = 112, 86, 168, 38, 9
    c.ellipse(cx + 10, bottom + 2, rx + 14, ry, (16, 10, 8), alpha=0.6)
    tin = hgrad([(cx - rx, (90, 20, 20)), (cx - rx * 0.45, (220, 70, 56)), (cx - rx * 0.2, (250, 170, 150)),
                 (cx + rx * 0.1, (180, 40, 36)), (cx + rx, (60, 12, 14))])
    steel = hgrad([(cx - rx, (70, 70, 80)), (cx - rx * 0.3, (210, 210, 220)), (cx + rx, (50, 50, 60))])
    body = ellipse_points(cx, top, rx, ry, math.pi, 0) + ellipse_points(cx, bottom, rx, ry, 0, math.pi)
    c.polygon(body, tin)
    # the cream label with a flame on it
    band = ellipse_points(cx, 112, rx, ry, math.pi, 0) + ellipse_points(cx, 140, rx, ry, 0, math.pi)
    c.polygon(band, hgrad([(cx - rx, (150, 130, 100)), (cx - rx * 0.3, (250, 238, 210)), (cx + rx, (120, 100, 80))]))
    flame = bezier((cx, 120), (cx + 8, 130), (cx + 7, 138), (cx, 138), 10) + bezier((cx, 138), (cx - 7, 138), (cx - 8, 130), (cx, 120), 10)
    c.polygon(move(flame, 0, 4), (220, 110, 30))
    c.polygon([(x, 126 + (y - 120) * 0.5 + 7) for x, y in flame], (250, 210, 80))
    for y in (top + 6, bottom - 4):
        c.stroke(ellipse_points(cx, y, rx, ry, 0, math.pi), 1.4, (60, 14, 14), alpha=0.6)
    # the top: shoulder, cap, handle and spout
    c.ellipse(cx, top, rx, ry, steel)
    c.polygon(ellipse_points(cx, top, rx, ry, math.pi, 2 * math.pi) + [(cx + 12, top - 16), (cx - 12, top - 16)], steel)
    c.ellipse(cx, top - 16, 12, 3, (180, 180, 190))
    c.rect(cx - 8, top - 26, cx + 8, top - 16, hgrad([(cx - 8, (80, 80, 90)), (cx - 3, (230, 230, 240)), (cx + 8, (60, 60, 70))]))
    c.ellipse(cx, top - 26, 8, 2, (200, 200, 210))
    c.stroke(ellipse_points(cx - 8, top - 6, 22, 30, math.pi * 1.05, math.pi * 1.95), 3.6, (50, 50, 60))
    c.stroke(ellipse_points(cx - 8, top - 6, 22, 30, math.pi * 1.1, math.pi * 1.5), 1, (200, 200, 210), alpha=0.6)
    spout = bezier((cx + rx - 8, top - 2), (cx + rx + 10, top - 12), (cx + rx + 30, top - 30), (cx + rx + 52, top - 50), 16)
    c.polygon(ribbon(spout, [10 - 5 * k / 16 for k in range(17)]), VGrad([(top - 50, (120, 120, 134)), (top, (190, 190, 204))]))
    c.stroke(spout[:-1], 1.0, (60, 60, 70), alpha=0.5)
    c.stroke(spout[3:], 0.8, (240, 240, 250), alpha=0.6)
    tip = spout[-1]
    c.ellipse(tip[0] + 1, tip[1] + 8, 1.8, 2.6, (240, 170, 60))  # a drop of oil
    c.glow(tip[0] + 0.5, tip[1] + 7, 3, (255, 240, 200), 0.7)
    c.glow(cx - 14, top + 20, 18, (255, 230, 210), 0.25)
    return c


PICTURES = {
    'logo': draw_logo, 'cover': draw_cover, 'weir': draw_weir, 'key': draw_key,
    'lockhouse': draw_lockhouse, 'mill': draw_mill, 'owl': draw_owl, 'marsh': draw_marsh,
    'inn': draw_inn, 'boat': draw_boat, 'chapel': draw_chapel, 'tunnel': draw_tunnel,
    'map': draw_map, 'lantern-lit': draw_lantern_lit, 'barge': draw_barge, 'storm': draw_storm,
    'letter': draw_letter, 'oilcan': draw_oilcan,
}
# Pictures that look better with their corners darkened.
VIGNETTE = {'cover': 0.5, 'weir': 0.4, 'lockhouse': 0.4, 'mill': 0.4, 'owl': 0.4, 'marsh': 0.4,
            'inn': 0.3, 'boat': 0.4, 'chapel': 0.4, 'tunnel': 0.5, 'lantern-lit': 0.4, 'barge': 0.3,
            'storm': 0.5, 'letter': 0.5, 'oilcan': 0.5, 'key': 0.3}


def main(args):
    preview = None
    if args[:1] == ['--preview']:
        preview, args = Path(args[1]), args[2:]
    for name in args or PICTURES:
        picture = PICTURES[name]()
        picture.save(BOOK / 'pictures' / f'{name}.bmp', VIGNETTE.get(name, 0.0),
                     preview / f'{name}.png' if preview else None)
        print(f'pictures/{name}.bmp  {picture.width} x {picture.height}')


if __name__ == '__main__':
    main(sys.argv[1:])
