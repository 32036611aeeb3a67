#!/usr/bin/env python3
"""Draws the tool dialogs' pictures into data/img (the program's "img" folder), each in a Light
variant (dark lines on a light field, for light styles) and a Dark one: the geometry of each
milling tool type with the names of its dimensions (ImgTool0..8: universal, cylindrical,
conical, ball, toroidal, crown, thread, drill, probe), the cutting data (ImgToolTech) and the
plunge methods (ImgPlungeVert, Tang, Ramp, and the helices HelixDnPoint, HelixUpPoint,
HelixCont, HelixPock). Run it again after changing a picture; the BMP files are committed."""
import math
import os

from picture_draw import Canvas, output_folder, write

VARIANTS = {
    "Light": {"field": (236, 236, 236), "ink": (40, 40, 40), "steel": (170, 178, 192),
              "edge": (95, 105, 125), "dim": (190, 30, 30), "stock": (225, 195, 145),
              "path": (30, 100, 220)},
    "Dark": {"field": (48, 48, 52), "ink": (225, 225, 225), "steel": (110, 120, 140),
             "edge": (185, 195, 215), "dim": (255, 125, 95), "stock": (140, 110, 70),
             "path": (100, 165, 255)},
}

# The tool pictures: the axis, the shank's and the cutting part's heights.
TOOL_W, TOOL_H = 130, 170
AXIS = 60
SHANK_TOP, CUT_TOP, TIP = 24, 70, 140
DH, DS = 30, 30  # the drawn diameters


class Picture(Canvas):
    def __init__(self, width, height, pal):
        super().__init__(width, height, pal["field"], pal["ink"])
        self.pal = pal

    def label(self, text, x, y):
        """text in the dimension colour, its top left corner at (x, y)."""
        self.text(text, 1, self.pal["dim"], int(x), int(y))

    def hdim(self, x0, x1, y, text, above=True):
        c = self.pal["dim"]
        self.arrow((x0 + x1) / 2, y, x0, y, c, 2)
        self.arrow((x0 + x1) / 2, y, x1, y, c, 2)
        width = len(text) * 6 - 1
        self.label(text, (x0 + x1) / 2 - width / 2, y - 10 if above else y + 4)

    def vdim(self, x, y0, y1, text):
        c = self.pal["dim"]
        self.arrow(x, (y0 + y1) / 2, x, y0, c, 2)
        self.arrow(x, (y0 + y1) / 2, x, y1, c, 2)
        self.label(text, x + 4, (y0 + y1) / 2 - 3)

    def extension(self, x, y0, y1):
        """A thin witness line of a dimension."""
        for y in range(int(min(y0, y1)), int(max(y0, y1)) + 1, 2):
            self.dot(x, y, self.pal["dim"])

    def body(self, pts):
        self.polygon(pts, self.pal["steel"], self.pal["edge"])

    def shank(self):
        self.body([(AXIS - DH / 2, SHANK_TOP), (AXIS + DH / 2, SHANK_TOP),
                   (AXIS + DH / 2, CUT_TOP), (AXIS - DH / 2, CUT_TOP)])
        self.extension(AXIS - DH / 2, SHANK_TOP - 12, SHANK_TOP)
        self.extension(AXIS + DH / 2, SHANK_TOP - 12, SHANK_TOP)
        self.hdim(AXIS - DH / 2, AXIS + DH / 2, SHANK_TOP - 8, "Dh")

    def flutes(self, top, bottom, half):
        for y in range(int(top) + 6, int(bottom) - 2, 12):
            self.line(AXIS - half + 2, y + 8, AXIS + half - 2, y, self.pal["edge"])

    def lower_diameter(self, half, y):
        self.extension(AXIS - half, y, TIP + 12)
        self.extension(AXIS + half, y, TIP + 12)
        self.hdim(AXIS - half, AXIS + half, TIP + 8, "Ds", above=False)

    def cutting_length(self, top=CUT_TOP, bottom=TIP, text="B"):
        x = AXIS + DH / 2 + 14
        self.extension(x - 4, top, top)
        self.vdim(x, top, bottom, text)


