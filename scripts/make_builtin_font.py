#!/usr/bin/env python3
"""Generates src/model/IntFontData.cpp, the built-in stroke font MF01.SHP in SHP source form.

The glyphs come from the Hershey Roman Simplex data (rowmans.jhf of Debian's hershey-fonts-data);
the Czech letters are its base letters with an acute, a caron or a ring added here, and the
plus-minus and diameter signs are drawn here. Run only to regenerate the committed file:

    apt-get download hershey-fonts-data && dpkg-deb -x hershey-fonts-data_*.deb /tmp/hershey
    scripts/make_builtin_font.py /tmp/hershey/usr/share/hershey-fonts/rowmans.jhf \
        > src/model/IntFontData.cpp && clang-format -i src/model/IntFontData.cpp
"""

import math
import sys

# Hershey units: y grows downwards, the base line is at 9 and capitals reach up to -12, so 21
# units of capital height become the font's 100 shape units ("above"); descenders reach 16.
BASE_LINE = 9
CAP_TOP = -12
X_TOP = -5
ABOVE = 100
BELOW = 34
SCALE = ABOVE / (BASE_LINE - CAP_TOP)
SPACE_ADVANCE = 80

# Direction vectors of the length-and-direction bytes, in half units (direction 1 is (1, 0.5)).
DIRECTIONS = [(2, 0), (2, 1), (2, 2), (1, 2), (0, 2), (-1, 2), (-2, 2), (-2, 1),
              (-2, 0), (-2, -1), (-2, -2), (-1, -2), (0, -2), (1, -2), (2, -2), (2, -1)]


def read_jhf(path):
    """Glyphs in file order: (left, right, strokes), strokes as lists of (x, y)."""
    glyphs = []
    with open(path, encoding="ascii") as f:
        lines = f.read().split("\n")
    i = 0
    while i < len(lines):
        line = lines[i]
        i += 1
        if not line.strip():
            continue
        count = int(line[5:8])
        data = line[8:]
        # A long glyph continues on the following lines.
        while len(data) < 2 * count and i < len(lines):
            data += lines[i]
            i += 1
        left, right = ord(data[0]) - 82, ord(data[1]) - 82
        strokes, current = [], []
        for k in range(1, count):
            a, b = data[2 * k], data[2 * k + 1]
            if a == " " and b == "R":
                if current:
                    strokes.append(current)
                current = []
            else:
                current.append((ord(a) - 82, ord(b) - 82))
        if current:
            strokes.append(current)
        glyphs.append((left, right, strokes))
    return glyphs


def move_bytes(dx, dy):
    """One length-and-direction byte when the move is one, else code 8 steps of signed bytes."""
    if dx == 0 and dy == 0:
        return []
    for d, (ux, uy) in enumerate(DIRECTIONS):
        for length in range(1, 16):
            if 2 * dx == length * ux and 2 * dy == length * uy:
                return [length * 16 + d]
    steps = max(1, math.ceil(max(abs(dx), abs(dy)) / 127))
    out, done_x, done_y = [], 0, 0
    for s in range(1, steps + 1):
        tx, ty = round(dx * s / steps), round(dy * s / steps)
        out += [8, tx - done_x, ty - done_y]
        done_x, done_y = tx, ty
    return out


class Shape:
    """Shape bytes built from absolute positions in shape units, so that rounding never drifts."""

    def __init__(self):
        self.bytes = [2]
        self.pos = (0, 0)
        self.pen = False

    def move(self, p):
        self.bytes += move_bytes(p[0] - self.pos[0], p[1] - self.pos[1])
        self.pos = p

    def stroke(self, points):
        self.move(points[0])
        self.bytes.append(1)
        for p in points[1:]:
            self.move(p)
        self.bytes.append(2)

    def circle(self, centre, r):
        """A full circle as two half-circle bulge arcs (code 12), from its lowest point."""
        self.move((centre[0], centre[1] - r))
        self.bytes += [1, 12, 0, 2 * r, 127, 12, 0, -2 * r, 127, 2]
        self.pos = (centre[0], centre[1] - r)

    def finish(self, advance):
        self.move((advance, 0))
        self.bytes.append(0)
        return self.bytes


def to_shape(x, y, left):
    return (round((x - left) * SCALE), round((BASE_LINE - y) * SCALE))


def glyph_shape(left, right, strokes, extra=()):
    shape = Shape()
    for s in list(strokes) + list(extra):
        shape.stroke([to_shape(x, y, left) for x, y in s])
    return shape, round((right - left) * SCALE)


def accent_strokes(kind, cx, capital, stem):
    top = CAP_TOP if capital else X_TOP
    if kind == "acute":
        return [[(cx - 1, top - 3), (cx + 3, top - 7)]]
    if kind == "caron":
        return [[(cx - 4, top - 7), (cx, top - 3), (cx + 4, top - 7)]]
    if kind == "apostrophe":  # the caron of d and t, beside the ascender
        return [[(stem + 3, CAP_TOP), (stem + 2, CAP_TOP + 3)]]
    raise ValueError(kind)


