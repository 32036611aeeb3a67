"""The screen as the real-window scripts take it (ImageMagick's import, binary PPM)."""


def read(path):
    """Width, height and the RGB bytes, row by row, of a binary PPM file (P6)."""
    with open(path, "rb") as f:
        data = f.read()
    # P6, width, height, maximum value, one blank, then the pixels.
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        start = pos
        while not data[pos:pos + 1].isspace():
            pos += 1
        fields.append(data[start:pos])
    return int(fields[1]), int(fields[2]), data[pos + 1:]