def cylinder(cv, half=DS / 2):
    cv.body([(AXIS - half, CUT_TOP), (AXIS + half, CUT_TOP), (AXIS + half, TIP),
             (AXIS - half, TIP)])
    cv.flutes(CUT_TOP, TIP, half)


def tool_universal(cv):
    """A tapered cutter with a corner radius and a cone angle: every dimension applies."""
    cv.shank()
    ds = 10
    cv.body([(AXIS - DH / 2, CUT_TOP), (AXIS + DH / 2, CUT_TOP), (AXIS + ds + 2, TIP - 2),
             (AXIS + ds - 2, TIP), (AXIS - ds + 2, TIP), (AXIS - ds - 2, TIP - 2)])
    cv.lower_diameter(ds, TIP)
    cv.cutting_length()
    cv.label("U", AXIS - DH / 2 - 14, 100)
    cv.label("R", AXIS + ds + 4, TIP - 12)


def tool_cylindrical(cv):
    cv.shank()
    cylinder(cv)
    cv.lower_diameter(DS / 2, TIP)
    cv.cutting_length()


def tool_conical(cv):
    cv.shank()
    tip = 3
    cv.body([(AXIS - DH / 2, CUT_TOP + 20), (AXIS + DH / 2, CUT_TOP + 20), (AXIS + tip, TIP),
             (AXIS - tip, TIP)])
    cv.body([(AXIS - DH / 2, CUT_TOP), (AXIS + DH / 2, CUT_TOP), (AXIS + DH / 2, CUT_TOP + 20),
             (AXIS - DH / 2, CUT_TOP + 20)])
    cv.lower_diameter(tip, TIP)
    cv.cutting_length(CUT_TOP + 20, TIP, "V")
    # The cone's angle between its flanks, marked at the tip.
    cv.circle(AXIS, TIP, 22, cv.pal["dim"], 90 - 12, 90 + 12)
    cv.label("U", AXIS - 2, TIP - 32)


def tool_ball(cv):
    cv.shank()
    r = DS / 2
    cv.body([(AXIS - r, CUT_TOP), (AXIS + r, CUT_TOP), (AXIS + r, TIP - r), (AXIS - r, TIP - r)])
    cv.circle(AXIS, TIP - r, r, cv.pal["edge"], 180, 360, cv.pal["steel"])
    cv.line(AXIS - r, TIP - r, AXIS + r, TIP - r, cv.pal["steel"])
    cv.flutes(CUT_TOP, TIP - r, r)
    cv.arrow(AXIS, TIP - r, AXIS + r * 0.7, TIP - r + r * 0.7, cv.pal["dim"], 2)
    cv.label("R", AXIS - 8, TIP - r - 2)
    cv.lower_diameter(r, TIP - r)
    cv.cutting_length()


def tool_toroidal(cv):
    cv.shank()
    half, r = DS / 2, 6
    cv.body([(AXIS - half, CUT_TOP), (AXIS + half, CUT_TOP), (AXIS + half, TIP - r),
             (AXIS + half - r, TIP), (AXIS - half + r, TIP), (AXIS - half, TIP - r)])
    for cx, start in ((AXIS + half - r, 270), (AXIS - half + r, 180)):
        cv.circle(cx, TIP - r, r, cv.pal["edge"], start, start + 90, cv.pal["steel"])
    cv.flutes(CUT_TOP, TIP - r, half)
    cv.label("R", AXIS + half + 3, TIP - 2)
    cv.lower_diameter(half, TIP)
    cv.cutting_length()


