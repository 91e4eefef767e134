"""A small drawing canvas for the sample book's pictures (standard library only).

Shapes are given in picture pixels (floats allowed) and drawn on a grid SS times finer in
each direction; saving averages each SS x SS block, which gives the edges their smoothness.
Colours are (r, g, b) tuples of 0..255. A paint is a colour, a VGrad (colour by height, the
fast case) or any function (x, y) -> colour.
"""
import math
import struct
import zlib

SS = 3  # samples per pixel along each axis


def mix(a, b, t):
    """The colour a fraction t of the way from a to b."""
    return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, a[2] + (b[2] - a[2]) * t)


def shade(colour, factor):
    """The colour made darker (factor < 1) or lighter (factor > 1)."""
    return tuple(min(255, v * factor) for v in colour)


class VGrad:
    """A paint whose colour depends on y only: stops are (y, colour) pairs."""

    def __init__(self, stops):
        self.stops = sorted(stops, key=lambda s: s[0])

    def at(self, y):
        stops = self.stops
        if y <= stops[0][0]:
            return stops[0][1]
        for (y0, c0), (y1, c1) in zip(stops, stops[1:]):
            if y <= y1:
                return mix(c0, c1, (y - y0) / (y1 - y0) if y1 > y0 else 1)
        return stops[-1][1]

    def __call__(self, x, y):
        return self.at(y)


def hgrad(stops):
    """A paint whose colour depends on x only: stops are (x, colour) pairs."""
    along = VGrad(stops)
    return lambda x, y: along.at(x)


def radial(cx, cy, r, inner, outer):
    """A paint going from `inner` at (cx, cy) to `outer` at distance r and beyond."""
    return lambda x, y: mix(inner, outer, min(1.0, math.hypot(x - cx, y - cy) / r))


def ellipse_points(cx, cy, rx, ry, a0=0.0, a1=2 * math.pi, n=None):
    """Points on an ellipse from angle a0 to a1 (radians, y pointing down)."""
    if n is None:
        n = max(12, int(abs(a1 - a0) * max(rx, ry) * 1.5))
    return [(cx + rx * math.cos(a0 + (a1 - a0) * k / n), cy + ry * math.sin(a0 + (a1 - a0) * k / n))
            for k in range(n + 1)]


def bezier(p0, p1, p2, p3, n=24):
    """Points along a cubic Bezier curve."""
    points = []
    for k in range(n + 1):
        t = k / n
        u = 1 - t
        points.append((u ** 3 * p0[0] + 3 * u * u * t * p1[0] + 3 * u * t * t * p2[0] + t ** 3 * p3[0],
                       u ** 3 * p0[1] + 3 * u * u * t * p1[1] + 3 * u * t * t * p2[1] + t ** 3 * p3[1]))
    return points


def ribbon(points, widths):
    """The outline of a band along `points`, widths[k] wide at points[k] (tapers, blades)."""
    left, right = [], []
    n = len(points)
    for k, (x, y) in enumerate(points):
        xa, ya = points[max(0, k - 1)]
        xb, yb = points[min(n - 1, k + 1)]
        dx, dy = xb - xa, yb - ya
        length = math.hypot(dx, dy) or 1.0
        nx, ny = -dy / length * widths[k] / 2, dx / length * widths[k] / 2
        left.append((x + nx, y + ny))
        right.append((x - nx, y - ny))
    return left + right[::-1]


def signed_area(points):
    return sum(x0 * y1 - x1 * y0 for (x0, y0), (x1, y1) in zip(points, points[1:] + points[:1])) / 2


