#!/usr/bin/env bash
# maximise.sh LUMENARCH: the real program started under a window manager (openbox in Xvfb), as on
# a desktop. The start-up maximises the window and then zooms to the stock limits; the window
# manager carries the maximise out in its own time, here held back a quarter of a second. The
# zoom must fit the maximised view: the limits (the black area) fill its height or its width,
# not the part of it that the window had before.
set -euo pipefail
exe=$1
work=$(mktemp -d)
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"

# The program folder as installed, with the new-job wizard at start-up: it holds the start-up
# before its maximise until it is closed.
here=$(dirname "$exe")
cp "$exe" "$work/lumenarch"
cp "$here/ComSet.cfg" "$work/"
sed 's/ShowNewFileDg=FALSE/ShowNewFileDg=TRUE/' "$here/Default.cfg" >"$work/Default.cfg"
cp -r "$here/Img" "$here/img" "$work/"

start_display
start_wm

"$work/lumenarch" &
apid=$!
# The wizard comes up first; the main window is shown when it has closed.
windows 1
# The window manager is held while the wizard closes, so that it answers the maximise late.
wm_alive || setup_failed "the window manager (openbox) has exited" "$work/openbox.log"
kill -STOP "$wpid"
xdotool key Escape
sleep 0.25
kill -CONT "$wpid"
windows 1
main=$(visible)

# The window manager carries the maximise out in its own time.
maximised() {
    local state
    state=$(xprop -id "$main" _NET_WM_STATE 2>/dev/null)
    grep -q MAXIMIZED_VERT <<<"$state" && grep -q MAXIMIZED_HORZ <<<"$state"
}
for _ in $(seq "$wait_steps"); do maximised && break; sleep 0.05; done
maximised || {
    echo "FAIL: the main window was not maximised: $(xprop -id "$main" _NET_WM_STATE)"
    exit 1
}
echo "main window: $(geometry "$main")"

# The view as the screen shows it, once two takes a second apart measure it alike: the program's
# zoom and repaint after the late maximise take their time on a loaded machine, and a take in
# between would judge a half-painted window.
judged=""
for _ in $(seq 30); do
    sleep 1
    import -window root -depth 8 "ppm:$work/screen.ppm"
    # shellcheck disable=SC2046 # four numbers
    result=$(python3 - "$(dirname "$0")" "$work/screen.ppm" $(geometry "$main") <<'PY'
import sys

sys.path.insert(0, sys.argv[1])
import ppm

mx, my, mw, mh = map(int, sys.argv[3:7])
width, height, pixels = ppm.read(sys.argv[2])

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
    ) && status=0 || status=$?
    measure=$(head -n 1 <<<"$result")
    [ "$measure" = "${last:-}" ] && { judged=yes; break; }
    last=$measure
done
echo "$result"
[ -n "$judged" ] || echo "FAIL: the view kept changing for 30 s"
[ -n "$judged" ] && exit "$status"
exit 1