def tool_crown(cv):
    """A tube whose toothed rim cuts a ring."""
    cv.shank()
    half, wall = DS / 2, 5
    cv.body([(AXIS - half, CUT_TOP), (AXIS + half, CUT_TOP), (AXIS + half, TIP),
             (AXIS - half, TIP)])
    cv.rect(int(AXIS - half + wall), CUT_TOP + 8, int(AXIS + half - wall), TIP, cv.pal["field"],
            cv.pal["edge"])
    for x in range(int(AXIS - half), int(AXIS + half), 5):
        cv.line(x, TIP, x + 2, TIP + 3, cv.pal["edge"])
    cv.lower_diameter(half, TIP)
    cv.cutting_length()


def tool_thread(cv):
    cv.shank()
    half = DS / 2 - 4
    cv.body([(AXIS - half, CUT_TOP), (AXIS + half, CUT_TOP), (AXIS + half, TIP),
             (AXIS - half, TIP)])
    for y in range(CUT_TOP + 30, TIP + 1, 8):
        for side in (-1, 1):
            cv.polygon([(AXIS + side * half, y - 6), (AXIS + side * (half + 5), y - 3),
                        (AXIS + side * half, y)], cv.pal["steel"], cv.pal["edge"])
    cv.lower_diameter(half + 5, TIP)
    cv.cutting_length(CUT_TOP + 24, TIP)


def tool_drill(cv):
    cv.shank()
    half = DS / 2
    point = half * math.tan(math.radians(31))  # a 118 degree point
    cv.body([(AXIS - half, CUT_TOP), (AXIS + half, CUT_TOP), (AXIS + half, TIP - point),
             (AXIS, TIP), (AXIS - half, TIP - point)])
    cv.flutes(CUT_TOP, TIP - point, half)
    cv.lower_diameter(half, TIP - point)
    cv.label("U", AXIS - 3, TIP - point - 12)
    cv.cutting_length()


def tool_probe(cv):
    """A stylus with its ball."""
    cv.shank()
    r = 8
    cv.body([(AXIS - 3, CUT_TOP), (AXIS + 3, CUT_TOP), (AXIS + 3, TIP - 2 * r),
             (AXIS - 3, TIP - 2 * r)])
    cv.ring(AXIS, TIP - r, r, cv.pal["edge"], cv.pal["steel"])
    cv.lower_diameter(r, TIP - r)


TOOLS = [tool_universal, tool_cylindrical, tool_conical, tool_ball, tool_toroidal, tool_crown,
         tool_thread, tool_drill, tool_probe]


def tool_picture(draw, pal):
    cv = Picture(TOOL_W, TOOL_H, pal)
    draw(cv)
    return cv


def tech(pal):
    """The cutter in the stock from the side (depth ap, feed Vf, speed n) and from above (width
    ae)."""
    cv = Picture(170, 110, pal)
    top, x, half, ap = 50, 60, 12, 18
    cv.rect(5, top, 105, 100, pal["stock"], pal["ink"])
    # Behind the cutter, the layer it has taken off.
    cv.rect(5, top, x, top + ap, pal["field"], False)
    cv.line(5, top + ap, x, top + ap, pal["ink"])
    cv.polygon([(x - half, 28), (x + half, 28), (x + half, top + ap), (x - half, top + ap)],
               pal["steel"], pal["edge"])
    cv.vdim(x + half + 14, top, top + ap, "ap")
    cv.arrow(12, top + 8, x - half - 6, top + 8, pal["path"], 3)
    cv.label("Vf", 14, top - 6)
    cv.circle(x, 12, 12, pal["dim"], 200, 340)
    cv.arrow(x + 9, 19, x + 12, 16, pal["dim"], 2)
    cv.label("n", x + 16, 4)
    # From above: the stock's edge and the cutter reaching ae into it.
    edge, ae, r = 140, 8, 12
    cv.rect(edge, 10, 165, 100, pal["stock"], pal["ink"])
    cv.ring(edge + ae - r, 55, r, pal["edge"], pal["steel"])
    cv.extension(edge + ae, 55, 82)
    cv.hdim(edge, edge + ae, 82, "ae", above=False)
    return cv


