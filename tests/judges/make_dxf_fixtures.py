#!/usr/bin/python3
# Writes the DXF import fixtures of tests/data/dxf/ezdxf with Debian's python3-ezdxf, R12 and
# R2000 and later, and beside them manifest.txt: what the import must make of each file, computed
# here from the definitions themselves (exact arc and bulge geometry, not ezdxf's), by the
# import's rules: program layer of each DXF layer, one polyline per LINE, CIRCLE and POLYLINE, an
# ARC of more than half a turn in two, an INSERT as a group on its layer, texts with their
# position code and point. A few files are written by hand, as other writers leave them.
#   make_dxf_fixtures.py [FOLDER]   (default: tests/data/dxf/ezdxf beside this script)
#
# Manifest lines, per file:
#   file NAME
#   count LAYER KIND N        top-level entities of that kind (POINT PLINE GROUP TEXT) per layer
#   extents X0 Y0 X1 Y1       of every entity but the texts, group members included
#   text LAYER POSITION X Y FONT|CONTENT   each text in file order, content last
import math
import os
import sys

import ezdxf

LAYERS = {"T5": 5, "MAT": 65, "LAYER12": 12, "0": 68, "LINE": 68}


class Expect:
    """What one file must import to."""

    def __init__(self):
        self.counts = {}
        self.box = None
        self.texts = []

    def add(self, layer, kind, n=1):
        key = (LAYERS[layer] if isinstance(layer, str) else layer, kind)
        self.counts[key] = self.counts.get(key, 0) + n

    def widen(self, x, y):
        if self.box is None:
            self.box = [x, y, x, y]
        self.box = [min(self.box[0], x), min(self.box[1], y),
                    max(self.box[2], x), max(self.box[3], y)]

    def arc(self, cx, cy, r, a0, sweep):
        """Counter-clockwise arc from a0 (radians) through sweep > 0: its ends and the
        quadrant points it passes."""
        for a in (a0, a0 + sweep):
            self.widen(cx + r * math.cos(a), cy + r * math.sin(a))
        k = math.ceil(a0 / (math.pi / 2) - 1e-12)
        while k * math.pi / 2 <= a0 + sweep + 1e-12:
            a = k * math.pi / 2
            self.widen(cx + r * math.cos(a), cy + r * math.sin(a))
            k += 1

    def bulge_segment(self, p, q, b):
        if b == 0:
            self.widen(*p)
            self.widen(*q)
            return
        angle = 4 * math.atan(b)  # included angle, positive counter-clockwise
        chord = math.dist(p, q)
        r = chord / (2 * math.sin(abs(angle) / 2))
        # The centre lies on the chord's left normal, (chord / 2) / tan(angle / 2) from its
        # middle: left for a small counter-clockwise arc, right for a large one.
        nx, ny = -(q[1] - p[1]) / chord, (q[0] - p[0]) / chord
        d = chord / 2 / math.tan(angle / 2)
        cx, cy = (p[0] + q[0]) / 2 + d * nx, (p[1] + q[1]) / 2 + d * ny
        start = p if angle > 0 else q
        a0 = math.atan2(start[1] - cy, start[0] - cx) % (2 * math.pi)
        self.arc(cx, cy, r, a0, abs(angle))

    def polyline(self, pts, closed):
        """pts: (x, y, bulge) with the bulge of the segment that starts there."""
        n = len(pts)
        for i in range(n if closed else n - 1):
            p, q = pts[i], pts[(i + 1) % n]
            self.bulge_segment(p[:2], q[:2], p[2])


# ---- Geometry in a block's own frame, placed by an insertion

class Placed:
    """An insertion's transform: base to origin, scale (mirror by sign), array cell, rotation,
    insertion point."""

    def __init__(self, base=(0, 0), at=(0, 0), sx=1, sy=1, rot=0, cell=(0, 0)):
        self.base, self.at, self.sx, self.sy, self.rot, self.cell = base, at, sx, sy, rot, cell

    def __call__(self, x, y):
        x, y = (x - self.base[0]) * self.sx + self.cell[0], (y - self.base[1]) * self.sy + self.cell[1]
        c, s = math.cos(math.radians(self.rot)), math.sin(math.radians(self.rot))
        return (self.at[0] + c * x - s * y, self.at[1] + s * x + c * y)


