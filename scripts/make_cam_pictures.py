#!/usr/bin/env python3
"""Draws the pictures of the CAM operation dialogs into data/Img, 120 x 90 pixels, the part and
the stock seen from above with the cutter's path in blue and the cutter at one place on it: the
contour's sides (ImgContour1.png outside, 2 inside, 3 islands from the other side, 4 both
sides), the pocket's fills (ImgPocket1.png meander, 2 offsets, 3 offsets linked along the
floor, 4 spiral) and the surfacing's edge modes (ImgSurface0.png inside, 1 on the edge,
2 outside). Run it again after changing a picture; the PNG files are committed."""
import math

from picture_draw import FIELD, STOCK_DARK, STOCK_TOP, TOOL, Canvas, write_pictures

WIDTH, HEIGHT = 120, 90
INK = (40, 40, 40)
PATH = (30, 100, 220)
CUTTER = (200, 205, 215)
R = 6  # the cutter's radius in pixels

# The contour's part: a rounded plate, and the hole of the islands' picture.
PART = (30, 22, 90, 68, 10)
HOLE = (60, 45, 13)


def picture():
    return Canvas(WIDTH, HEIGHT, FIELD, INK)


def rounded(cv, box, offset, c, fill=None):
    """The outline of a rounded rectangle (x0, y0, x1, y1, corner radius) moved outwards by
    offset; a corner radius that the offset takes below zero stays a sharp corner."""
    x0, y0, x1, y1, r = box
    x0, y0, x1, y1, r = x0 - offset, y0 - offset, x1 + offset, y1 + offset, max(r + offset, 0)
    if fill is not None:
        for y in range(int(y0), int(y1) + 1):
            dy = max(y0 + r - y, y - (y1 - r), 0)
            inset = r - math.sqrt(max(r * r - dy * dy, 0)) if dy else 0
            for x in range(int(x0 + inset), int(x1 - inset) + 1):
                cv.dot(x, y, fill)
    cv.line(x0 + r, y0, x1 - r, y0, c)
    cv.line(x0 + r, y1, x1 - r, y1, c)
    cv.line(x0, y0 + r, x0, y1 - r, c)
    cv.line(x1, y0 + r, x1, y1 - r, c)
    for cx, cy, start in ((x1 - r, y0 + r, 0), (x0 + r, y0 + r, 90), (x0 + r, y1 - r, 180),
                          (x1 - r, y1 - r, 270)):
        if r > 0:
            cv.circle(cx, cy, r, c, start, start + 90)


def cutter(cv, x, y):
    cv.ring(x, y, R, TOOL, CUTTER)
    cv.dot(x, y, TOOL)


def part(cv, hole=False):
    rounded(cv, PART, 0, INK, STOCK_TOP)
    if hole:
        cx, cy, r = HOLE
        cv.ring(cx, cy, r, INK, FIELD)


def contour(outside, inside, hole=False):
    cv = picture()
    part(cv, hole)
    right = PART[2]
    if outside:
        rounded(cv, PART, R, PATH)
        cutter(cv, right + R, 45)
    if inside:
        rounded(cv, PART, -R, PATH)
        cutter(cv, right - R, 45)
    if hole:
        cx, cy, r = HOLE
        cv.circle(cx, cy, r - R, PATH)
    return cv


# The pocket: a rounded plate's floor, sunk into the stock around it.
POCKET = (14, 12, 106, 78, 12)
STEP = 8


def pocket_floor():
    cv = picture()
    cv.rect(0, 0, WIDTH - 1, HEIGHT - 1, fill=STOCK_TOP, c=False)
    rounded(cv, POCKET, 0, INK, STOCK_DARK)
    return cv


def rings(cv):
    """The offsets of the boundary, a step apart, until the next would vanish."""
    x0, y0, x1, y1, _ = POCKET
    k = 1
    while (y1 - y0) / 2 - (R + (k - 1) * STEP) > 0:
        rounded(cv, POCKET, -(R + (k - 1) * STEP), PATH)
        k += 1
    return k - 1


def meander():
    cv = pocket_floor()
    x0, y0, x1, y1, r = POCKET
    y = y0 + R
    left = x0 + R + r / 2
    right = x1 - R - r / 2
    rows = []
    while y <= y1 - R:
        rows.append(y)
        y += STEP
    for i, y in enumerate(rows):
        cv.line(left, y, right, y, PATH)
        if i + 1 < len(rows):
            x = right if i % 2 == 0 else left
            cv.line(x, y, x, rows[i + 1], PATH)
    cutter(cv, left, rows[0])
    return cv


def offsets(linked):
    cv = pocket_floor()
    n = rings(cv)
    x0, y0 = POCKET[0], (POCKET[1] + POCKET[3]) / 2
    if linked:
        # The way from each ring to the next along the floor, without lifting.
        cv.line(x0 + R, y0, x0 + R + (n - 1) * STEP, y0, PATH, 2)
    cutter(cv, x0 + R, y0)
    return cv


def spiral():
    cv = pocket_floor()
    cx, cy = (POCKET[0] + POCKET[2]) / 2, (POCKET[1] + POCKET[3]) / 2
    outer = (POCKET[3] - POCKET[1]) / 2 - R
    turns = outer / STEP
    points = []
    per_turn = 360
    for s in range(int(turns * per_turn) + 1):
        a = 2 * math.pi * s / per_turn
        rad = outer * s / (turns * per_turn)
        points.append((cx + rad * math.cos(a), cy - rad * math.sin(a)))
    cv.polyline(points, PATH)
    cutter(cv, *points[-1])
    return cv


# The surfacing's stock, seen from above; the passes run along X a step apart.
STOCK_BOX = (28, 22, 92, 68)


def surface(reach):
    """reach: how far the cutter's centre goes beyond the stock's edge (negative: inside)."""
    cv = picture()
    x0, y0, x1, y1 = STOCK_BOX
    cv.rect(x0, y0, x1, y1, fill=STOCK_TOP, c=INK)
    left, right = x0 - reach, x1 + reach
    top, bottom = y0 - reach, y1 + reach
    y, row = top, 0
    while y <= bottom:
        cv.line(left, y, right, y, PATH)
        if y + STEP <= bottom:
            x = right if row % 2 == 0 else left
            cv.line(x, y, x, y + STEP, PATH)
        y += STEP
        row += 1
    cutter(cv, left, top)
    return cv


PICTURES = {
    "ImgContour1.png": lambda: contour(True, False),
    "ImgContour2.png": lambda: contour(False, True),
    "ImgContour3.png": lambda: contour(True, False, hole=True),
    "ImgContour4.png": lambda: contour(True, True),
    "ImgPocket1.png": meander,
    "ImgPocket2.png": lambda: offsets(False),
    "ImgPocket3.png": lambda: offsets(True),
    "ImgPocket4.png": spiral,
    "ImgSurface0.png": lambda: surface(-R),
    "ImgSurface1.png": lambda: surface(0),
    "ImgSurface2.png": lambda: surface(R),
}


if __name__ == "__main__":
    write_pictures(PICTURES)
