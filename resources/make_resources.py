#!/usr/bin/env python3
"""Draws the reader's own pictures and writes them next to this script.

    python3 resources/make_resources.py

Writes the navigation-bar bitmaps bitmaps/1107.bmp ... 1115.bmp (40 x 22, 24-bit BMP) and the
program icon 420 as icon/velmora-420-<size>.png (transparent) and icon/velmora-420.bmp
(32 x 32, 24-bit, on white). Only the standard library is used and the output is byte for byte
the same on every run, so the generated files can be committed and compared.

Shapes are polygons in floating-point pixel coordinates (y grows downwards). Each fill is
rasterised on sub-scanlines with the non-zero winding rule and exact horizontal coverage, which
gives clean antialiased edges and lets overlapping pieces of one glyph merge without seams.
"""

import math
import os
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))

# --------------------------------------------------------------------------------------------
# Canvas and rasteriser

SUBROWS = 16  # vertical samples per pixel row


class Canvas:
    """RGBA image of floats in 0..1 (straight alpha)."""

    def __init__(self, width, height, background=(0.0, 0.0, 0.0, 0.0)):
        self.width = width
        self.height = height
        self.pixels = [[list(background) for _ in range(width)] for _ in range(height)]

    def blend(self, x, y, colour, alpha):
        if alpha <= 0.0:
            return
        alpha = min(alpha, 1.0)
        dst = self.pixels[y][x]
        out_a = alpha + dst[3] * (1.0 - alpha)
        for i in range(3):
            dst[i] = (colour[i] * alpha + dst[i] * dst[3] * (1.0 - alpha)) / out_a
        dst[3] = out_a

    def bytes_rgb(self, row):
        """One row as 8-bit RGB (alpha ignored: the buttons are opaque)."""
        return [round(max(0.0, min(1.0, c)) * 255) for px in self.pixels[row] for c in px[:3]]

    def bytes_rgba(self, row):
        out = []
        for px in self.pixels[row]:
            a = round(max(0.0, min(1.0, px[3])) * 255)
            rgb = [round(max(0.0, min(1.0, c)) * 255) if a else 0 for c in px[:3]]
            out.extend(rgb + [a])
        return out


def rgb(hex_colour):
    return tuple(int(hex_colour[i:i + 2], 16) / 255.0 for i in (1, 3, 5))


def signed_area(points):
    return 0.5 * sum(points[i - 1][0] * p[1] - p[0] * points[i - 1][1]
                     for i, p in enumerate(points))


def coverage(width, height, polygons):
    """Fraction of each pixel covered by the union of `polygons` (non-zero winding)."""
    # Every polygon is turned the same way round so that overlaps add up instead of cancelling.
    edges = []
    for poly in polygons:
        if signed_area(poly) < 0:
            poly = list(reversed(poly))
        for i, (x1, y1) in enumerate(poly):
            x0, y0 = poly[i - 1]
            if y0 != y1:
                edges.append((x0, y0, x1, y1))
    cover = [[0.0] * width for _ in range(height)]
    if not edges:
        return cover
    top = max(0, int(math.floor(min(min(e[1], e[3]) for e in edges))))
    bottom = min(height, int(math.ceil(max(max(e[1], e[3]) for e in edges))))
    for row in range(top, bottom):
        line = cover[row]
        for s in range(SUBROWS):
            sy = row + (s + 0.5) / SUBROWS
            crossings = []
            for x0, y0, x1, y1 in edges:
                if (y0 <= sy < y1) or (y1 <= sy < y0):
                    x = x0 + (sy - y0) * (x1 - x0) / (y1 - y0)
                    crossings.append((x, 1 if y1 > y0 else -1))
            crossings.sort()
            winding = 0
            start = 0.0
            for x, direction in crossings:
                before = winding
                winding += direction
                if before == 0 and winding != 0:
                    start = x
                elif before != 0 and winding == 0:
                    add_span(line, start, x, 1.0 / SUBROWS)
    return cover


def add_span(line, a, b, weight):
    a = max(a, 0.0)
    b = min(b, float(len(line)))
    if b <= a:
        return
    for px in range(int(math.floor(a)), int(math.ceil(b))):
        overlap = min(b, px + 1.0) - max(a, float(px))
        if overlap > 0:
            line[px] += overlap * weight


def fill(canvas, polygons, colour, opacity=1.0):
    cover = coverage(canvas.width, canvas.height, polygons)
    for y in range(canvas.height):
        for x in range(canvas.width):
            if cover[y][x] > 0.0:
                canvas.blend(x, y, colour, cover[y][x] * opacity)