def line_box(e, t, a, b):
    e.widen(*t(*a))
    e.widen(*t(*b))


def circle_box(e, t, c, r):
    # a circle stays a circle under the uniform scales used here
    cx, cy = t(*c)
    rr = r * abs(t.sx)
    e.widen(cx - rr, cy - rr)
    e.widen(cx + rr, cy + rr)


def block_b1(blk):
    blk.add_line((0, 0), (10, 0), dxfattribs={"layer": "0"})
    blk.add_circle((0, 0), 1, dxfattribs={"layer": "T5"})


def b1_box(e, t):
    line_box(e, t, (0, 0), (10, 0))
    circle_box(e, t, (0, 0), 1)


def geometry(version, name):
    doc = ezdxf.new(version)
    for layer in LAYERS:
        if layer != "0":
            doc.layers.add(layer)
    msp = doc.modelspace()
    e = Expect()

    msp.add_line((0, 0), (10, 0), dxfattribs={"layer": "T5"})
    e.add("T5", "PLINE")
    e.widen(0, 0)
    e.widen(10, 0)

    msp.add_circle((50, 50), 10, dxfattribs={"layer": "MAT"})
    e.add("MAT", "PLINE")
    e.arc(50, 50, 10, 0, 2 * math.pi)

    for a0, a1 in ((0, 90), (350, 10), (90, 270), (10, 350)):
        msp.add_arc((100, 0), 5, a0, a1, dxfattribs={"layer": "LAYER12"})
        sweep = (a1 - a0) % 360
        e.add("LAYER12", "PLINE", 2 if sweep > 180 else 1)
        e.arc(100, 0, 5, math.radians(a0), math.radians(sweep))

    # Open, with bulges 0, 1 and -0.5; closed square of four half circles.
    open_pts = [(0, 20, 0), (10, 20, 1), (20, 20, -0.5), (30, 20, 0)]
    square = [(0, 40, 1), (10, 40, 1), (10, 50, 1), (0, 50, 1)]
    for pts, closed in ((open_pts, False), (square, True)):
        msp.add_polyline2d([(x, y, 0, 0, b) for x, y, b in pts], format="xyseb", close=closed,
                           dxfattribs={"layer": "T5"})
        e.add("T5", "PLINE")
        e.polyline(pts, closed)
        if version != "R12":
            shifted = [(x, y - 100, b) for x, y, b in pts]
            msp.add_lwpolyline(shifted, format="xyb", close=closed, dxfattribs={"layer": "T5"})
            e.add("T5", "PLINE")
            e.polyline(shifted, closed)

    # A SOLID on the layer named LINE starts no reader.
    msp.add_solid([(0, -10), (1, -10), (1, -11)], dxfattribs={"layer": "LINE"})

    # An arc in the plane seen from below (extrusion -Z): X mirrored.
    msp.add_arc((10, -50), 5, 0, 90, dxfattribs={"layer": "T5", "extrusion": (0, 0, -1)})
    e.add("T5", "PLINE")
    e.arc(-10, -50, 5, math.pi / 2, math.pi / 2)

    b1 = doc.blocks.new("B1", base_point=(0, 0))
    block_b1(b1)
    b2 = doc.blocks.new("B2", base_point=(5, 5))
    b2.add_point((5, 5), dxfattribs={"layer": "0"})
    b2.add_line((5, 5), (15, 5), dxfattribs={"layer": "T5"})
    b3 = doc.blocks.new("B3", base_point=(0, 0))
    b3.add_blockref("B1", (0, 10))
    b3.add_point((0, 0), dxfattribs={"layer": "T5"})
    anon = doc.blocks.new_anonymous_block()
    anon.add_line((0, 0), (5, 5), dxfattribs={"layer": "0"})

    def insert(block, at, **attribs):
        ref = msp.add_blockref(block, at, dxfattribs=dict(layer="T5", **attribs))
        e.add("T5" if attribs.get("layer") is None else attribs["layer"], "GROUP")
        return ref

    insert("B1", (100, 50))
    b1_box(e, Placed(at=(100, 50)))
    insert("B2", (200, 50))
    t = Placed(base=(5, 5), at=(200, 50))
    e.widen(*t(5, 5))
    line_box(e, t, (5, 5), (15, 5))
    insert("B1", (300, 50), xscale=2, yscale=2, rotation=90)
    b1_box(e, Placed(at=(300, 50), sx=2, sy=2, rot=90))
    insert("B1", (400, 50), rotation=45)
    b1_box(e, Placed(at=(400, 50), rot=45))
    insert("B1", (500, 50), xscale=-1)
    b1_box(e, Placed(at=(500, 50), sx=-1))
    insert("B1", (600, 50), column_count=2, row_count=3, column_spacing=20, row_spacing=30)
    for r in range(3):
        for c in range(2):
            b1_box(e, Placed(at=(600, 50), cell=(20 * c, 30 * r)))
    insert("B3", (700, 50))
    b1_box(e, Placed(at=(700, 60)))
    e.widen(700, 50)
    msp.add_blockref(anon.name, (800, 50), dxfattribs={"layer": "MAT"})
    e.add("MAT", "GROUP")
    e.widen(800, 50)
    e.widen(805, 55)

    return doc, e


