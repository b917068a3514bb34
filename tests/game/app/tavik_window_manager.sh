#!/usr/bin/env bash
# The program started on an X server (Xvfb) while a window manager (openbox) starts, as a
# session's autostart or a kiosk starts it: sixteen starts, 0 to 0.15 s after the manager's,
# each show the game's window and end by SIGTERM; SIGTERM also ends starts at a few points
# before the window shows and at the main menu, with the data's refused-card list and without.
# Skipped (status 77) only without Xvfb or openbox; scripts/setup installs them.
# Arguments: the program and the generated data folder it runs in.
set -u
. "$(dirname "$0")/headless_game.sh"
for tool in Xvfb openbox xwininfo; do
    command -v "$tool" >/dev/null || { echo "skipped: no $tool"; exit 77; }
done

XVFB=
WM=
# -noreset: the server stays as it is between starts; when its last client left, a reset
# could refuse the next start its connection.
trap '[ -n "$WM" ] && kill "$WM" 2>/dev/null; [ -n "$XVFB" ] && kill "$XVFB" 2>/dev/null; cleanup' EXIT
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$WORK/display" 2>"$WORK/xvfb.log" &
XVFB=$!
wait_for test -s "$WORK/display" || fail "Xvfb did not start"
export DISPLAY=":$(cat "$WORK/display")" SDL_VIDEODRIVER=x11
# See tavik_message_box.sh: the desktop bus library's allocations, and no session bus.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
export DBUS_SESSION_BUS_ADDRESS="unix:path=$WORK/no-bus"

# The game's own data, and a copy without the refused-card list.
mkdir -p "$WORK/bare"
cp -R "$DATA/." "$WORK/bare/"
rm -f "$WORK/bare/vhwb.dat"

# The game's window, found by its class (the program's name), is viewable: mapped, and so
# is the frame the window manager put it in.
CLASS=$(basename "$TAVIK")
shown() {
    local id
    id=$(xwininfo -root -tree 2>/dev/null | sed -n "s/^ *\(0x[0-9a-f]*\) .*(\"$CLASS\" .*/\1/p" | head -1)
    [ -n "$id" ] && xwininfo -id "$id" 2>/dev/null | grep -q "Map State: IsViewable"
}

# start_wm: starts openbox anew (the one before ended).
start_wm() {
    [ -n "$WM" ] && { kill "$WM" 2>/dev/null; wait "$WM" 2>/dev/null; }
    openbox --sm-disable >>"$WORK/openbox.log" 2>&1 &
    WM=$!
}

shown_or_ended() { shown || ended "$PID"; }

# Sixteen starts spread over 0 to 0.15 s after the window manager's; the window shows within
# a minute (however busy the machine), and the wait ends there rather than never.
for run in $(seq 0 15); do
    start_wm
    sleep "$(awk -v run="$run" 'BEGIN { print run * 0.01 }')"
    start_game "wm$run" "$DATA"
    LIMIT=60 wait_for shown_or_ended && kill -0 "$PID" 2>/dev/null || fail "start $run, $((run * 10)) ms after the window manager: the window did not show$(kill -0 "$XVFB" 2>/dev/null || echo " (Xvfb had ended)")"
    end_promptly "start $run, window shown"
done

# SIGTERM right after a start beside a starting window manager, while the window may wait to
# be mapped, and at the main menu, drawn through the 3-D device where Mesa draws it without
# the refused-card list.
for point in 0 0.1 menu; do
    for data in "$DATA" "$WORK/bare"; do
        start_wm
        sigterm_at "$point" "$data"
    done
done
echo ok