# --------------------------------------------------------------------------------------------
# Shapes (each returns a list of polygons)

def rect(x0, y0, x1, y1):
    return [[(x0, y0), (x1, y0), (x1, y1), (x0, y1)]]


def disc(cx, cy, r, steps=48):
    return [[(cx + r * math.cos(2 * math.pi * i / steps), cy + r * math.sin(2 * math.pi * i / steps))
             for i in range(steps)]]


def point_on_circle(cx, cy, r, degrees):
    """Angle measured anticlockwise on screen from the positive x axis."""
    t = math.radians(degrees)
    return (cx + r * math.cos(t), cy - r * math.sin(t))


def arc_band(cx, cy, r, width, from_deg, to_deg, steps=40):
    """A stroke of the given width along a circular arc, with flat ends."""
    outer = [point_on_circle(cx, cy, r + width / 2, from_deg + (to_deg - from_deg) * i / steps)
             for i in range(steps + 1)]
    inner = [point_on_circle(cx, cy, r - width / 2, from_deg + (to_deg - from_deg) * i / steps)
             for i in range(steps + 1)]
    return [outer + list(reversed(inner))]


def segment(p, q, width, round_caps=True):
    """A straight stroke from p to q; round caps make joined strokes meet smoothly."""
    dx, dy = q[0] - p[0], q[1] - p[1]
    length = math.hypot(dx, dy)
    nx, ny = -dy / length * width / 2, dx / length * width / 2
    shapes = [[(p[0] + nx, p[1] + ny), (q[0] + nx, q[1] + ny),
               (q[0] - nx, q[1] - ny), (p[0] - nx, p[1] - ny)]]
    if round_caps:
        shapes += disc(p[0], p[1], width / 2, 24) + disc(q[0], q[1], width / 2, 24)
    return shapes


def arrow_head(tip, direction_deg, length, half_width):
    """A triangle whose tip points along direction_deg (screen angle, anticlockwise)."""
    t = math.radians(direction_deg)
    ux, uy = math.cos(t), -math.sin(t)
    bx, by = tip[0] - ux * length, tip[1] - uy * length
    return [[tip, (bx - uy * half_width, by + ux * half_width),
             (bx + uy * half_width, by - ux * half_width)]]


def bezier(p0, p1, p2, steps=24):
    """Points of a quadratic Bezier curve, end points included."""
    pts = []
    for i in range(steps + 1):
        t = i / steps
        a, b, c = (1 - t) ** 2, 2 * (1 - t) * t, t * t
        pts.append((a * p0[0] + b * p1[0] + c * p2[0], a * p0[1] + b * p1[1] + c * p2[1]))
    return pts


def mirror(polygons, axis_x):
    return [[(2 * axis_x - x, y) for x, y in poly] for poly in polygons]


def scaled(polygons, factor):
    return [[(x * factor, y * factor) for x, y in poly] for poly in polygons]


# --------------------------------------------------------------------------------------------
# Navigation-bar bitmaps

BUTTON_W, BUTTON_H = 40, 22
CENTRE_X, CENTRE_Y = BUTTON_W / 2, BUTTON_H / 2
STROKE = 2.3

ENABLED = {
    "face_top": rgb("#fbfaf6"),
    "face_bottom": rgb("#e3dfd4"),
    "frame": rgb("#7b7466"),
    "glyph": rgb("#245c8f"),
    "glyph_text": rgb("#ffffff"),
}


def greyed(palette):
    """The disabled look: the face washed to neutral grey and the glyph faded to light grey."""
    def grey(c, lift):
        luma = 0.299 * c[0] + 0.587 * c[1] + 0.114 * c[2]
        v = luma + (1.0 - luma) * lift
        return (v, v, v)
    return {
        "face_top": grey(palette["face_top"], 0.0),
        "face_bottom": grey(palette["face_bottom"], 0.15),
        "frame": rgb("#a3a3a3"),
        "glyph": rgb("#b3b3b3"),
        "glyph_text": rgb("#f4f4f4"),
    }


