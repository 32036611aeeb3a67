#!/usr/bin/env python3
"""Draws the toolbar's icons into data/Img/IcoBtnMNU<name>.bmp: 36 x 36 pixels, 24-bit, magenta
(the transparent colour) around a rounded tile in the set's colour with a small pictogram or
the item's short name. Run it again after changing a picture; the BMP files are committed."""
import os
import struct
import sys

SIZE = 36
MAGENTA = (255, 0, 255)
INK = (20, 20, 20)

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
}

SETS = [
    ("file", (120, 170, 235), [("new", "NEW"), ("open", "OPN"), ("import", "IMP"), ("save", "SAV"),
                              ("saveas", "SA+"), ("export", "EXP"), ("exportsel", "EXS"),
                              ("settings", "SET"), ("print", "PRN"), ("exit", "END")]),
    ("view", (140, 210, 140), [("redraw", "RD"), ("window", "WIN"), ("zoomin", "Z+"),
                              ("zoomout", "Z-"), ("objects", "OBJ"), ("limits", "LIM"),
                              ("layerdir", "LAY"), ("grid", "GRD"), ("ortho", "ORT"),
                              ("snapon", "SNP"), ("snapplus", "SN+"), ("snapminus", "SN-"),
                              ("anglesnapon", "ASN"), ("anglesnapplus", "AS+"),
                              ("anglesnapminus", "AS-")]),
    ("info", (235, 220, 120), [("info", "INF"), ("distance", "DST"), ("history", "HIS")]),
    ("draw", (240, 160, 120), [("point", "@point"), ("pointcircle", "@pointcircle"),
                              ("line", "@line"), ("arc", "@arc"), ("circle", "@circle"),
                              ("rectangle", "@rectangle"), ("polyline", "@polyline"),
                              ("newdimstyle", "DMS"), ("horizontaldim", "DMH"),
                              ("verticaldim", "DMV"), ("angleddim", "DMR"), ("angledim", "DMA"),
                              ("infodim", "LDR"), ("hatch", "HAT"), ("ihatch", "IHA")]),
    ("edit", (200, 160, 230), [("undo", "UND"), ("clipcut", "CUT"), ("clipcopy", "CPY"),
                              ("clippaste", "PST"), ("delete", "DEL"), ("move", "MOV"),
                              ("movecenter", "MVC"), ("align", "ALG"), ("copy", "COP"),
                              ("copylay", "CPL"), ("arrayrect", "ARR"), ("arraypolar", "ARP"),
                              ("rotate", "ROT"), ("mirror", "MIR"), ("scale", "SCL"),
                              ("size", "SIZ"), ("changelayer", "CHL"), ("group", "GRP"),
                              ("ungroup", "UNG")]),
    ("poly", (150, 210, 220), [("changestart", "CHS"), ("changedir", "CHD"), ("filter", "FLT"),
                              ("divide", "DIV"), ("trim", "TRM"), ("break", "BRK"),
                              ("extend", "EXT"), ("filletone", "FL1"), ("filletall", "FLA"),
                              ("filletoff", "FLO"), ("chamferone", "CH1"), ("chamferall", "CHA"),
                              ("offset", "OFS"), ("weld", "WLD"), ("mark", "MRK"), ("join", "JON"),
                              ("explode", "XPL")]),
    ("text", (230, 190, 150), [("style", "STY"), ("new", "TXT"), ("edit", "EDT"),
                              ("topoly", "T>P"), ("change", "CHT"), ("addtofonts", "ADD"),
                              ("reread", "RLD")]),
    ("cam", (210, 210, 210), [("param", "PAR"), ("toollib", "LIB"), ("stats", "STA"),
                             ("editop", "EOP"), ("surface", "SRF"), ("contour", "CON"),
                             ("pocket", "POC"), ("ipocket", "IPO"), ("bridge", "BRG"),
                             ("onetostart", "1<"), ("tostart", "<<"), ("onetoend", "1>"),
                             ("toend", ">>"), ("topos", "POS"), ("origtofront", "ORG"),
                             ("sort", "SRT")]),
]
SET_WORDS = ["file", "view", "info", "draw", "edit", "poly", "text", "cams"]
SET_LABELS = ["F", "V", "I", "D", "E", "P", "T", "C"]


