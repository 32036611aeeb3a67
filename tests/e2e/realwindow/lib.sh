# Shared by the real-window scripts, sourced once $work (a fresh folder) is set: the virtual
# display, the windows of the program started as $apid, and the cleaning up at the end, which
# ends the program, the window manager ($wpid, when one was started) and the display and removes
# $work.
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

# An X server of its own (Xvfb, 1600 x 1000 unless given as WIDTHxHEIGHT), made the display of
# what follows.
start_display() {
    Xvfb -displayfd 3 -screen 0 "${1:-1600x1000}x24" -nolisten tcp 3>"$work/display" 2>/dev/null &
    xpid=$!
    for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
    export DISPLAY=":$(cat "$work/display")"
    unset QT_QPA_PLATFORM
}

# The program folder as installed, in $work: the program, the command table, the settings and
# the pictures from beside the built program EXE.
install_program() {
    local here
    here=$(dirname "$1")
    cp "$1" "$work/lumenarch"
    cp "$here/ComSet.cfg" "$here/Default.cfg" "$work/"
    cp -r "$here/Img" "$here/img" "$work/"
}

# The program's windows that the screen shows.
visible() { xdotool search --onlyvisible --pid "$apid" 2>/dev/null || true; }

# The waits below are for a condition; their bound (30 s) only ends a case that has gone wrong,
# so that a loaded machine's slow answers fail nothing.
wait_steps=600

# Waits until the program shows N windows (the main window, a box, a dialog or an open menu),
# so that no key goes to a window that is not up yet or already gone; then $settle seconds more
# (0.5 unless set).
windows() {
    for _ in $(seq "$wait_steps"); do
        [ "$(visible | wc -l)" -eq "$1" ] && { sleep "${settle:-0.5}"; return 0; }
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

# Waits until the keyboard's focus is on window $1: the display gives it to a window some time
# after the window came up or another one went, and keys typed before would go elsewhere.
focus_on() {
    for _ in $(seq "$wait_steps"); do
        [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ] && return 0
        sleep 0.05
    done
    echo "FAIL: the keyboard's focus is on $(xdotool getwindowfocus 2>/dev/null), not on $1"
    exit 1
}