def button_face(palette):
    canvas = Canvas(BUTTON_W, BUTTON_H)
    top, bottom = palette["face_top"], palette["face_bottom"]
    for y in range(BUTTON_H):
        t = y / (BUTTON_H - 1)
        colour = tuple(top[i] + (bottom[i] - top[i]) * t for i in range(3))
        for x in range(BUTTON_W):
            canvas.pixels[y][x] = list(colour) + [1.0]
    for x in range(BUTTON_W):
        canvas.pixels[0][x] = list(palette["frame"]) + [1.0]
        canvas.pixels[BUTTON_H - 1][x] = list(palette["frame"]) + [1.0]
    for y in range(BUTTON_H):
        canvas.pixels[y][0] = list(palette["frame"]) + [1.0]
        canvas.pixels[y][BUTTON_W - 1] = list(palette["frame"]) + [1.0]
    return canvas


def question_mark(cx, top, size, width):
    """A question mark `size` pixels tall whose top is at `top`."""
    r = size * 0.24
    hook_cy = top + r + width / 2
    end = point_on_circle(cx, hook_cy, r, -45)
    stem_top = (cx, hook_cy + r + width * 0.45)
    stem_bottom = (cx, top + size * 0.70)
    dot_r = width * 0.62
    return (arc_band(cx, hook_cy, r, width, 165, -45)
            + segment(end, stem_top, width) + segment(stem_top, stem_bottom, width)
            + disc(cx, top + size - dot_r, dot_r, 24)
            + disc(*point_on_circle(cx, hook_cy, r, 165), width / 2, 24))


def help_glyph():
    return [(disc(CENTRE_X, CENTRE_Y, 8.6, 64), "glyph"),
            (question_mark(CENTRE_X, 4.4, 13.2, 2.0), "glyph_text")]


def information_glyph():
    stem_x0, stem_x1 = CENTRE_X - 1.1, CENTRE_X + 1.1
    letter = (disc(CENTRE_X, 6.6, 1.35, 24)
              + rect(stem_x0, 9.2, stem_x1, 16.2)
              + rect(CENTRE_X - 2.5, 9.2, stem_x1, 10.4)
              + rect(CENTRE_X - 2.5, 15.0, CENTRE_X + 2.5, 16.2))
    return [(disc(CENTRE_X, CENTRE_Y, 8.6, 64), "glyph"), (letter, "glyph_text")]


def restart_glyph():
    # A circular arrow going clockwise: the arc leaves a gap at the upper right and the head at
    # the top points across it, "round to the start again".
    cx, cy, r = CENTRE_X - 0.5, CENTRE_Y + 0.9, 5.4
    tail_at, head_at = 18, 96  # screen angles of the two ends
    base = point_on_circle(cx, cy, r, head_at)
    shapes = (arc_band(cx, cy, r, STROKE, tail_at, head_at - 360)
              + disc(*point_on_circle(cx, cy, r, tail_at), STROKE / 2, 24)
              + arrow_head((base[0] + 4.6, base[1]), 0, 5.2, 3.9))
    return [(shapes, "glyph")]


def return_glyph():
    # A U-turn arrow: from the tail at the lower left, right along the bottom, round the bend
    # and back left along the top into the head.
    top, bottom = 7.2, 15.6
    bend_x = 24.0
    r = (bottom - top) / 2
    head_tip_x, head_len = 10.6, 5.0
    shapes = (arrow_head((head_tip_x, top), 180, head_len, 4.4)
              + segment((head_tip_x + head_len - 0.6, top), (bend_x, top), STROKE, False)
              + arc_band(bend_x, top + r, r, STROKE, 90, -90)
              + segment((bend_x, bottom), (16.6, bottom), STROKE, False)
              + disc(16.6, bottom, STROKE / 2, 24))
    return [(shapes, "glyph")]


def left_arrow_shapes():
    tip_x, head_len, half = 10.6, 7.0, 6.0
    return (arrow_head((tip_x, CENTRE_Y), 180, head_len, half)
            + rect(tip_x + head_len - 0.8, CENTRE_Y - 1.55, 29.4, CENTRE_Y + 1.55))


def previous_glyph():
    return [(left_arrow_shapes(), "glyph")]


def next_glyph():
    return [(mirror(left_arrow_shapes(), CENTRE_X), "glyph")]


def draw_button(glyph, palette):
    canvas = button_face(palette)
    for polygons, colour in glyph():
        fill(canvas, polygons, palette[colour])
    return canvas


BUTTONS = [
    # resource id, glyph, disabled look
    (1107, restart_glyph, False),
    (1108, information_glyph, False),
    (1109, return_glyph, False),
    (1110, previous_glyph, False),
    (1111, next_glyph, False),
    (1112, help_glyph, False),
    (1113, return_glyph, True),
    (1114, previous_glyph, True),
    (1115, next_glyph, True),
]