class Canvas:
    def __init__(self, width, height, colour=(0, 0, 0)):
        self.width, self.height = width, height
        self.w, self.h = width * SS, height * SS
        self.rows = [[tuple(colour)] * self.w for _ in range(self.h)]

    # --- filling -----------------------------------------------------------------------

    def _spans(self, contours, evenodd):
        """(row, first, end) sample spans inside the contours: their union, or even-odd."""
        edges = []
        for points in contours:
            if not evenodd and signed_area(points) < 0:
                points = points[::-1]  # one orientation for all, so overlaps add up
            for (x0, y0), (x1, y1) in zip(points, points[1:] + points[:1]):
                if y0 != y1:
                    edges.append((x0 * SS, y0 * SS, x1 * SS, y1 * SS, 1 if y1 > y0 else -1))
        if not edges:
            return
        top = min(min(e[1], e[3]) for e in edges)
        bottom = max(max(e[1], e[3]) for e in edges)
        for j in range(max(0, math.ceil(top - 0.5)), min(self.h, math.floor(bottom - 0.5) + 1)):
            yc = j + 0.5
            crossings = sorted((x0 + (yc - y0) * (x1 - x0) / (y1 - y0), d)
                               for x0, y0, x1, y1, d in edges
                               if (y0 <= yc < y1) or (y1 <= yc < y0))
            winding, start = 0, 0.0
            for x, d in crossings:
                before = winding
                winding = (winding + 1) % 2 if evenodd else winding + d
                if before == 0 and winding != 0:
                    start = x
                elif before != 0 and winding == 0:
                    i0 = max(0, math.ceil(start - 0.5))
                    i1 = min(self.w, math.floor(x - 0.5) + 1)
                    if i1 > i0:
                        yield j, i0, i1

    def shape(self, contours, paint, alpha=1.0, evenodd=False):
        """Fills the union of the contours (or their even-odd combination, for holes)."""
        if alpha <= 0:
            return
        for j, i0, i1 in self._spans(contours, evenodd):
            row = self.rows[j]
            y = (j + 0.5) / SS
            colour = paint.at(y) if isinstance(paint, VGrad) else None if callable(paint) else paint
            if colour is not None and alpha >= 1:
                row[i0:i1] = [colour] * (i1 - i0)
                continue
            for i in range(i0, i1):
                c = colour if colour is not None else paint((i + 0.5) / SS, y)
                if alpha >= 1:
                    row[i] = c
                else:
                    o = row[i]
                    row[i] = (o[0] + (c[0] - o[0]) * alpha, o[1] + (c[1] - o[1]) * alpha,
                              o[2] + (c[2] - o[2]) * alpha)

    def polygon(self, points, paint, alpha=1.0):
        self.shape([points], paint, alpha)

    def rect(self, x0, y0, x1, y1, paint, alpha=1.0):
        self.shape([[(x0, y0), (x1, y0), (x1, y1), (x0, y1)]], paint, alpha)

    def ellipse(self, cx, cy, rx, ry, paint, alpha=1.0):
        self.shape([ellipse_points(cx, cy, rx, ry)[:-1]], paint, alpha)

    def circle(self, cx, cy, r, paint, alpha=1.0):
        self.ellipse(cx, cy, r, r, paint, alpha)

    def ring(self, cx, cy, r_outer, r_inner, paint, alpha=1.0):
        self.shape([ellipse_points(cx, cy, r_outer, r_outer)[:-1],
                    ellipse_points(cx, cy, r_inner, r_inner)[:-1]], paint, alpha, evenodd=True)

    def stroke(self, points, width, paint, alpha=1.0, closed=False):
        """A line of the given width through the points, with round joins and ends."""
        if closed:
            points = points + points[:1]
        contours = []
        half = width / 2
        for (x0, y0), (x1, y1) in zip(points, points[1:]):
            length = math.hypot(x1 - x0, y1 - y0)
            if length == 0:
                continue
            nx, ny = -(y1 - y0) / length * half, (x1 - x0) / length * half
            contours.append([(x0 + nx, y0 + ny), (x1 + nx, y1 + ny), (x1 - nx, y1 - ny),
                             (x0 - nx, y0 - ny)])
        if width * SS >= 2:  # round joins only where they would show
            n = max(8, int(width * 2))
            contours += [ellipse_points(x, y, half, half, n=n)[:-1] for x, y in points]
        self.shape(contours, paint, alpha)

    def line(self, x0, y0, x1, y1, width, paint, alpha=1.0):
        self.stroke([(x0, y0), (x1, y1)], width, paint, alpha)

    # --- light -------------------------------------------------------------------------

    def glow(self, cx, cy, r, colour, strength=1.0, ry=None):
        """Blends colour in around a point, fading out (quadratically) at radius r."""
        ry = r if ry is None else ry
        for j in range(max(0, int((cy - ry) * SS)), min(self.h, int((cy + ry) * SS) + 1)):
            dy = ((j + 0.5) / SS - cy) / ry
            if abs(dy) >= 1:
                continue
            row = self.rows[j]
            for i in range(max(0, int((cx - r) * SS)), min(self.w, int((cx + r) * SS) + 1)):
                dx = ((i + 0.5) / SS - cx) / r
                d = dx * dx + dy * dy
                if d < 1:
                    t = (1 - math.sqrt(d)) ** 2 * strength
                    o = row[i]
                    row[i] = (o[0] + (colour[0] - o[0]) * t, o[1] + (colour[1] - o[1]) * t,
                              o[2] + (colour[2] - o[2]) * t)

    # --- text --------------------------------------------------------------------------

    def text(self, x, y, words, cell, paint, alpha=1.0):
        """Writes capitals from the 5 x 7 font, each dot `cell` pixels square."""
        contours = []
        for ch in words.upper():
            glyph = FONT.get(ch)
            if glyph:
                for gy, line in enumerate(glyph):
                    for gx, dot in enumerate(line):
                        if dot == '#':
                            x0, y0 = x + gx * cell, y + gy * cell
                            contours.append([(x0, y0), (x0 + cell, y0), (x0 + cell, y0 + cell),
                                             (x0, y0 + cell)])
            x += 6 * cell
        self.shape(contours, paint, alpha)

    # --- output ------------------------------------------------------------------------

    def pixels(self, vignette=0.0):
        """The picture's rows of (r, g, b) bytes; vignette darkens towards the corners."""
        n = SS * SS
        out = []
        for y in range(self.height):
            block = self.rows[y * SS:(y + 1) * SS]
            row = []
            for x in range(self.width):
                r = g = b = 0.0
                for samples in block:
                    for c in samples[x * SS:(x + 1) * SS]:
                        r += c[0]
                        g += c[1]
                        b += c[2]
                k = 1.0 / n
                if vignette:
                    dx = (x + 0.5) / self.width * 2 - 1
                    dy = (y + 0.5) / self.height * 2 - 1
                    k *= 1 - vignette * min(1.0, (dx * dx + dy * dy) / 2) ** 1.5
                row.append(tuple(max(0, min(255, round(v * k))) for v in (r, g, b)))
            out.append(row)
        return out

    def save(self, path, vignette=0.0, preview=None):
        """Writes a 24-bit uncompressed BMP, and a PNG copy at `preview` if given."""
        pixels = self.pixels(vignette)
        row_bytes = (self.width * 3 + 3) & ~3
        image = bytearray()
        for row in reversed(pixels):  # BMP rows run bottom-up
            line = bytearray()
            for r, g, b in row:
                line += bytes((b, g, r))
            image += line + bytes(row_bytes - len(line))
        header = struct.pack('<2sIHHI', b'BM', 54 + len(image), 0, 0, 54)
        info = struct.pack('<IiiHHIIiiII', 40, self.width, self.height, 1, 24, 0, len(image),
                           2835, 2835, 0, 0)
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(header + info + image)
        if preview is not None:
            write_png(preview, pixels)


