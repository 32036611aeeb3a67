#!/usr/bin/env python3
"""Draws the tool library tree's node images into data/Img/ImgToolLibNodes.bmp: 21 images of
16 x 16 pixels side by side, image k at x = 16 k, magenta (the transparent colour) around them.
Each node has an image when not selected and a brighter one when selected, drawn in the same
place so that the node does not jump: a material (0, 1), a tool (2, 3), its geometry (4, 5),
cutting data (6, 7), plunges (8, 9) and outputs (10, 11); the new-entry nodes (12); in the
material view a material's defaults (19, 20) with their cutting data (13, 14), plunges (15, 16)
and outputs (17, 18) in the defaults' blue. Run it again after changing a picture; the BMP file
is committed."""
from picture_draw import Canvas, output_folder, write

SIZE = 16
COUNT = 21
INK = (35, 35, 35)
RIM = (250, 250, 250)  # around the selected images, on the selection's colour

# Fills when not selected and when selected.
STOCK = ((190, 160, 120), (240, 190, 110))
STOCK_TOP = ((215, 195, 165), (255, 225, 160))
STEEL = ((150, 155, 165), (175, 205, 245))
PAPER = ((225, 225, 225), (255, 255, 255))
WARM = ((200, 120, 60), (255, 120, 20))    # the tool's own data
BLUE = ((90, 120, 170), (40, 110, 235))    # the material's defaults
GREEN = ((70, 150, 70), (30, 190, 50))


def material(cv, lit, colour=None):
    """A block of stock seen from above and the front."""
    cv.polygon([(1, 7), (5, 3), (14, 3), (10, 7)], STOCK_TOP[lit])
    cv.polygon([(10, 7), (14, 3), (14, 10), (10, 14)], STOCK[lit])
    cv.rect(1, 7, 10, 14, fill=STOCK[lit])


def tool(cv, lit, colour=None):
    """An end mill standing on its cutting end: a shank and a wider fluted body."""
    cv.rect(6, 0, 9, 5, fill=STEEL[lit])
    cv.rect(4, 6, 11, 15, fill=STEEL[lit])
    for y in (7, 11):
        cv.line(5, y + 3, 10, y, INK)


def geometry(cv, lit, colour=None):
    """A cutter's outline with its diameter dimension."""
    cv.rect(4, 1, 11, 10, fill=STEEL[lit])
    cv.line(1, 13, 14, 13, INK)
    cv.line(4, 11, 4, 15, INK)
    cv.line(11, 11, 11, 15, INK)
    cv.line(5, 12, 5, 14, INK)
    cv.line(10, 12, 10, 14, INK)


def cutting_data(cv, lit, colour):
    """A dial with its needle: speeds and feeds."""
    cv.ring(7.5, 9, 6.5, INK, PAPER[lit])
    for x, y in ((3, 9), (4, 5), (7.5, 3), (11, 5), (12, 9)):
        cv.dot(x, y, INK)
    cv.line(7, 10, 11, 5, colour[lit])
    cv.line(8, 10, 12, 5, colour[lit])
    cv.rect(7, 9, 8, 10, fill=INK)


def plunge(cv, lit, colour):
    """The cutter's way down into the stock: a ramp ending in an arrow head."""
    cv.rect(0, 11, 15, 15, fill=STOCK[lit])
    cv.line(1, 2, 8, 9, colour[lit], 2)
    cv.polygon([(11, 12), (5, 9), (9, 5)], colour[lit], colour[lit])


def outputs(cv, lit, colour):
    """A program sheet with its lines and an arrow leaving it."""
    cv.rect(1, 1, 10, 14, fill=PAPER[lit])
    for y in (4, 7, 10):
        cv.line(3, y, 8, y, INK)
    cv.rect(9, 7, 12, 9, fill=colour[lit], c=colour[lit])
    cv.polygon([(12, 4), (15, 8), (12, 12)], colour[lit], colour[lit])


def new_entry(cv, lit, colour=None):
    """A plus: the nodes that add a tool or a material."""
    cv.rect(6, 2, 9, 13, fill=GREEN[lit], c=GREEN[lit])
    cv.rect(2, 6, 13, 9, fill=GREEN[lit], c=GREEN[lit])


def defaults(cv, lit, colour=None):
    """A folder in the defaults' blue: the material's own cutting data, plunges and outputs."""
    cv.polygon([(1, 3), (6, 3), (7, 5), (14, 5), (14, 14), (1, 14)], BLUE[lit])
    cv.line(1, 6, 14, 6, INK)


# image index: (drawing, its colour where it takes one, selected)
IMAGES = {
    0: (material, None, 0), 1: (material, None, 1),
    2: (tool, None, 0), 3: (tool, None, 1),
    4: (geometry, None, 0), 5: (geometry, None, 1),
    6: (cutting_data, WARM, 0), 7: (cutting_data, WARM, 1),
    8: (plunge, WARM, 0), 9: (plunge, WARM, 1),
    10: (outputs, WARM, 0), 11: (outputs, WARM, 1),
    12: (new_entry, None, 1),
    13: (cutting_data, BLUE, 0), 14: (cutting_data, BLUE, 1),
    15: (plunge, BLUE, 0), 16: (plunge, BLUE, 1),
    17: (outputs, BLUE, 0), 18: (outputs, BLUE, 1),
    19: (defaults, None, 0), 20: (defaults, None, 1),
}


def node(k):
    draw, colour, lit = IMAGES[k]
    cv = Canvas(SIZE, SIZE, ink=INK)
    draw(cv, lit, colour)
    if lit:
        cv.halo(RIM)
    return cv


def main():
    strip = Canvas(SIZE * COUNT, SIZE)
    for k in range(COUNT):
        strip.paste(node(k), SIZE * k, 0)
    write(output_folder(), "ImgToolLibNodes.bmp", strip)


if __name__ == "__main__":
    main()