def draw_buttons():
    result = {}
    for resource_id, glyph, disabled in BUTTONS:
        palette = greyed(ENABLED) if disabled else ENABLED
        result[resource_id] = draw_button(glyph, palette)
    return result


# --------------------------------------------------------------------------------------------
# Program icon 420: an open book with a red bookmark ribbon, drawn on a 256-unit grid.

ICON_SIZES = (16, 32, 48, 64, 128, 256)
COVER = rgb("#2c4f80")
COVER_EDGE = rgb("#1d3557")
PAGE_EDGES = rgb("#d9ccaa")
PAGE = rgb("#fdf9ec")
PAGE_OUTLINE = rgb("#8a7650")
TEXT_LINE = rgb("#b9ad93")
RIBBON = rgb("#c7382e")
RIBBON_SHADE = rgb("#9c2a22")

SPINE = 128.0


def half_book(top_at_spine, top_corner, top_control, bottom_at_spine, bottom_corner,
              bottom_control, outer_x):
    """The left half of a book outline: spine, curved top, straight outer side, curved bottom."""
    top = bezier((SPINE, top_at_spine), top_control, (outer_x, top_corner))
    bottom = bezier((outer_x, bottom_corner), bottom_control, (SPINE, bottom_at_spine))
    return top + bottom


def both_sides(left):
    return [left] + mirror([left], SPINE)


def page_curve(fraction, x_from, x_to):
    """A line of 'text' across the left page, following the page's curve."""
    top = bezier((SPINE, 74), (78, 42), (22, 56), 32)
    bottom = bezier((SPINE, 210), (78, 180), (22, 194), 32)
    pts = [(t[0] + (b[0] - t[0]) * fraction, t[1] + (b[1] - t[1]) * fraction)
           for t, b in zip(top, bottom)]
    return [p for p in pts if x_from <= p[0] <= x_to]


def polyline_stroke(points, width):
    shapes = []
    for p, q in zip(points, points[1:]):
        shapes += segment(p, q, width, round_caps=False)
    shapes += disc(points[0][0], points[0][1], width / 2, 16)
    shapes += disc(points[-1][0], points[-1][1], width / 2, 16)
    return shapes


def draw_icon(size):
    canvas = Canvas(size, size)
    k = size / 256.0
    px = 256.0 / size  # one output pixel in grid units
    small = size < 32

    def paint(polygons, colour, opacity=1.0):
        fill(canvas, scaled(polygons, k), colour, opacity)

    # At 16 pixels every edge sits on a pixel boundary and the details go, so that the book
    # stays a crisp shape instead of a blur.
    outline = px if small else max(5.0, 1.1 * px)
    cover_x = 0.0 if small else 6.0
    pages_x = 2 * px if small else 22.0

    def book(outer_x, inset, top_spine, top_corner, top_ctrl_y, bottom_spine, bottom_corner,
             bottom_ctrl_y):
        return both_sides(half_book(top_spine + inset, top_corner + inset,
                                    (76, top_ctrl_y + inset), bottom_spine - inset,
                                    bottom_corner - inset, (77, bottom_ctrl_y - inset),
                                    outer_x + inset))

    paint(book(cover_x, 0, 82, 66, 52, 230, 210, 200), COVER_EDGE)
    paint(book(cover_x, outline, 82, 66, 52, 230, 210, 200), COVER)
    if not small:
        paint(book(pages_x - 7, 0, 78, 62, 48, 220, 204, 190), PAGE_EDGES)
    paint(book(pages_x, 0, 74, 56, 42, 210, 194, 180), PAGE_OUTLINE)
    paint(book(pages_x, outline, 74, 56, 42, 210, 194, 180), PAGE)
    if not small:
        # A soft shadow in the fold.
        widths = (22.0, 12.0, 5.0) if size >= 64 else (10.0,)
        for i, w in enumerate(widths):
            paint(rect(SPINE - w / 2, 78, SPINE + w / 2, 206), PAGE_EDGES, 0.35 + 0.1 * i)
    paint(segment((SPINE, 72), (SPINE, 212), max(3.0, 0.8 * px)), PAGE_OUTLINE)

    if size >= 32:
        # Lines of text, fewer and bolder where the icon is small.
        fractions = (0.22, 0.36, 0.50, 0.64, 0.78) if size >= 64 else (0.3, 0.52, 0.74)
        width = max(5.0, 1.0 * px)
        lines = []
        for f in fractions:
            lines += polyline_stroke(page_curve(f, 40, 112), width)
            # On the right page the lines start clear of the ribbon.
            lines += mirror(polyline_stroke(page_curve(f, 40, 80), width), SPINE)
        paint(lines, TEXT_LINE)

    # The bookmark ribbon hangs from the fold over the right page, below the book.
    ribbon_x0, ribbon_x1 = (9 * px, 11 * px) if small else (146.0, 168.0)
    ribbon_top = 64.0
    ribbon_end = 15 * px if small else 246.0
    notch = px if small else 16.0
    middle = (ribbon_x0 + ribbon_x1) / 2
    ribbon = [[(ribbon_x0, ribbon_top), (ribbon_x1, ribbon_top - 3), (ribbon_x1, ribbon_end),
               (middle, ribbon_end - notch), (ribbon_x0, ribbon_end)]]
    paint(ribbon, RIBBON_SHADE)
    if not small:
        edge = max(3.0, 0.9 * px)
        paint([[(ribbon_x0 + edge, ribbon_top + edge), (ribbon_x1 - edge, ribbon_top - 3 + edge),
                (ribbon_x1 - edge, ribbon_end - edge * 1.8),
                (middle, ribbon_end - notch - edge * 1.4),
                (ribbon_x0 + edge, ribbon_end - edge * 1.8)]], RIBBON)
    else:
        paint(rect(ribbon_x0, ribbon_top, ribbon_x0 + px, ribbon_end - notch), RIBBON)
    return canvas


