#!/usr/bin/env bash
# dialogs.sh LUMENARCH [FOLDER]: the real program on a 1366x768 screen (Xvfb) with the default
# settings and font opens its tallest dialogs as a user would (the tool dialog, the contour and
# pocket dialogs of a rectangle chosen with a selection window, the sort): each
# must lie wholly on the screen with room for a title bar, so that its OK and Cancel are in
# view. Each is taken as a screenshot, saved as FOLDER/realwindow-dialog-NAME.png when asked.
set -euo pipefail
exe=$1
out=${2:-}
screen_w=1366
screen_h=768
# What a window manager's title bar takes above the window (platform/qt/FitToScreen.h).
title_bar=40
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

Xvfb -displayfd 3 -screen 0 ${screen_w}x${screen_h}x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xpid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=":$(cat "$work/display")"
unset QT_QPA_PLATFORM

pause() { sleep "${1:-0.3}"; }
type_line() { xdotool type --delay 20 -- "$1"; xdotool key Return; pause; }
visible() { xdotool search --onlyvisible --pid "$apid" 2>/dev/null || true; }
windows() {
    for _ in $(seq 200); do
        [ "$(visible | wc -l)" -eq "$1" ] && { pause 0.5; return 0; }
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

failures=0
# The dialog now open (the one window beside the main window): on the screen, then closed.
check_dialog() {
    local name=$1 dialog x y w h
    windows 2
    dialog=$(visible | grep -vx "$main")
    read -r x y w h <<<"$(geometry "$dialog")"
    if [ -n "$out" ]; then
        import -window root -depth 8 "ppm:$work/screen.ppm"
        pnmtopng "$work/screen.ppm" >"$out/realwindow-dialog-$name.png"
    fi
    if [ "$x" -lt 0 ] || [ "$y" -lt 0 ] || [ $((x + w)) -gt $screen_w ] ||
        [ $((h + title_bar)) -gt $screen_h ] || [ $((y + h)) -gt $screen_h ]; then
        echo "FAIL: the $name dialog is ${w}x${h} at $x,$y: not wholly on the ${screen_w}x${screen_h} screen with a title bar"
        failures=$((failures + 1))
    else
        echo "PASS: the $name dialog is ${w}x${h} at $x,$y"
    fi
    xdotool key Escape
    windows 1
}
# A selection window over the whole view, from its top left to its bottom right.
select_all() {
    local x y w h
    read -r x y w h <<<"$(geometry "$main")"
    xdotool mousemove $((x + 60)) $((y + 120)) mousedown 1
    pause
    xdotool mousemove $((x + w / 2)) $((y + h / 2))
    pause
    xdotool mousemove $((x + w - 200)) $((y + h - 120)) mouseup 1
    pause 1
    # A selection that a window made ends with Enter.
    [ "$(visible | wc -l)" -eq 2 ] || xdotool key Return
}

"$work/lumenarch" &
apid=$!
windows 1
main=$(visible)
# The deferred start-up maximises the window.
sleep 1.5

type_line TOOL
check_dialog tool

type_line RECTANGLE
type_line "20 20"
type_line "60 50"
type_line CONTOUR
select_all
check_dialog contour
xdotool key Escape
pause

type_line MEANDR
select_all
check_dialog pocket
xdotool key Escape
pause

type_line SORT
check_dialog sort

[ "$failures" -eq 0 ] || exit 1
