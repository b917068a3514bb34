#!/usr/bin/env bash
# Times the real program headless: the preload of the pictures, the pace of the fixed updates
# once it runs, and how long SIGTERM takes to end it, also at points of its start and at the
# menu with and without the refused-card list "vhwb.dat". Under an X server (DISPLAY set and
# SDL_VIDEODRIVER=x11 given) the same figures are taken there. Prints each figure beside its goal; it
# never fails on a figure (the tests check only that these things happen).
# Usage: bench/app/tavik_run_bench.sh [program [data folder [runs]]]
# (defaults: the build tree's build/game/app/tavik and build/data, 3 runs).
set -euo pipefail
cd "$(dirname "$0")/../.."
TAVIK=$(realpath "${1:-build/game/app/tavik}")
DATA=$(realpath "${2:-build/data}")
RUNS=${3:-3}
WORK=$(mktemp -d)
PID=
cleanup() {
    [ -n "$PID" ] && kill -KILL "$PID" 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-dummy} SDL_AUDIODRIVER=dummy VORN_DEBUG_OUTPUT=1

now_ms() { date +%s%3N; }
field() { sed -n "s/^$1 *= *//p" "$2" | tr -d '\r'; }

printf '%-5s %12s %14s %14s\n' run "preload ms" "updates/s" "SIGTERM ms"
for run in $(seq "$RUNS"); do
    home="$WORK/$run"
    mkdir -p "$home/run" && chmod 700 "$home/run"
    XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_RUNTIME_DIR="$home/run" \
        "$TAVIK" "-changedir=$DATA" 2>"$home/log" &
    PID=$!
    until grep -q "Resource Loading Time" "$home/log"; do sleep 0.01; done
    sleep 3
    sent=$(now_ms)
    kill -TERM "$PID"
    wait "$PID" || true
    ended=$(now_ms)
    PID=
    preload=$(sed -n 's/^Resource Loading Time: *//p' "$home/log" | tr -d '\r')
    rate=$(awk -v u="$(field "Update Count" "$home/log")" -v s="$(field Seconds "$home/log")" \
        'BEGIN { printf "%.1f", u / s }')
    printf '%-5s %12s %14s %14s\n' "$run" "$preload" "$rate" "$((ended - sent))"
done
echo "goals: SIGTERM ends the run within 1000 ms; updates follow real time at 100/s" \
    "(over the whole run, the preload included)"

# SIGTERM at points of the start (seconds after it) and at the menu (3 s after the preload),
# with the data's refused-card list and without it.
BARE="$WORK/bare"
mkdir -p "$BARE"
cp -R "$DATA/." "$BARE/"
rm -f "$BARE/vhwb.dat"
printf '\n%-8s %-14s %s\n' point "card list" "SIGTERM ms (each run)"
for point in 0.1 0.3 0.6 1 menu; do
    for data in "$DATA" "$BARE"; do
        figures=
        for run in $(seq "$RUNS"); do
            home="$WORK/point$run"
            rm -rf "$home" && mkdir -p "$home/run" && chmod 700 "$home/run"
            XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_RUNTIME_DIR="$home/run" \
                "$TAVIK" "-changedir=$data" 2>"$home/log" &
            PID=$!
            if [ "$point" = menu ]; then
                until grep -q "Resource Loading Time" "$home/log"; do sleep 0.01; done
                sleep 3
            else
                sleep "$point"
            fi
            sent=$(now_ms)
            kill -TERM "$PID"
            wait "$PID" || true
            figures="$figures $(($(now_ms) - sent))"
            PID=
        done
        printf '%-8s %-14s%s\n' "$point" "$([ "$data" = "$DATA" ] && echo with || echo without)" "$figures"
    done
done
