# Shared by the real-window scripts, sourced once $work (a fresh folder) is set: the virtual
# display, the window manager, the windows of the program started as $apid, and the cleaning up
# at the end, which ends the program, the window manager ($wpid, when one was started) and the
# display and removes $work.
xpid=""
wpid=""
apid=""
# The waits below are for a condition; their bound (30 s) only ends a case that has gone wrong,
# so that a loaded machine's slow answers fail nothing.
wait_steps=600
cleanup() {
    [ -n "$wpid" ] && kill -CONT "$wpid" 2>/dev/null || true
    [ -n "$apid" ] && kill "$apid" 2>/dev/null || true
    [ -n "$wpid" ] && kill "$wpid" 2>/dev/null || true
    [ -n "$xpid" ] && kill "$xpid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# A failure of what the test stands on (the X server, the window manager), not of the program:
# said so, with that tool's own output ($2, a file), and the case ends.
setup_failed() {
    echo "FAIL (the test's set-up, not the program): $1"
    [ -s "${2:-}" ] && sed 's/^/    /' "$2"
    exit 1
}

# An X server of its own (Xvfb, 1600 x 1000 unless given as WIDTHxHEIGHT), made the display of
# what follows. It does not reset when its last client leaves (-noreset): a reset closes the
# connection of a client that is just opening one, so the window manager or the program, started
# while a probe (xprop, xdotool) came and went, would find no display.
start_display() {
    Xvfb -displayfd 3 -noreset -screen 0 "${1:-1600x1000}x24" -nolisten tcp \
        3>"$work/display" 2>"$work/xvfb.log" &
    xpid=$!
    for _ in $(seq "$wait_steps"); do
        [ -s "$work/display" ] && break
        kill -0 "$xpid" 2>/dev/null || setup_failed "the X server (Xvfb) has exited" "$work/xvfb.log"
        sleep 0.05
    done
    [ -s "$work/display" ] || setup_failed "the X server (Xvfb) did not start" "$work/xvfb.log"
    export DISPLAY=":$(cat "$work/display")"
    unset QT_QPA_PLATFORM
}

# Whether the window manager started by start_wm still runs (held with kill -STOP too).
wm_alive() { [ -n "$wpid" ] && kill -0 "$wpid" 2>/dev/null; }

# A window manager (openbox) on the display, once it has taken the screen: the program's first
# window is then placed and framed by it, as on a desktop.
start_wm() {
    openbox --sm-disable >"$work/openbox.log" 2>&1 &
    wpid=$!
    for _ in $(seq "$wait_steps"); do
        wm_alive || setup_failed "the window manager (openbox) has exited" "$work/openbox.log"
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && return 0
        sleep 0.05
    done
    setup_failed "the window manager (openbox) did not take the screen" "$work/openbox.log"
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

# Waits until the program shows N windows (the main window, a box, a dialog or an open menu),
# so that no key goes to a window that is not up yet or already gone; then $settle seconds more
# (0.5 unless set). A program that has ended, or a window manager that has gone, ends the case.
windows() {
    for _ in $(seq "$wait_steps"); do
        [ "$(visible | wc -l)" -eq "$1" ] && { sleep "${settle:-0.5}"; return 0; }
        kill -0 "$apid" 2>/dev/null || { echo "FAIL: the program has ended"; exit 1; }
        [ -z "$wpid" ] || wm_alive ||
            setup_failed "the window manager (openbox) has exited" "$work/openbox.log"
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
