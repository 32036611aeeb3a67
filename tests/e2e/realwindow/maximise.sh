#!/usr/bin/env bash
# maximise.sh LUMENARCH: the real program started under a window manager (openbox in Xvfb), as on
# a desktop. The start-up maximises the window and then zooms to the stock limits; the window
# manager carries the maximise out in its own time, here held back a quarter of a second. The
# zoom must fit the maximised view: the limits (the black area) fill its height or its width,
# not the part of it that the window had before.
set -euo pipefail
exe=$1
work=$(mktemp -d)
xpid=""
wpid=""
apid=""
cleanup() {
    [ -n "$wpid" ] && kill -CONT "$wpid" 2>/dev/null || true
    [ -n "$apid" ] && kill "$apid" 2>/dev/null || true
    [ -n "$wpid" ] && kill "$wpid" 2>/dev/null || true
    [ -n "$xpid" ] && kill "$xpid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# The program folder as installed, with the new-job wizard at start-up: it holds the start-up
# before its maximise until it is closed.
here=$(dirname "$exe")
cp "$exe" "$work/lumenarch"
cp "$here/ComSet.cfg" "$work/"
sed 's/ShowNewFileDg=FALSE/ShowNewFileDg=TRUE/' "$here/Default.cfg" >"$work/Default.cfg"
cp -r "$here/Img" "$here/img" "$work/"

Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xpid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=":$(cat "$work/display")"
unset QT_QPA_PLATFORM
openbox --sm-disable >/dev/null 2>&1 &
wpid=$!
for _ in $(seq 100); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break; sleep 0.05; done

visible() { xdotool search --onlyvisible --pid "$apid" 2>/dev/null || true; }
windows() {
    for _ in $(seq 200); do
        [ "$(visible | wc -l)" -eq "$1" ] && { sleep 0.5; return 0; }
        sleep 0.05
    done
    echo "FAIL: $(visible | wc -l) windows, not $1"
    exit 1
}

"$work/lumenarch" &
apid=$!
# The wizard comes up first; the main window is shown when it has closed.
windows 1
# The window manager is held while the wizard closes, so that it answers the maximise late.
kill -STOP "$wpid"
xdotool key Escape
sleep 0.25
kill -CONT "$wpid"
windows 1
main=$(visible)
sleep 1.5

import -window root -depth 8 "ppm:$work/screen.ppm"
geometry=$(xdotool getwindowgeometry --shell "$main" |
    sed -n 's/^X=//p; s/^Y=//p; s/^WIDTH=//p; s/^HEIGHT=//p' | tr '\n' ' ')
echo "main window: $geometry"
# shellcheck disable=SC2086 # four numbers
python3 - "$work/screen.ppm" $geometry <<'PY'
import sys

path = sys.argv[1]
mx, my, mw, mh = map(int, sys.argv[2:6])
with open(path, "rb") as f:
    data = f.read()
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

# The settings' colours: the limits' background black with the red grid dots, the view outside
# the limits (72, 80, 80). Only long runs count, so that black text elsewhere does not.
inside = {b"\x00\x00\x00", b"\xff\x00\x00"}
outside = b"\x48\x50\x50"
LONG = 200

def longest(row, accept):
    best = run = 0
    for x in range(max(mx, 0), min(mx + mw, width)):
        run = run + 1 if pixels[row + x * 3:row + x * 3 + 3] in accept else 0
        best = max(best, run)
    return best

view_w = view_h = limits_w = limits_h = 0
for y in range(max(my, 0), min(my + mh, height)):
    row = y * width * 3
    v = longest(row, inside | {outside})
    l = longest(row, inside)
    if v >= LONG:
        view_h += 1
        view_w = max(view_w, v)
    if l >= LONG:
        limits_h += 1
        limits_w = max(limits_w, l)
if limits_h == 0:
    print("FAIL: no view with the stock limits found")
    sys.exit(1)
share_x, share_y = limits_w / view_w, limits_h / view_h
print("view %dx%d, limits %dx%d: %.2f of its width, %.2f of its height"
      % (view_w, view_h, limits_w, limits_h, share_x, share_y))
# The zoom leaves a margin of 1 % of the limits on either side.
if max(share_x, share_y) < 0.95:
    print("FAIL: the start-up zoom did not fit the maximised view")
    sys.exit(1)
print("PASS: the stock limits fill the maximised view")
PY
