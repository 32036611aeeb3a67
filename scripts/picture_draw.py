"""Drawing helpers shared by the scripts that draw the program's pictures into data/Img: a
pixel canvas with lines, arcs, filled polygons and a small capital font, and the 24-bit BMP
writer. The pictures are committed; a script is run again after changing one."""
import math
import os
import struct
import sys
import zlib

# The colour the program's icon loaders take as transparent.
MAGENTA = (255, 0, 255)
INK = (20, 20, 20)

# The dialogs' pictures: their field, the stock in three lights and the cutter's steel.
FIELD = (236, 236, 236)
STOCK = (205, 170, 120)
STOCK_DARK = (160, 125, 80)
STOCK_TOP = (230, 200, 150)
TOOL = (120, 130, 150)

# 5 x 7 capitals and digits, one row per string, '#' set.
FONT = {
    'A': [" ### ", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"],
    'B': ["#### ", "#   #", "#   #", "#### ", "#   #", "#   #", "#### "],
    'C': [" ####", "#    ", "#    ", "#    ", "#    ", "#    ", " ####"],
    'D': ["#### ", "#   #", "#   #", "#   #", "#   #", "#   #", "#### "],
    'E': ["#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#####"],
    'F': ["#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#    "],
    'G': [" ####", "#    ", "#    ", "#  ##", "#   #", "#   #", " ####"],
    'H': ["#   #", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"],
    'I': ["#####", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "#####"],
    'J': ["  ###", "   # ", "   # ", "   # ", "   # ", "#  # ", " ##  "],
    'K': ["#   #", "#  # ", "# #  ", "##   ", "# #  ", "#  # ", "#   #"],
    'L': ["#    ", "#    ", "#    ", "#    ", "#    ", "#    ", "#####"],
    'M': ["#   #", "## ##", "# # #", "#   #", "#   #", "#   #", "#   #"],
    'N': ["#   #", "##  #", "# # #", "#  ##", "#   #", "#   #", "#   #"],
    'O': [" ### ", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "],
    'P': ["#### ", "#   #", "#   #", "#### ", "#    ", "#    ", "#    "],
    'Q': [" ### ", "#   #", "#   #", "#   #", "# # #", "#  # ", " ## #"],
    'R': ["#### ", "#   #", "#   #", "#### ", "# #  ", "#  # ", "#   #"],
    'S': [" ####", "#    ", "#    ", " ### ", "    #", "    #", "#### "],
    'T': ["#####", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  "],
    'U': ["#   #", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "],
    'V': ["#   #", "#   #", "#   #", "#   #", "#   #", " # # ", "  #  "],
    'W': ["#   #", "#   #", "#   #", "# # #", "# # #", "## ##", "#   #"],
    'X': ["#   #", "#   #", " # # ", "  #  ", " # # ", "#   #", "#   #"],
    'Y': ["#   #", "#   #", " # # ", "  #  ", "  #  ", "  #  ", "  #  "],
    'Z': ["#####", "    #", "   # ", "  #  ", " #   ", "#    ", "#####"],
    '+': ["     ", "  #  ", "  #  ", "#####", "  #  ", "  #  ", "     "],
    '-': ["     ", "     ", "     ", "#####", "     ", "     ", "     "],
    '1': ["  #  ", " ##  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "],
    '3': ["#### ", "    #", "    #", " ### ", "    #", "    #", "#### "],
    '<': ["   # ", "  #  ", " #   ", "#    ", " #   ", "  #  ", "   # "],
    '>': [" #   ", "  #  ", "   # ", "    #", "   # ", "  #  ", " #   "],
    '?': [" ### ", "#   #", "    #", "   # ", "  #  ", "     ", "  #  "],
    # Lower case for the dimension and cutting-data names (Ds, Dh, Vc, fz, ap, ae, n).
    'a': ["     ", "     ", " ### ", "    #", " ####", "#   #", " ####"],
    'c': ["     ", "     ", " ####", "#    ", "#    ", "#    ", " ####"],
    'e': ["     ", "     ", " ### ", "#   #", "#####", "#    ", " ### "],
    'f': ["  ## ", " #   ", " #   ", "#### ", " #   ", " #   ", " #   "],
    'h': ["#    ", "#    ", "#### ", "#   #", "#   #", "#   #", "#   #"],
    'n': ["     ", "     ", "#### ", "#   #", "#   #", "#   #", "#   #"],
    'p': ["     ", "#### ", "#   #", "#   #", "#### ", "#    ", "#    "],
    's': ["     ", "     ", " ####", "#    ", " ### ", "    #", "#### "],
    'z': ["     ", "     ", "#####", "   # ", "  #  ", " #   ", "#####"],
}


class Canvas:
    """Rows of (r, g, b) pixels, the top row first; coordinates are rounded to pixels and
    whatever falls outside is dropped. A colour left out is the canvas's ink; an edge of False
    draws no outline."""

    def __init__(self, width, height, background=MAGENTA, ink=INK):
        self.w, self.h = width, height
        self.ink = ink
        self.px = [[background] * width for _ in range(height)]

    def dot(self, x, y, c=None):
        c = self.ink if c is None else c
        x, y = int(round(x)), int(round(y))
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c

    def get(self, x, y):
        return self.px[y][x] if 0 <= x < self.w and 0 <= y < self.h else None

    def line(self, x0, y0, x1, y1, c=None, width=1):
        """A line a pixel per step along its longer extent, thickened to the right."""
        steps = int(max(abs(x1 - x0), abs(y1 - y0), 1))
        for s in range(steps + 1):
            x = int(round(x0 + (x1 - x0) * s / steps))
            y = int(round(y0 + (y1 - y0) * s / steps))
            for k in range(width):
                self.dot(x + k, y, c)

    def polyline(self, pts, c=None, width=1):
        for (ax, ay), (bx, by) in zip(pts, pts[1:]):
            self.line(ax, ay, bx, by, c, width)

    def arrow(self, x0, y0, x1, y1, c=None, head=4, width=1):
        """A line from (x0, y0) with a filled head at (x1, y1)."""
        self.line(x0, y0, x1, y1, c, width)
        d = math.hypot(x1 - x0, y1 - y0) or 1
        ux, uy = (x1 - x0) / d, (y1 - y0) / d
        bx, by = x1 - ux * head * 1.6, y1 - uy * head * 1.6
        c = self.ink if c is None else c
        self.polygon([(x1, y1), (bx - uy * head, by + ux * head), (bx + uy * head, by - ux * head)],
                     c, c)

    def rect(self, x0, y0, x1, y1, fill=None, c=None):
        """The pixels x0..x1, y0..y1 inclusive, filled when fill is given, framed in c."""
        if fill is not None:
            for y in range(y0, y1 + 1):
                for x in range(x0, x1 + 1):
                    self.dot(x, y, fill)
        if c is not False:
            self.polyline([(x0, y0), (x1, y0), (x1, y1), (x0, y1), (x0, y0)], c)

    def polygon(self, pts, fill, c=None):
        ys = [p[1] for p in pts]
        for y in range(int(min(ys)), int(max(ys)) + 1) if fill is not None else ():
            xs = []
            for (ax, ay), (bx, by) in zip(pts, pts[1:] + pts[:1]):
                if (ay <= y < by) or (by <= y < ay):
                    xs.append(ax + (y - ay) * (bx - ax) / (by - ay))
            xs.sort()
            for a, b in zip(xs[::2], xs[1::2]):
                for x in range(int(math.ceil(a)), int(b) + 1):
                    self.dot(x, y, fill)
        if c is not False:
            self.polyline(pts + pts[:1], c)

    def ellipse(self, cx, cy, rx, ry, fill=None, c=None, start=0.0, end=360.0):
        """Angles in degrees, counter-clockwise from the right, y pointing up on the picture."""
        if fill is not None:
            for y in range(int(cy - ry), int(cy + ry) + 1):
                t = 1 - ((y - cy) / ry) ** 2
                if t >= 0:
                    half = rx * math.sqrt(t)
                    for x in range(int(cx - half), int(cx + half) + 1):
                        self.dot(x, y, fill)
        n = int(4 * (rx + ry)) + 8
        for s in range(n + 1):
            a = math.radians(start + (end - start) * s / n)
            self.dot(cx + rx * math.cos(a), cy - ry * math.sin(a), c)

    def circle(self, cx, cy, r, c=None, start=0.0, end=360.0, fill=None):
        self.ellipse(cx, cy, r, r, fill, c, start, end)

    def ring(self, cx, cy, r, c=None, fill=None):
        """The pixels whose distance from (cx, cy) is within half a pixel of r, and the ones
        inside filled when fill is given: even at a few pixels the ring stays round."""
        for y in range(int(cy - r) - 1, int(cy + r) + 2):
            for x in range(int(cx - r) - 1, int(cx + r) + 2):
                d = math.hypot(x - cx, y - cy)
                if abs(d - r) <= 0.5:
                    self.dot(x, y, c)
                elif d < r and fill is not None:
                    self.dot(x, y, fill)

    def text(self, s, scale, c=None, x0=None, y0=None):
        """s in the 5 x 7 font, each pixel scale x scale; centred unless a corner is given."""
        width = len(s) * 6 * scale - scale
        x0 = (self.w - width) // 2 if x0 is None else x0
        y0 = (self.h - 7 * scale) // 2 if y0 is None else y0
        for k, ch in enumerate(s):
            for r, row in enumerate(FONT.get(ch, FONT['?'])):
                for col, bit in enumerate(row):
                    if bit == '#':
                        for dy in range(scale):
                            for dx in range(scale):
                                self.dot(x0 + k * 6 * scale + col * scale + dx,
                                         y0 + r * scale + dy, c)

    def halo(self, rim):
        """Every background pixel beside a drawn one takes colour rim, so that thin lines stay
        readable on any button colour behind the transparent background."""
        around = [(-1, 0), (1, 0), (0, -1), (0, 1)]

        def drawn(x, y):
            c = self.get(x, y)
            return c is not None and c not in (MAGENTA, rim)

        marks = [(x, y) for y in range(self.h) for x in range(self.w)
                 if self.px[y][x] == MAGENTA and any(drawn(x + dx, y + dy) for dx, dy in around)]
        for x, y in marks:
            self.px[y][x] = rim

    def paste(self, other, x0, y0):
        for y in range(other.h):
            for x in range(other.w):
                self.dot(x0 + x, y0 + y, other.px[y][x])

    def bmp(self):
        return bmp_bytes(self.px)


def bmp_bytes(px):
    """A 24-bit BMP of rows of (r, g, b) pixels, the top row first."""
    height, width = len(px), len(px[0])
    pad = (4 - width * 3 % 4) % 4
    data = bytearray()
    for y in range(height - 1, -1, -1):
        for (r, g, b) in px[y]:
            data += bytes((b, g, r))
        data += b"\0" * pad
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    return header + info + bytes(data)


def png_bytes(px):
    """An 8-bit RGB PNG of rows of (r, g, b) pixels, the top row first."""
    height, width = len(px), len(px[0])
    raw = b"".join(b"\0" + bytes(v for p in row for v in p) for row in px)

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def output_folder(default=os.path.join("data", "Img")):
    """The folder named on the command line, else default in the repository."""
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", default)
    os.makedirs(folder, exist_ok=True)
    return folder


def write(folder, name, canvas):
    """The canvas as a BMP or, for a name ending in .png, a PNG file."""
    data = png_bytes(canvas.px) if name.endswith(".png") else canvas.bmp()
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def write_pictures(pictures):
    """Each picture of a table of file names and drawing functions, into the output folder."""
    folder = output_folder()
    for name, draw in pictures.items():
        write(folder, name, draw())
