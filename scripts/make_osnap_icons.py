#!/usr/bin/env python3
"""Draws the object-snap buttons' icons into data/Img/IcoOsnap<mode>Light.bmp and ...Dark.bmp:
16 x 16 pixels, 24-bit, magenta (the transparent colour) behind an entity in ink and the snap
marker in the accent colour, shaped as the view draws it at the snapped point. The light
variants (dark ink) are for light styles, the dark ones (light ink) for dark styles; a rim of the
opposite tone keeps the thin lines readable on the checked button's colour too. Run it again
after changing a picture; the BMP files are committed."""
from picture_draw import Canvas, output_folder, write

SIZE = 16

# ink, marker accent, rim
VARIANTS = {
    "Light": ((25, 25, 25), (215, 50, 0), (250, 250, 250)),
    "Dark": ((240, 240, 240), (255, 195, 40), (20, 20, 20)),
}


def end(cv, ink, accent):
    cv.line(1, 14, 10, 5, ink)
    cv.rect(9, 2, 13, 6, c=accent)


def middle(cv, ink, accent):
    cv.line(0, 12, 15, 12, ink)
    cv.polygon([(2, 12), (13, 12), (7.5, 3)], None, accent)


def centre(cv, ink, accent):
    cv.ring(7.5, 7.5, 6.5, ink)
    cv.ring(7.5, 7.5, 2, accent, accent)


def intersection(cv, ink, accent):
    cv.line(0, 12, 15, 5, ink)
    cv.line(0, 5, 15, 12, ink)
    cv.line(5, 6, 10, 11, accent)
    cv.line(5, 11, 10, 6, accent)


def perpendicular(cv, ink, accent):
    cv.line(1, 13, 14, 13, ink)
    cv.line(6, 1, 6, 13, ink)
    cv.polyline([(6, 9), (10, 9), (10, 13)], accent)


def tangent(cv, ink, accent):
    cv.ring(7.5, 9.5, 5, ink)
    cv.line(0, 4, 15, 4, ink)
    cv.rect(6, 3, 9, 5, fill=accent, c=accent)


MODES = {
    "End": end,
    "Mid": middle,
    "Cen": centre,
    "Int": intersection,
    "Per": perpendicular,
    "Tan": tangent,
}


def main():
    folder = output_folder()
    for variant, (ink, accent, rim) in VARIANTS.items():
        for mode, draw in MODES.items():
            cv = Canvas(SIZE, SIZE)
            draw(cv, ink, accent)
            cv.halo(rim)
            write(folder, "IcoOsnap" + mode + variant + ".bmp", cv)


if __name__ == "__main__":
    main()