def on_white(canvas):
    flat = Canvas(canvas.width, canvas.height, (1.0, 1.0, 1.0, 1.0))
    for y in range(canvas.height):
        for x in range(canvas.width):
            p = canvas.pixels[y][x]
            flat.blend(x, y, p[:3], p[3])
    return flat


# --------------------------------------------------------------------------------------------
# File formats

def bmp_bytes(canvas):
    """24-bit uncompressed BMP: BITMAPINFOHEADER, bottom-up rows padded to four bytes."""
    row_size = (canvas.width * 3 + 3) // 4 * 4
    image = bytearray()
    for y in reversed(range(canvas.height)):
        values = canvas.bytes_rgb(y)
        row = bytearray()
        for x in range(canvas.width):
            r, g, b = values[3 * x:3 * x + 3]
            row += bytes((b, g, r))
        row += bytes(row_size - len(row))
        image += row
    offset = 14 + 40
    file_header = struct.pack("<2sIHHI", b"BM", offset + len(image), 0, 0, offset)
    info_header = struct.pack("<IiiHHIIiiII", 40, canvas.width, canvas.height, 1, 24, 0,
                              len(image), 2835, 2835, 0, 0)
    return file_header + info_header + bytes(image)


def png_chunk(kind, data):
    return (struct.pack(">I", len(data)) + kind + data
            + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))


def png_bytes(canvas):
    """8-bit RGBA PNG, no filtering, no time or text chunks so that the bytes never change."""
    raw = bytearray()
    for y in range(canvas.height):
        raw += b"\x00" + bytes(canvas.bytes_rgba(y))
    header = struct.pack(">IIBBBBB", canvas.width, canvas.height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", header)
            + png_chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + png_chunk(b"IEND", b""))


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)
    print(os.path.relpath(path, os.path.dirname(HERE)))


def preview(buttons, path, zoom=4, gap=2):
    """All buttons side by side, enlarged, for looking at them (not part of the resources)."""
    ids = sorted(buttons)
    width = (BUTTON_W + gap) * len(ids) - gap
    sheet = Canvas(width * zoom, BUTTON_H * zoom, (1.0, 1.0, 1.0, 1.0))
    for n, resource_id in enumerate(ids):
        src = buttons[resource_id]
        for y in range(BUTTON_H * zoom):
            for x in range(BUTTON_W * zoom):
                sheet.pixels[y][(n * (BUTTON_W + gap)) * zoom + x] = list(
                    src.pixels[y // zoom][x // zoom])
    write(path, png_bytes(sheet))


def main():
    buttons = draw_buttons()
    for resource_id, canvas in sorted(buttons.items()):
        write(os.path.join(HERE, "bitmaps", f"{resource_id}.bmp"), bmp_bytes(canvas))
    for size in ICON_SIZES:
        write(os.path.join(HERE, "icon", f"velmora-420-{size}.png"), png_bytes(draw_icon(size)))
    write(os.path.join(HERE, "icon", "velmora-420.bmp"), bmp_bytes(on_white(draw_icon(32))))
    if len(sys.argv) > 2 and sys.argv[1] == "--preview":
        preview(buttons, sys.argv[2])


if __name__ == "__main__":
    main()
