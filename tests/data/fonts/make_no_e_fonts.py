#!/usr/bin/python3
"""Writes the two small test fonts that have no letter E (python3-fonttools):

NoCapitalE.ttf   family "Lumenarch No E",    states a capital height of 600 units
NoCapitalEEm.ttf family "Lumenarch No E Em", states none (capital height 0)

Both: em 1000 units, Windows ascent 800 and descent 200 (so the cell is the em), a space of
advance 300 and an "O" of advance 600 made of an outer rectangle from (50, -10) to (550, 700)
and a rectangular hole from (150, 90) to (450, 600), turning the other way.
Run from this folder: ./make_no_e_fonts.py
"""
from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen


def rect(pen, x0, y0, x1, y1, clockwise):
    pts = [(x0, y0), (x0, y1), (x1, y1), (x1, y0)]
    if not clockwise:
        pts.reverse()
    pen.moveTo(pts[0])
    for p in pts[1:]:
        pen.lineTo(p)
    pen.closePath()


def build(family, cap_height, path):
    fb = FontBuilder(1000, isTTF=True)
    fb.setupGlyphOrder([".notdef", "space", "O"])
    fb.setupCharacterMap({0x20: "space", ord("O"): "O"})
    empty = TTGlyphPen(None).glyph()
    pen = TTGlyphPen(None)
    rect(pen, 50, -10, 550, 700, True)
    rect(pen, 150, 90, 450, 600, False)
    fb.setupGlyf({".notdef": empty, "space": empty, "O": pen.glyph()})
    fb.setupHorizontalMetrics({".notdef": (500, 0), "space": (300, 0), "O": (600, 50)})
    fb.setupHorizontalHeader(ascent=800, descent=-200)
    fb.setupNameTable({"familyName": family, "styleName": "Regular"})
    fb.setupOS2(sTypoAscender=800, sTypoDescender=-200, usWinAscent=800, usWinDescent=200,
                sCapHeight=cap_height, sxHeight=400, version=4)
    fb.setupPost()
    fb.save(path)


build("Lumenarch No E", 600, "NoCapitalE.ttf")
build("Lumenarch No E Em", 0, "NoCapitalEEm.ttf")
