#!/usr/bin/env bash
# screenshot.sh LUMENARCH [PNG]: the real program in a virtual display (Xvfb) with the layer
# dialog opened by typing LAYER. The screen is taken (ImageMagick's import), saved as PNG when
# asked (netpbm) and checked: the layer panel shows the default tool-layer colours from the first
# showing on, the toolbar its icons and the dialog its controls.
set -euo pipefail
exe=$1
png=${2:-}
work=$(mktemp -d)
xpid=""
apid=""
cleanup() {
    [ -n "$apid" ] && kill "$apid" 2>/dev/null || true
    [ -n "$xpid" ] && kill "$xpid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# The program folder as installed: the command table, the settings and the pictures.
here=$(dirname "$exe")
cp "$exe" "$work/lumenarch"
cp "$here/ComSet.cfg" "$here/Default.cfg" "$work/"
cp -r "$here/Img" "$here/img" "$work/"

Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xpid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=":$(cat "$work/display")"
unset QT_QPA_PLATFORM

visible() { xdotool search --onlyvisible --pid "$apid" 2>/dev/null || true; }
windows() {
    for _ in $(seq 200); do
        [ "$(visible | wc -l)" -eq "$1" ] && { sleep 0.5; return 0; }
        sleep 0.05
    done
    echo "FAIL: $(visible | wc -l) windows, not $1"
    exit 1
}
# x y width height of a window, as the screen has it.
geometry() {
    xdotool getwindowgeometry --shell "$1" |
        sed -n 's/^X=//p; s/^Y=//p; s/^WIDTH=//p; s/^HEIGHT=//p' | tr '\n' ' '
}

"$work/lumenarch" &
apid=$!
windows 1
main=$(visible)
# The deferred start-up maximises the window.
sleep 1.5
xdotool type --delay 20 -- LAYER
xdotool key Return
windows 2
dialog=$(visible | grep -vx "$main")
sleep 1.5

import -window root -depth 8 "ppm:$work/screen.ppm"
if [ -n "$png" ]; then
    pnmtopng "$work/screen.ppm" >"$png"
    echo "screenshot: $png"
fi

# shellcheck disable=SC2046 # the geometries are four numbers each
echo "windows: main $(geometry "$main")| layer dialog $(geometry "$dialog")"
python3 - "$work/screen.ppm" $(geometry "$main") $(geometry "$dialog") <<'PY'
import sys

path = sys.argv[1]
mx, my, mw, mh, dx, dy, dw, dh = map(int, sys.argv[2:10])
with open(path, "rb") as f:
    data = f.read()
# Binary PPM: P6, width, height, maximum value, then RGB bytes.
fields, pos = [], 0
while len(fields) < 4:
    while data[pos:pos + 1].isspace():
        pos += 1
    start = pos
    while not data[pos:pos + 1].isspace():
        pos += 1
    fields.append(data[start:pos])
pos += 1
width, height = int(fields[1]), int(fields[2])
pixels = data[pos:]

def colours(x0, y0, x1, y1):
    seen = set()
    for y in range(max(y0, 0), min(y1, height)):
        row = y * width * 3
        for x in range(max(x0, 0), min(x1, width)):
            i = row + x * 3
            seen.add(pixels[i:i + 3])
    return seen

failures = []
# The layer panel along the right edge, outside the dialog: T1 red, T2 yellow, T3 lime.
panel = colours(mx + mw - 110, my + 60, mx + mw, my + mh - 100)
for name, rgb in (("red", b"\xff\x00\x00"), ("yellow", b"\xff\xff\x00"), ("lime", b"\x00\xff\x00")):
    if rgb not in panel:
        failures.append("the layer panel shows no " + name + " layer")
# The toolbar below the menu: its icons have many colours.
toolbar = colours(mx, my + 25, min(mx + mw, dx) if dx > mx + 400 else mx + 400, my + 70)
if len(toolbar) < 8:
    failures.append("the toolbar shows %d colours" % len(toolbar))
# The dialog: its controls, text and colour buttons.
shown = colours(dx, dy, dx + dw, dy + dh)
if dw < 200 or dh < 150 or len(shown) < 8:
    failures.append("the layer dialog is %dx%d with %d colours" % (dw, dh, len(shown)))
if failures:
    print("FAIL: " + "; ".join(failures))
    sys.exit(1)
print("PASS: layer panel, toolbar (%d colours) and layer dialog %dx%d shown" % (len(toolbar), dw, dh))
PY