# The plunge pictures: the stock from the side, its top at SURFACE.
PLUNGE_W, PLUNGE_H = 120, 90
SURFACE = 50


def plunge_base(pal):
    cv = Picture(PLUNGE_W, PLUNGE_H, pal)
    cv.rect(0, SURFACE, PLUNGE_W - 1, PLUNGE_H - 1, pal["stock"], False)
    cv.line(0, SURFACE, PLUNGE_W - 1, SURFACE, pal["ink"])
    return cv


def plunge_vert(pal):
    cv = plunge_base(pal)
    cv.arrow(60, 8, 60, 75, pal["path"], 4, 2)
    return cv


def plunge_tang(pal):
    """From above: the path joins the contour along a quarter circle that touches it."""
    cv = Picture(PLUNGE_W, PLUNGE_H, pal)
    cv.rect(0, 60, PLUNGE_W - 1, PLUNGE_H - 1, pal["stock"], False)
    cv.line(0, 60, PLUNGE_W - 1, 60, pal["ink"])
    cv.circle(40, 25, 30, pal["path"], 270, 360)
    cv.circle(40, 25, 30, pal["path"], 271, 360)
    cv.arrow(40, 55, 105, 55, pal["path"], 4)
    cv.dot(70, 25, pal["path"])
    cv.ring(70, 25, 3, pal["dim"], pal["dim"])
    return cv


def plunge_ramp(pal):
    cv = plunge_base(pal)
    pts = [(15, 20), (30, SURFACE), (100, SURFACE + 10), (25, SURFACE + 20)]
    cv.polyline(pts[:-1], pal["path"], 2)
    cv.arrow(*pts[-2], *pts[-1], pal["path"], 4, 2)
    return cv


def helix(cv, cx, top, bottom, rx, c, turns=3):
    """A helix seen from the side, from top to bottom; returns its last point."""
    pts = []
    n = 60 * turns
    for s in range(n + 1):
        a = 2 * math.pi * s / 60
        pts.append((cx + rx * math.sin(a), top + (bottom - top) * s / n + 4 * math.cos(a)))
    cv.polyline(pts, c, 2)
    return pts


def plunge_helix(pal, up=False, contour=False, pocket=False):
    cv = plunge_base(pal)
    if pocket:
        cv.rect(35, SURFACE, 85, SURFACE + 26, pal["field"], pal["ink"])
    pts = helix(cv, 60, 15, SURFACE + 22, 16, pal["path"])
    if up:
        cv.arrow(pts[1][0], pts[1][1] + 8, pts[0][0], pts[0][1] - 6, pal["path"], 4, 2)
    else:
        end = pts[-1]
        if contour:
            cv.arrow(end[0], end[1], 110, end[1], pal["path"], 4, 2)
        else:
            cv.arrow(end[0], end[1] - 8, end[0], end[1] + 6, pal["path"], 4, 2)
    return cv


PLUNGES = {
    "ImgPlungeVert": plunge_vert,
    "ImgPlungeTang": plunge_tang,
    "ImgPlungeRamp": plunge_ramp,
    "ImgPlungeHelixDnPoint": plunge_helix,
    "ImgPlungeHelixUpPoint": lambda pal: plunge_helix(pal, up=True),
    "ImgPlungeHelixCont": lambda pal: plunge_helix(pal, contour=True),
    "ImgPlungeHelixPock": lambda pal: plunge_helix(pal, pocket=True),
}


def main():
    folder = output_folder(os.path.join("data", "img"))
    for variant, pal in VARIANTS.items():
        for t, draw in enumerate(TOOLS):
            write(folder, "ImgTool%d%s.bmp" % (t, variant), tool_picture(draw, pal))
        write(folder, "ImgToolTech" + variant + ".bmp", tech(pal))
        for name, draw in PLUNGES.items():
            write(folder, name + variant + ".bmp", draw(pal))


if __name__ == "__main__":
    main()
