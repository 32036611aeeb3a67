#!/usr/bin/env bash
# keys.sh LUMENARCH: the real program in a real X window (Xvfb), driven by synthetic key presses
# and clicks (xdotool), as a user's keyboard and mouse would. Typed commands must reach the
# command line after a message box, after a dialog, after a menu was opened and closed with
# Escape, and after a click on a panel; the log the program writes at its end shows what ran.
set -euo pipefail
exe=$1
work=$(mktemp -d)
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"

# A program folder of its own; without ComSet.cfg the start-up shows its message box.
cp "$exe" "$work/lumenarch"

start_display

step() { echo "> $*"; }
pause() { sleep "${1:-0.3}"; }
# Typed into the main window once it has the keyboard.
type_line() { focus_on "$win"; xdotool type --delay 20 -- "$1"; xdotool key Return; pause; }
key() { xdotool key "$1"; pause; }
click() { xdotool mousemove --window "$win" "$1" "$2" click 1; pause; }
# windows waits a fifth of a second once the windows are up.
settle=0.2

"$work/lumenarch" &
apid=$!
step "the start-up's message box (no command table): Enter answers it"
windows 1
box=$(visible)
focus_on "$box"
key Return
for _ in $(seq "$wait_steps"); do
    win=$(visible)
    [ -n "$win" ] && [ "$win" != "$box" ] && [ "$(wc -l <<<"$win")" -eq 1 ] && break
    sleep 0.05
done
[ -n "$win" ] && [ "$win" != "$box" ] || { echo "FAIL: the main window did not come up"; exit 1; }
step "typed at the start"
type_line LINE
key Escape
step "after the history dialog closed with Escape"
type_line HISTORY
windows 2
focus_on "$(visible | grep -vx "$win")"
key Escape
windows 1
type_line LINE
key Escape
step "after the Soubor menu was opened with the mouse and closed with Escape"
click 20 10
windows 2
key Escape
windows 1
type_line LINE
key Escape
step "after a click on the layer panel"
geometry=$(xdotool getwindowgeometry --shell "$win")
width=$(sed -n 's/^WIDTH=//p' <<<"$geometry")
click $((width - 20)) 200
type_line LINE
key Escape
step "closed through its menu, by the keys of the open menu"
click 20 10
windows 2
# The file menu ends with Konec: Up from the menu's top wraps to it.
key Up
key Return

for _ in $(seq 100); do kill -0 "$apid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$apid" 2>/dev/null; then
    echo "FAIL: the program did not end"
    exit 1
fi
wait "$apid" || { echo "FAIL: the program ended with an error"; exit 1; }
apid=""

log=$(ls "$work"/Logs/*.log)
echo "---- log"
grep -E '^.*(Usr:|Err:)' "$log" | sed 's/^[^ ]* [^ ]* //' || true
lines=$(grep -c 'Usr:LINE$' "$log" || true)
history=$(grep -c 'Usr:HISTORY$' "$log" || true)
if [ "$lines" -ne 4 ] || [ "$history" -ne 1 ]; then
    echo "FAIL: LINE ran $lines times (want 4), HISTORY $history (want 1)"
    exit 1
fi
echo "PASS"
