#!/usr/bin/env bash
# Times the real program headless on a level of many large pictures: a copy of the data whose
# main menu also shows COUNT pictures of 2048 x 2048 (made here, one file under COUNT names).
# Prints, for the plain data and the large level, the peak resident memory (VmHWM) once the
# menu shows, how long the switch to the menu holds the game, and how long SIGTERM takes to end
# it when sent 3 s into that switch. It never fails on a figure.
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
cleanup() {
    [ -n "$PID" ] && kill -KILL "$PID" 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-dummy} SDL_AUDIODRIVER=dummy VORN_DEBUG_OUTPUT=1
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

# switch_started <log> <pid>: the switch to the menu is told (by builds that tell it), or the game
# reads the large pictures.
switch_started() {
    grep -q "Level switch  = data/levels/mainmenu.xml" "$1" 2>/dev/null && return 0
    ls -l "/proc/$2/fd" 2>/dev/null | grep -q "images/large/"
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
    # The plain menu: up 20 s after the start (the logos take about 17 s).
    start_game "$WORK/plain$run" "$DATA"
    sleep 20
    hwm=$(($(hwm_kib "$PID") / 1024))
    kill -TERM "$PID"
    wait "$PID" || true
    PID=
    printf '%-7s %-5s %12s %14s %14s\n' plain "$run" "$hwm" - -

    # The large level: built (told, or 30 s at most), then 3 s more.
    start_game "$WORK/large$run" "$LARGE"
    until switch_started "$WORK/large$run/log" "$PID"; do sleep 0.01; done
    started=$(now_ms)
    until grep -q "Level built" "$WORK/large$run/log" || [ $(($(now_ms) - started)) -gt 30000 ]; do
        sleep 0.05
    done
    built=$(sed -n 's/^Level built   = \([0-9]*\) ms.*/\1/p' "$WORK/large$run/log" | tail -1)
    sleep 3
    hwm=$(($(hwm_kib "$PID") / 1024))
    kill -TERM "$PID"
    wait "$PID" || true
    PID=

    # SIGTERM 3 s into the switch.
    start_game "$WORK/end$run" "$LARGE"
    until switch_started "$WORK/end$run/log" "$PID"; do sleep 0.01; done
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
