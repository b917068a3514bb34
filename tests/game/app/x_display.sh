# Sourced after headless_game.sh by the scripts that run the program on an X server (Xvfb), some
# with a window manager (openbox). The end of the script ends the server, the manager and the
# processes the script adds to HELPERS, then cleans up as headless_game.sh does.
XVFB=
WM=
HELPERS=()
end_x() {
    local process
    for process in "${HELPERS[@]}" $WM $XVFB; do
        kill "$process" 2>/dev/null
    done
    cleanup
}
trap end_x EXIT

# need_tools <tool...>: the script is skipped (status 77) when one of the tools is missing;
# scripts/setup installs them.
need_tools() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null || { echo "skipped: no $tool"; exit 77; }
    done
}

# start_x <width>x<height>: starts Xvfb with a screen of that size and sends the game there.
# -noreset: the server stays as it is between starts; when its last client left, a reset could
# refuse the next start its connection.
start_x() {
    Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp -noreset 3>"$WORK/display" 2>"$WORK/xvfb.log" &
    XVFB=$!
    wait_for test -s "$WORK/display" || fail "Xvfb did not start"
    export DISPLAY=":$(cat "$WORK/display")" SDL_VIDEODRIVER=x11
    # On a real X server SDL starts the desktop bus library, whose allocations (from a library
    # SDL has unloaded by the end) LeakSanitizer reports as leaks. These scripts check
    # processes and windows; the headless tests check the program's memory.
    export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
    # No session bus: the library does not start its launcher as a child of the game.
    export DBUS_SESSION_BUS_ADDRESS="unix:path=$WORK/no-bus"
}

# start_wm: starts openbox anew (the one before ended), its output to openbox.log.
start_wm() {
    [ -n "$WM" ] && { kill "$WM" 2>/dev/null; wait "$WM" 2>/dev/null; }
    openbox --sm-disable >>"$WORK/openbox.log" 2>&1 &
    WM=$!
}