# (file code, stored code, base letter, accent); the file codes of the caron letters are their
# Unicode code points, which the reader's Czech table turns into Windows-1250 codes.
ACCENTED = [
    (225, 225, "a", "acute"), (269, 232, "c", "caron"), (271, 239, "d", "apostrophe"),
    (233, 233, "e", "acute"), (283, 236, "e", "caron"), (237, 237, "i", "acute"),
    (328, 242, "n", "caron"), (243, 243, "o", "acute"), (345, 248, "r", "caron"),
    (353, 154, "s", "caron"), (357, 157, "t", "apostrophe"), (250, 250, "u", "acute"),
    (367, 249, "u", "ring"), (253, 253, "y", "acute"), (382, 158, "z", "caron"),
    (193, 193, "A", "acute"), (268, 200, "C", "caron"), (270, 207, "D", "caron"),
    (201, 201, "E", "acute"), (282, 204, "E", "caron"), (205, 205, "I", "acute"),
    (327, 210, "N", "caron"), (211, 211, "O", "acute"), (344, 216, "R", "caron"),
    (352, 138, "S", "caron"), (356, 141, "T", "caron"), (218, 218, "U", "acute"),
    (366, 217, "U", "ring"), (221, 221, "Y", "acute"), (381, 142, "Z", "caron"),
]


def accented_shape(glyphs, base, accent):
    left, right, strokes = glyphs[ord(base) - 32]
    capital = base.isupper()
    if base == "i":  # the acute replaces the dot
        strokes = [s for s in strokes if max(y for _, y in s) > X_TOP]
    xs = [x for s in strokes for x, _ in s]
    cx = (min(xs) + max(xs)) // 2
    stem = min((p for s in strokes for p in s), key=lambda p: (p[1], -p[0]))[0]
    if accent == "apostrophe":
        right = max(right, stem + 5)
    shape = Shape()
    for s in strokes:
        shape.stroke([to_shape(x, y, left) for x, y in s])
    if accent == "ring":
        centre_y = (CAP_TOP if capital else X_TOP) - 4
        centre = to_shape(cx, centre_y, left)
        shape.circle(centre, round(2 * SCALE))
    else:
        for s in accent_strokes(accent, cx, capital, stem):
            shape.stroke([to_shape(x, y, left) for x, y in s])
    return shape.finish(round((right - left) * SCALE))


def plus_minus_shape():
    strokes = [[(0, -9), (0, 1)], [(-8, -4), (8, -4)], [(-8, 5), (8, 5)]]
    shape, advance = glyph_shape(-12, 12, strokes)
    return shape.finish(advance)


def diameter_shape():
    left, right = -12, 12
    shape = Shape()
    shape.circle(to_shape(0, -1.5, left), round(8 * SCALE))
    shape.stroke([to_shape(-9, 9, left), to_shape(9, -12, left)])
    return shape.finish(round((right - left) * SCALE))


def shp_lines(code_text, name, data):
    """One shape in SHP source: its header and byte lines of at most about 80 characters."""
    lines = [f"*{code_text},{len(data)},{name}"]
    line = ""
    for v in data:
        item = str(v) + ","
        if len(line) + len(item) > 80:
            lines.append(line)
            line = ""
        line += item
    lines.append(line.rstrip(","))
    return lines


def char_name(code):
    c = chr(code)
    return c if c.isalnum() else f"chr{code}"


def main():
    path = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/hershey-fonts/rowmans.jhf"
    glyphs = read_jhf(path)
    out = [
        "; MF01.SHP, the built-in font: a single-stroke roman made from the Hershey Roman",
        "; Simplex data, with the Czech letters, the degree, plus-minus and diameter signs.",
        "; The Hershey Fonts were originally created by Dr. A. V. Hershey while working at",
        "; the U. S. National Bureau of Standards.",
        "; The format of the Font data in this distribution was originally created by",
        "; James Hurt, Cognition, Inc., 900 Technology Park Drive, Billerica, MA 01821.",
    ]
    out += shp_lines("0", "MF01", [ABOVE, BELOW, 0, 0])
    out += shp_lines("0A", "lf", [2, 8, 0, -ABOVE, 8, 0, -(ABOVE - 10), 0])
    out += shp_lines("020", "space", [2, 8, SPACE_ADVANCE, 0, 0])
    for code in range(33, 127):
        left, right, strokes = glyphs[code - 32]
        if code == ord("^"):  # the data has an up arrow there
            strokes = [[(-5, -7), (0, -12), (5, -7)]]
        shape, advance = glyph_shape(left, right, strokes)
        out += shp_lines(f"0{code:04X}", char_name(code), shape.finish(advance))
    # Glyph 96 of the file is the small ring of the degree sign.
    left, right, strokes = glyphs[95]
    shape, advance = glyph_shape(left, right, strokes)
    out += shp_lines("176", "degree", shape.finish(advance))
    out += shp_lines("177", "plusminus", plus_minus_shape())
    out += shp_lines("8709", "diameter", diameter_shape())
    for file_code, stored, base, accent in ACCENTED:
        out += shp_lines(str(file_code), f"{base}_{accent}_{stored}",
                         accented_shape(glyphs, base, accent))

    print("// Generated by scripts/make_builtin_font.py from the Hershey Roman Simplex data; do not edit.")
    print('#include "model/IntFont.h"')
    print()
    print("namespace {")
    print()
    print('constexpr const char* InternalFontText = R"SHP(')
    print("\n".join(out))
    print(')SHP";')
    print()
    print("} // namespace")
    print()
    print("std::string_view InternalFontSource() {")
    print("    return InternalFontText;")
    print("}")


if __name__ == "__main__":
    main()
