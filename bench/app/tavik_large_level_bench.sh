#!/usr/bin/env bash
# Times the real program headless on a level of many large pictures: a copy of the data whose
# main menu also shows COUNT pictures of 2048 x 2048 (made here, one file under COUNT names).
# Prints, for the plain data and the large level, the peak resident memory (VmHWM) once the
# menu shows, how long the switch to the menu holds the game, and how long SIGTERM takes to end
# it when sent 3 s into that switch. It never fails on a figure. The game runs on its own Xvfb
# with openbox: the load screen goes on to the menu only in an active window.
# Usage: bench/app/tavik_large_level_bench.sh [program [data folder [runs [count]]]]
# (defaults: build/game/app/tavik, build/data, 3 runs, 40 pictures).
set -euo pipefail
cd "$(dirname "$0")/../.."
TAVIK=$(realpath "${1:-build/game/app/tavik}")
DATA=$(realpath "${2:-build/data}")
RUNS=${3:-3}
COUNT=${4:-40}
WORK=$(mktemp -d)
PID=
XVFB=
WM=
cleanup() {
    [ -n "$PID" ] && kill -KILL "$PID" 2>/dev/null
    for pid in "$WM" "$XVFB"; do [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null; done
    rm -rf "$WORK"
}
trap cleanup EXIT
for tool in Xvfb openbox; do
    command -v "$tool" >/dev/null || { echo "needs $tool (scripts/setup installs it)" >&2; exit 1; }
done
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$WORK/display" 2>"$WORK/xvfb.log" &
XVFB=$!
for _ in $(seq 100); do [ -s "$WORK/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$WORK/display")" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy VORN_DEBUG_OUTPUT=1
openbox --sm-disable >"$WORK/openbox.log" 2>&1 &
WM=$!
now_ms() { date +%s%3N; }

LARGE="$WORK/large"
mkdir -p "$LARGE"
cp -R "$DATA/." "$LARGE/"
mkdir -p "$LARGE/images/large"
python3 - "$LARGE/images/large/p0.png" <<'PY'
import struct, sys, zlib
side = 2048
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
rows = b"".join(b"\0" + bytes([(y * 7) % 256, 90, 160]) * side for y in range(side))
with open(sys.argv[1], "wb") as out:
    out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", side, side, 8, 2, 0, 0, 0))
              + chunk(b"IDAT", zlib.compress(rows, 6)) + chunk(b"IEND", b""))
PY
objects=
for i in $(seq 1 $((COUNT - 1))); do ln "$LARGE/images/large/p0.png" "$LARGE/images/large/p$i.png"; done
for i in $(seq 0 $((COUNT - 1))); do
    objects="$objects  <Object image=\"images/large/p$i\" pos=\"$((i % 8)) $((i / 8))\" render_queue=\"1\"/>\n"
done
sed -i "s|</background>|$objects</background>|" "$LARGE/data/levels/mainmenu_background.xml"

# switch_started <log>: the game tells the switch to the menu (VORN_DEBUG_OUTPUT); the load
# screen and the logos come before it.
MENU_SWITCH='^Level switch  = data/levels/mainmenu.xml'
switch_started() { grep -q "$MENU_SWITCH" "$1" 2>/dev/null; }
wait_for_switch() {
    local started
    started=$(now_ms)
    until switch_started "$1"; do
        kill -0 "$PID" 2>/dev/null || { echo "the game ended before its menu: $(tail -3 "$1")" >&2; exit 1; }
        [ $(($(now_ms) - started)) -lt 300000 ] || { echo "no menu within 5 minutes: $(tail -3 "$1")" >&2; exit 1; }
        sleep 0.01
    done
}
# menu_built_ms <log>: how long the game took to build the menu, as it tells it; empty before.
menu_built_ms() {
    awk -v menu="$MENU_SWITCH" '$0 ~ menu { m = 1 } m && /^Level built/ { print $4; exit }' "$1"
}
hwm_kib() { awk '/^VmHWM:/ { print $2 }' "/proc/$1/status"; }
start_game() {
    mkdir -p "$1/run" && chmod 700 "$1/run"
    XDG_CONFIG_HOME="$1/config" XDG_DATA_HOME="$1/data" XDG_RUNTIME_DIR="$1/run" \
        "$TAVIK" "-changedir=$2" 2>"$1/log" &
    PID=$!
}

printf '%-7s %-5s %12s %14s %14s\n' data run "VmHWM MiB" "switch ms" "SIGTERM ms"
for run in $(seq "$RUNS"); do
    # The plain menu, 3 s after it is built.
    start_game "$WORK/plain$run" "$DATA"
    wait_for_switch "$WORK/plain$run/log"
    until [ -n "$(menu_built_ms "$WORK/plain$run/log")" ]; do sleep 0.05; done
    sleep 3
    hwm=$(($(hwm_kib "$PID") / 1024))
    kill -TERM "$PID"
    wait "$PID" || true
    PID=
    printf '%-7s %-5s %12s %14s %14s\n' plain "$run" "$hwm" - -

    # The large level: built (told, or 120 s at most), then 3 s more.
    start_game "$WORK/large$run" "$LARGE"
    wait_for_switch "$WORK/large$run/log"
    started=$(now_ms)
    built=
    until [ -n "$built" ] || [ $(($(now_ms) - started)) -gt 120000 ]; do
        sleep 0.05
        built=$(menu_built_ms "$WORK/large$run/log")
    done
    sleep 3
    hwm=$(($(hwm_kib "$PID") / 1024))
    kill -TERM "$PID"
    wait "$PID" || true
    PID=

    # SIGTERM 3 s into the switch.
    start_game "$WORK/end$run" "$LARGE"
    wait_for_switch "$WORK/end$run/log"
    sleep 3
    sent=$(now_ms)
    kill -TERM "$PID"
    wait "$PID" || true
    ended=$(($(now_ms) - sent))
    PID=
    printf '%-7s %-5s %12s %14s %14s\n' large "$run" "$hwm" "${built:-?}" "$ended"
done
echo "goals: the large level's VmHWM within 512 + 90 MiB of the plain menu's;" \
    "SIGTERM ends the run within 1000 ms"
