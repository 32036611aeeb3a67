#!/usr/bin/env python3
"""Draws the toolbar's icons into data/Img/IcoBtnMNU<name>.bmp: 36 x 36 pixels, 24-bit, magenta
(the transparent colour) around a rounded tile in the set's colour with a small pictogram or
the item's short name. Run it again after changing a picture; the BMP files are committed."""
from picture_draw import Canvas, output_folder, write

SIZE = 36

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


class Picture(Canvas):
    def __init__(self, tile):
        super().__init__(SIZE, SIZE)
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
            self.line(8, 27, 27, 8, width=2)
        elif name == "arc":
            self.circle(18, 24, 12, start=10, end=170)
        elif name == "circle":
            self.circle(18, 18, 11)
        elif name == "rectangle":
            self.polyline([(8, 10), (27, 10), (27, 25), (8, 25), (8, 10)], width=2)
        elif name == "polyline":
            self.polyline([(7, 26), (13, 10), (20, 22), (28, 8)], width=2)


def main():
    folder = output_folder()
    for k, word in enumerate(SET_WORDS):
        p = Picture(SETS[k][1])
        p.text(SET_LABELS[k], 3)
        write(folder, "IcoBtnMNU" + word + ".bmp", p)
    for word, tile, items in SETS:
        for item, label in items:
            p = Picture(tile)
            if label.startswith("@"):
                p.pictogram(label[1:])
            else:
                p.text(label, 1 if len(label) > 2 else 2)
            write(folder, "IcoBtnMNU" + word + item + ".bmp", p)


if __name__ == "__main__":
    main()
