#!/usr/bin/env bash
# dialogs.sh LUMENARCH [FOLDER] [WIDTHxHEIGHT]: the real program on a 1366x768 screen (or the one
# given) under a window manager (openbox in Xvfb), with the default settings and font, opens its
# tallest dialogs as a user would: the tool dialog, the contour and pocket dialogs of a rectangle
# chosen with a selection window, the sort, and the information window. Each must lie wholly on
# the screen below its title bar, so that its OK and Cancel are in view; each is taken as a
# screenshot, saved as FOLDER/realwindow-dialog-NAME.png when asked.
set -euo pipefail
exe=$1
out=${2:-}
size=${3:-1366x768}
screen_w=${size%x*}
screen_h=${size#*x}
work=$(mktemp -d)
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"

install_program "$exe"

start_display "$size"
start_wm

type_line() {
    xdotool type --delay 20 -- "$1"
    xdotool key Return
    sleep 0.3
}

failures=0
# The dialog now open (the one window beside the main window): on the screen with its title bar
# (the window manager's frame extents say how tall), then closed with Escape.
check_dialog() {
    local name=$1 dialog x y w h top
    windows 2
    dialog=$(visible | grep -vx "$main")
    read -r x y w h <<<"$(geometry "$dialog")"
    read -r left right top bottom <<<"$(xprop -id "$dialog" _NET_FRAME_EXTENTS | sed -n 's/.* = //p' | tr -d ',')"
    if [ -n "$out" ]; then
        import -window root -depth 8 "ppm:$work/screen.ppm"
        pnmtopng "$work/screen.ppm" >"$out/realwindow-dialog-$name.png"
    fi
    # The window with the whole of its frame: the title bar above, the thin sides and bottom.
    if [ $((x - ${left:-0})) -lt 0 ] || [ $((y - ${top:-0})) -lt 0 ] ||
        [ $((x + w + ${right:-0})) -gt "$screen_w" ] ||
        [ $((y + h + ${bottom:-0})) -gt "$screen_h" ]; then
        echo "FAIL: the $name dialog is ${w}x${h} at $x,$y with a frame of ${top:-?} px above" \
            "and ${bottom:-?} px below: not wholly on the ${size} screen"
        failures=$((failures + 1))
    else
        echo "PASS: the $name dialog is ${w}x${h} at $x,$y with a frame of ${top:-?} px above" \
            "and ${bottom:-?} px below"
    fi
    xdotool key Escape
    windows 1
}
# A selection window over the view, from its top left to its bottom right; a selection that a
# window made ends with Enter.
select_all() {
    local x y w h
    read -r x y w h <<<"$(geometry "$main")"
    xdotool mousemove $((x + 60)) $((y + 120)) mousedown 1
    sleep 0.3
    xdotool mousemove $((x + w / 2)) $((y + h / 2))
    sleep 0.3
    xdotool mousemove $((x + w - 200)) $((y + h - 120)) mouseup 1
    sleep 1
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
sleep 0.3

type_line MEANDR
select_all
check_dialog pocket
xdotool key Escape
sleep 0.3

type_line SORT
check_dialog sort

# The information window leaves the main window usable: it is checked as the dialogs are.
type_line INFO
select_all
check_dialog info

[ "$failures" -eq 0 ] || exit 1