class Picture:
    def __init__(self, tile):
        self.px = [[MAGENTA] * SIZE for _ in range(SIZE)]
        lo, hi = 2, SIZE - 3
        for y in range(lo, hi + 1):
            for x in range(lo, hi + 1):
                # The tile's corners are cut off by two pixels, so that it looks rounded.
                if min(x - lo, hi - x) + min(y - lo, hi - y) >= 2:
                    self.px[y][x] = tile
        self.frame(tile)

    def frame(self, tile):
        dark = tuple(max(c - 80, 0) for c in tile)
        for i in range(4, SIZE - 4):
            for (x, y) in ((i, 2), (i, SIZE - 3), (2, i), (SIZE - 3, i)):
                self.px[y][x] = dark

    def dot(self, x, y, c=INK):
        if 0 <= x < SIZE and 0 <= y < SIZE:
            self.px[y][x] = c

    def line(self, x0, y0, x1, y1, c=INK):
        steps = max(abs(x1 - x0), abs(y1 - y0), 1)
        for s in range(steps + 1):
            x = x0 + (x1 - x0) * s / steps
            y = y0 + (y1 - y0) * s / steps
            self.dot(int(round(x)), int(round(y)), c)
            self.dot(int(round(x)) + 1, int(round(y)), c)

    def circle(self, cx, cy, r, c=INK, start=0.0, end=360.0):
        import math
        n = int(8 * r) + 8
        for s in range(n + 1):
            a = math.radians(start + (end - start) * s / n)
            self.dot(int(round(cx + r * math.cos(a))), int(round(cy - r * math.sin(a))), c)

    def text(self, s, scale):
        width = len(s) * 6 * scale - scale
        x0 = (SIZE - width) // 2
        y0 = (SIZE - 7 * scale) // 2
        for k, ch in enumerate(s):
            rows = FONT.get(ch, FONT['?'])
            for r, row in enumerate(rows):
                for c, bit in enumerate(row):
                    if bit == '#':
                        for dy in range(scale):
                            for dx in range(scale):
                                self.dot(x0 + k * 6 * scale + c * scale + dx, y0 + r * scale + dy)

    def pictogram(self, name):
        if name == "point":
            for dx in range(-2, 3):
                for dy in range(-2, 3):
                    self.dot(18 + dx, 18 + dy)
        elif name == "pointcircle":
            self.circle(18, 18, 10)
            for dx in range(-1, 2):
                for dy in range(-1, 2):
                    self.dot(18 + dx, 18 + dy)
        elif name == "line":
            self.line(8, 27, 27, 8)
        elif name == "arc":
            self.circle(18, 24, 12, start=10, end=170)
        elif name == "circle":
            self.circle(18, 18, 11)
        elif name == "rectangle":
            for (a, b, c, d) in ((8, 10, 27, 10), (27, 10, 27, 25), (27, 25, 8, 25), (8, 25, 8, 10)):
                self.line(a, b, c, d)
        elif name == "polyline":
            pts = [(7, 26), (13, 10), (20, 22), (28, 8)]
            for (a, b), (c, d) in zip(pts, pts[1:]):
                self.line(a, b, c, d)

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


def write(folder, name, picture):
    with open(os.path.join(folder, "IcoBtnMNU" + name + ".bmp"), "wb") as f:
        f.write(picture.bmp())


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "data", "Img")
    os.makedirs(folder, exist_ok=True)
    for k, word in enumerate(SET_WORDS):
        p = Picture(SETS[k][1])
        p.text(SET_LABELS[k], 3)
        write(folder, word, p)
    for word, tile, items in SETS:
        for item, label in items:
            p = Picture(tile)
            if label.startswith("@"):
                p.pictogram(label[1:])
            else:
                p.text(label, 1 if len(label) > 2 else 2)
            write(folder, word + item, p)


if __name__ == "__main__":
    main()