def styles(doc):
    doc.styles.new("TXT", dxfattribs={"font": "txt"})
    doc.styles.new("ARIALSTYLE", dxfattribs={"font": "arial.ttf"})


def texts(version, name):
    doc = ezdxf.new(version)
    doc.layers.add("T5")
    styles(doc)
    msp = doc.modelspace()
    e = Expect()

    def text(content, style, font, position, at, p1, p2=None, align=None, **attribs):
        t = msp.add_text(content, dxfattribs=dict(layer="T5", style=style, height=2.5, **attribs))
        t.set_pos(p1, p2, align)
        e.add("T5", "TEXT")
        e.texts.append(("T5", position, at, font, content))
        return t

    text("vlevo", "TXT", "MF01.SHP", 0, (1, 2), (1, 2))
    text("na středu", "TXT", "MF01.SHP", 4, (10, 20), (10, 20), align="MIDDLE_CENTER")
    text("vpravo nahoře", "ARIALSTYLE", "Arial", 8, (30, 40), (30, 40), align="TOP_RIGHT")
    text("otočený", "TXT", "MF01.SHP", 1, (5, 5), (5, 5), align="BOTTOM_CENTER", rotation=30)
    text("pozpátku", "TXT", "MF01.SHP", 0, (7, 8), (7, 8), text_generation_flag=2)
    text("vyplněný", "ARIALSTYLE", "Arial", 1, (5, 0), (0, 0), (10, 0), align="FIT")
    if version != "R12":
        m = msp.add_mtext("uprostřed", dxfattribs={"layer": "T5", "style": "TXT",
                                                   "char_height": 3, "insert": (50, 50),
                                                   "attachment_point": 5})
        e.add("T5", "TEXT")
        e.texts.append(("T5", 4, (50, 50), "MF01.SHP", m.text))
        long_text = ("Dlouhý text MTEXT ve více kouscích. " * 10).strip()
        msp.add_mtext(long_text, dxfattribs={"layer": "T5", "style": "TXT", "char_height": 3,
                                             "insert": (60, 60), "attachment_point": 7})
        e.add("T5", "TEXT")
        e.texts.append(("T5", 0, (60, 60), "MF01.SHP", long_text[:255]))
    return doc, e


