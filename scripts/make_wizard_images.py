#!/usr/bin/env python3
"""Draws the new-job wizard's pictures into data/Img: the milling job, the stock shapes, the
origin grid behind the nine origin buttons and the two button marks. Run it again after changing
a picture; the BMP files are committed."""
from picture_draw import FIELD, STOCK, STOCK_DARK, STOCK_TOP, TOOL, Canvas, write_pictures

INK = (40, 40, 40)
MARK = (200, 40, 40)  # the drawing's axes


def picture(width, height, background=FIELD):
    return Canvas(width, height, background, INK)


def box(cv, x, y, w, h, d):
    """A plate seen from above and the front: its front face at (x, y), w x h, depth d."""
    cv.polygon([(x, y), (x + d, y - d), (x + w + d, y - d), (x + w, y)], STOCK_TOP)
    cv.polygon([(x + w, y), (x + w + d, y - d), (x + w + d, y - d + h), (x + w, y + h)], STOCK_DARK)
    cv.polygon([(x, y), (x + w, y), (x + w, y + h), (x, y + h)], STOCK)


def job_milling():
    cv = picture(160, 100)
    box(cv, 20, 62, 110, 18, 22)
    # The engraved groove and the cutter above it.
    cv.line(45, 52, 100, 52, INK, 2)
    cv.polygon([(94, 12), (106, 12), (106, 40), (94, 40)], TOOL)
    cv.polygon([(97, 40), (103, 40), (100, 50)], TOOL)
    return cv


def no_stock():
    cv = picture(120, 90)
    for x in range(20, 100, 6):
        cv.line(x, 20, x + 3, 20)
        cv.line(x, 70, x + 3, 70)
    for y in range(20, 70, 6):
        cv.line(20, y, 20, y + 3)
        cv.line(100, y, 100, y + 3)
    return cv


def stock_box():
    cv = picture(120, 90)
    box(cv, 15, 45, 75, 22, 20)
    return cv


def stock_cylinder():
    cv = picture(120, 90)
    cv.polygon([(30, 25), (90, 25), (90, 70), (30, 70)], STOCK, STOCK)
    cv.ellipse(60, 70, 30, 9, STOCK, INK, 180, 360)
    cv.line(30, 25, 30, 70)
    cv.line(90, 25, 90, 70)
    cv.ellipse(60, 25, 30, 9, STOCK_TOP)
    return cv


def origin_grid():
    """The stock seen from above; the form puts the nine buttons on its corners, edge middles and
    centre, so the plate runs to the picture's edges less half a button."""
    cv = picture(120, 90)
    cv.polygon([(7, 7), (112, 7), (112, 82), (7, 82)], STOCK_TOP)
    cv.line(60, 45, 80, 45, MARK)
    cv.line(60, 45, 60, 25, MARK)
    return cv


def button_right():
    cv = picture(16, 16, (255, 255, 255))
    cv.polygon([(2, 6), (9, 6), (9, 2), (14, 8), (9, 14), (9, 10), (2, 10)], (40, 120, 200))
    return cv


def button_ok():
    cv = picture(16, 16, (255, 255, 255))
    cv.line(2, 8, 6, 12, (30, 150, 50), 2)
    cv.line(6, 12, 13, 3, (30, 150, 50), 2)
    return cv


PICTURES = {
    "JobType0.bmp": job_milling,
    "ImgNoStock.bmp": no_stock,
    "ImgStockBox.bmp": stock_box,
    "ImgStockCylinder.bmp": stock_cylinder,
    "ImgStockOriginGrid.bmp": origin_grid,
    "BtnRight.bmp": button_right,
    "BtnOk.bmp": button_ok,
}


if __name__ == "__main__":
    write_pictures(PICTURES)