def write_png(path, pixels):
    raw = b''.join(b'\0' + bytes(v for p in row for v in p) for row in pixels)

    def chunk(kind, data):
        return (struct.pack('>I', len(data)) + kind + data +
                struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff))

    head = struct.pack('>IIBBBBB', len(pixels[0]), len(pixels), 8, 2, 0, 0, 0)
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', head) + chunk(b'IDAT', zlib.compress(raw, 9))
                     + chunk(b'IEND', b''))


FONT = {
    'A': [' ### ', '#   #', '#   #', '#####', '#   #', '#   #', '#   #'],
    'B': ['#### ', '#   #', '#   #', '#### ', '#   #', '#   #', '#### '],
    'C': [' ### ', '#   #', '#    ', '#    ', '#    ', '#   #', ' ### '],
    'D': ['#### ', '#   #', '#   #', '#   #', '#   #', '#   #', '#### '],
    'E': ['#####', '#    ', '#    ', '#### ', '#    ', '#    ', '#####'],
    'F': ['#####', '#    ', '#    ', '#### ', '#    ', '#    ', '#    '],
    'G': [' ### ', '#   #', '#    ', '# ###', '#   #', '#   #', ' ####'],
    'H': ['#   #', '#   #', '#   #', '#####', '#   #', '#   #', '#   #'],
    'I': [' ### ', '  #  ', '  #  ', '  #  ', '  #  ', '  #  ', ' ### '],
    'J': ['  ###', '   # ', '   # ', '   # ', '   # ', '#  # ', ' ##  '],
    'K': ['#   #', '#  # ', '# #  ', '##   ', '# #  ', '#  # ', '#   #'],
    'L': ['#    ', '#    ', '#    ', '#    ', '#    ', '#    ', '#####'],
    'M': ['#   #', '## ##', '# # #', '# # #', '#   #', '#   #', '#   #'],
    'N': ['#   #', '##  #', '# # #', '#  ##', '#   #', '#   #', '#   #'],
    'O': [' ### ', '#   #', '#   #', '#   #', '#   #', '#   #', ' ### '],
    'P': ['#### ', '#   #', '#   #', '#### ', '#    ', '#    ', '#    '],
    'Q': [' ### ', '#   #', '#   #', '#   #', '# # #', '#  # ', ' ## #'],
    'R': ['#### ', '#   #', '#   #', '#### ', '# #  ', '#  # ', '#   #'],
    'S': [' ####', '#    ', '#    ', ' ### ', '    #', '    #', '#### '],
    'T': ['#####', '  #  ', '  #  ', '  #  ', '  #  ', '  #  ', '  #  '],
    'U': ['#   #', '#   #', '#   #', '#   #', '#   #', '#   #', ' ### '],
    'V': ['#   #', '#   #', '#   #', '#   #', '#   #', ' # # ', '  #  '],
    'W': ['#   #', '#   #', '#   #', '# # #', '# # #', '# # #', ' # # '],
    'X': ['#   #', '#   #', ' # # ', '  #  ', ' # # ', '#   #', '#   #'],
    'Y': ['#   #', '#   #', ' # # ', '  #  ', '  #  ', '  #  ', '  #  '],
    'Z': ['#####', '    #', '   # ', '  #  ', ' #   ', '#    ', '#####'],
}