def czech(version, content):
    doc = ezdxf.new(version)
    doc.layers.add("T5")
    styles(doc)
    doc.modelspace().add_text(content, dxfattribs={"layer": "T5", "style": "TXT", "height": 2})
    e = Expect()
    e.add("T5", "TEXT")
    e.texts.append(("T5", 0, (0, 0), "MF01.SHP", content))
    return doc, e


# ---- By hand, as other writers leave them

BY_HAND_ENTITIES = ("0\nSECTION\n2\nENTITIES\n"
                    "0\nLINE\n8\nT5\n10\n0\n20\n0\n11\n10\n21\n5\n"
                    "0\nPOINT\n8\nMAT\n10\n-3\n20\n4\n"
                    "0\nENDSEC\n0\nEOF\n")
BY_HAND_TEXTS = ("0\nSECTION\n2\nENTITIES\n"
                 "0\nTEXT\n8\nT5\n10\n1\n20\n1\n40\n2\n1\nbez stylu\n"
                 "0\nLINE\n8\nT5\n10\n0\n20\n0\n11\n10\n21\n5\n"
                 "0\nENDSEC\n0\nEOF\n")
AC1006_HEADER = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1006\n0\nENDSEC\n"


def by_hand(text):
    e = Expect()
    e.add("T5", "PLINE")
    e.widen(0, 0)
    e.widen(10, 5)
    if "POINT" in text:
        e.add("MAT", "POINT")
        e.widen(-3, 4)
    if "TEXT" in text:
        e.add("T5", "TEXT")
        e.texts.append(("T5", 0, (1, 1), "MF01.SHP", "bez stylu"))
    return text, e


def number(v):
    return "%.9f" % (v + 0.0)


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "data", "dxf", "ezdxf")
    os.makedirs(folder, exist_ok=True)
    made = []
    for version, tag in (("R12", "r12"), ("R2000", "r2000")):
        made.append(("geometry-%s.dxf" % tag, *geometry(version, tag), None))
        made.append(("texts-%s.dxf" % tag, *texts(version, tag), None))
    czech_text = "Příliš žluťoučký kůň úpěl ďábelské ódy"
    made.append(("czech-r12-1250.dxf", *czech("R12", czech_text), "cp1250"))
    made.append(("czech-r2000-escape.dxf", *czech("R2000", czech_text + " Ω"), "cp1250"))
    made.append(("czech-r2000-utf8.dxf", *czech("R2000", czech_text + " Ω"), "utf-8"))
    made.append(("czech-ac1021.dxf", *czech("R2007", czech_text + " Ω"), None))
    lines = []
    for name, doc, e, encoding in made:
        if encoding == "cp1250":
            doc.encoding = encoding  # which the header's $DWGCODEPAGE then states
            doc.saveas(os.path.join(folder, name))
        else:
            doc.saveas(os.path.join(folder, name), encoding=encoding)
        lines += manifest(name, e)
    for name, text, crlf in (("hand-ac1006-crlf.dxf", AC1006_HEADER + BY_HAND_ENTITIES, True),
                             ("hand-no-header-crlf.dxf", BY_HAND_ENTITIES, True),
                             ("hand-no-header-lf.dxf", BY_HAND_ENTITIES, False),
                             ("hand-texts-no-style.dxf", BY_HAND_TEXTS, True)):
        body, e = by_hand(text)
        with open(os.path.join(folder, name), "wb") as f:
            f.write((body.replace("\n", "\r\n") if crlf else body).encode("ascii"))
        lines += manifest(name, e)
    with open(os.path.join(folder, "manifest.txt"), "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")
    return 0


def manifest(name, e):
    out = ["file " + name]
    for (layer, kind), n in sorted(e.counts.items()):
        out.append("count %d %s %d" % (layer, kind, n))
    if e.box is not None:
        out.append("extents " + " ".join(number(v) for v in e.box))
    for layer, position, at, font, content in e.texts:
        out.append("text %d %d %s %s %s|%s" % (LAYERS[layer], position, number(at[0]),
                                                number(at[1]), font, content))
    return out


if __name__ == "__main__":
    sys.exit(main())
