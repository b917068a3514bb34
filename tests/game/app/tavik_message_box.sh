#!/usr/bin/env bash
# The program on an X server while a message box is up (SDL shows it from a child process):
# SIGTERM closes the box and ends the game, a game killed leaves nothing behind, and the next
# start runs. Skipped (status 77) only without Xvfb; scripts/setup installs it and the fonts the
# box needs.
# Arguments: the program and the generated data folder it runs in.
set -u
. "$(dirname "$0")/headless_game.sh"
. "$(dirname "$0")/x_display.sh"
need_tools Xvfb

start_x 1280x1024

# A picture the load screen shows is missing: its box comes up during the preload.
mkdir -p "$WORK/game"
cp -R "$DATA/." "$WORK/game/"
PICTURE=images/interface/load_screen/load.png
mv "$WORK/game/$PICTURE" "$WORK/load.png"

# box_of <pid>: the processes the program's main thread forked that run the program itself (the
# box's); a helper a library starts, such as the desktop bus's launcher, runs another.
box_of() {
    local program child
    program=$(readlink "/proc/$1/exe")
    for child in $(cat "/proc/$1/task/$1/children" 2>/dev/null); do
        [ "$(readlink "/proc/$child/exe")" = "$program" ] && echo "$child"
    done
}
# gone <pid>: the process has ended (a zombie that no reaper has taken yet counts).
gone() { [ ! -e "/proc/$1" ] || grep -q '^[0-9]* ([^)]*) Z' "/proc/$1/stat" 2>/dev/null; }
# box_or_end <pid>: the game has forked its box, or has ended.
box_or_end() { [ -n "$(box_of "$1")" ] || gone "$1"; }

# start_with_box <name>: starts the game, waits for the box of the missing picture and sets
# BOX to its processes; the game's output goes to <name>.log. The box's process decides: the
# game writes the box's text to its log before the box is up as well as when it cannot show it.
start_with_box() {
    "$TAVIK" "-changedir=$WORK/game" 2>"$WORK/$1.log" &
    PID=$!
    wait_for box_or_end "$PID"
    BOX=$(box_of "$PID")
    [ -n "$BOX" ] || fail "$1: no box came up for the missing picture"
}

# SIGTERM while the box is up (the preload goes on meanwhile): the box closes and the game ends
# with status 0.
start_with_box ended
end_by_sigterm "SIGTERM with a box up"
for process in $BOX; do
    wait_for gone "$process" || fail "the box outlived the game ended by SIGTERM"
done

start_with_box first

# SIGKILL, as the out-of-memory killer or the end of a desktop session gives.
kill -KILL "$PID"
wait "$PID" 2>/dev/null
PID=
for process in $BOX; do
    wait_for gone "$process" || fail "the box outlived the game killed by SIGKILL"
done

# The next start runs: it preloads its pictures and goes on to the main menu until ended.
mv "$WORK/load.png" "$WORK/game/$PICTURE"
"$TAVIK" "-changedir=$WORK/game" 2>"$WORK/second.log" &
PID=$!
preloaded_or_ended() { logged "Resource Loading Time" "$WORK/second.log" || ended "$PID"; }
wait_for preloaded_or_ended
kill -0 "$PID" 2>/dev/null || fail "the start after the killed game ended at once"
kill -TERM "$PID"
wait "$PID"
status=$?
PID=
[ $status -eq 0 ] || fail "the start after the killed game ended with $status"
updates=$(sed -n 's/^Update Count *= *//p' "$WORK/second.log" | tr -d '\r')
[ "${updates:-0}" -gt 0 ] || fail "the start after the killed game ran no update"
echo "ok"
