#!/usr/bin/env bash
# Runs a test program on an X server of its own (Xvfb) with SDL's X driver, for the cases that
# need one (the dummy driver the other tests run on has no window to lose or destroy). The
# server does not reset when its last client leaves: the cases open and close connections one
# after another, and a connection made during a reset is refused.
# Arguments: the program and its arguments.
set -u
WORK=$(mktemp -d)
XVFB=
trap '[ -n "$XVFB" ] && kill "$XVFB" 2>/dev/null; rm -rf "$WORK"' EXIT
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$WORK/display" 2>"$WORK/xvfb.out" &
XVFB=$!
# Waits for the server, however busy the machine, up to ten minutes.
for _ in $(seq 6000); do
    [ -s "$WORK/display" ] && break
    kill -0 "$XVFB" 2>/dev/null || break
    sleep 0.1
done
[ -s "$WORK/display" ] || { echo "FAIL: Xvfb did not start" >&2; cat "$WORK/xvfb.out" >&2; exit 1; }
export DISPLAY=":$(cat "$WORK/display")" SDL_VIDEODRIVER=x11
# As in the game's own X scripts: the desktop bus library SDL starts on a real X server leaves
# allocations LeakSanitizer reports; the headless runs of the same tests check for leaks. No
# session bus, so that it starts no launcher.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
export DBUS_SESSION_BUS_ADDRESS="unix:path=$WORK/no-bus"
"$@"
