#!/usr/bin/env bash
# screenshot.sh LUMENARCH [PNG]: the real program in a virtual display (Xvfb) with the layer
# dialog opened by typing LAYER. The screen is taken (ImageMagick's import), saved as PNG when
# asked (netpbm) and checked: the layer panel shows the default tool-layer colours from the first
# showing on, the toolbar its icons and the dialog its controls.
set -euo pipefail
exe=$1
png=${2:-}
work=$(mktemp -d)
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"

install_program "$exe"

start_display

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
python3 - "$(dirname "$0")" "$work/screen.ppm" $(geometry "$main") $(geometry "$dialog") <<'PY'
import sys

sys.path.insert(0, sys.argv[1])
import ppm

mx, my, mw, mh, dx, dy, dw, dh = map(int, sys.argv[3:11])
width, height, pixels = ppm.read(sys.argv[2])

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
