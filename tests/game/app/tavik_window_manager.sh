#!/usr/bin/env bash
# The program started on an X server (Xvfb) while a window manager (openbox) starts, as a
# session's autostart or a kiosk starts it: sixteen starts, 0 to 0.15 s after the manager's,
# each show the game's window and end by SIGTERM; SIGTERM also ends starts at a few points
# before the window shows and at the main menu, with the data's refused-card list and without.
# Skipped (status 77) only without Xvfb or openbox; scripts/setup installs them.
# Arguments: the program and the generated data folder it runs in.
set -u
. "$(dirname "$0")/headless_game.sh"
. "$(dirname "$0")/x_display.sh"
need_tools Xvfb openbox xwininfo

start_x 1280x1024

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
