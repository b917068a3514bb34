#!/usr/bin/env bash
# The processor share of the game on a desktop without a graphics card: Xvfb at
# 1280x1024x24, first without a window manager and then with openbox, the game on one core.
# For the idle main menu (a player in the save), the name dialog (no player: its caret
# blinks) and the busiest location, 20 s each from when the screen is shown, the game's own
# presents beside every frame uploaded whole and presented (the "_whole_frames" rows, as
# before frames were compared). Then the cost of one present of each kind on that display.
# Never fails on a figure.
# Usage: bench/app/xvfb_present_bench.sh [display without a window manager [display with
# openbox [core [build folder [repetitions]]]]]  (defaults: 64, 65, 3, build, 1)
set -euo pipefail
cd "$(dirname "$0")/../.."
BARE=${1:-64}
MANAGED=${2:-65}
CORE=${3:-3}
BUILD=$(realpath "${4:-build}")
RUNS=${5:-1}
WORK=$(mktemp -d)
PIDS=()
cleanup() {
    for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$WORK"
}
trap cleanup EXIT

start_x() { # display number
    Xvfb ":$1" -screen 0 1280x1024x24 -nolisten tcp >"$WORK/xvfb$1.log" 2>&1 &
    PIDS+=($!)
    for _ in $(seq 100); do
        DISPLAY=":$1" xdpyinfo >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    echo "Xvfb :$1 did not start" >&2
    exit 1
}

run() { # display number, title
    echo "== $2 (DISPLAY=:$1, core $CORE)"
    mkdir -p "$WORK/run$1" && chmod 700 "$WORK/run$1"
    (cd "$BUILD" && DISPLAY=":$1" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy \
        XDG_RUNTIME_DIR="$WORK/run$1" taskset -c "$CORE" bench/game/whole_game_bench \
        --benchmark_filter='IdleCpu' --benchmark_repetitions="$RUNS" \
        --benchmark_counters_tabular=true 2>&1 |
        grep -v '^\*\*\*')
    DISPLAY=":$1" SDL_VIDEODRIVER=x11 taskset -c "$CORE" "$BUILD/bench/graphics/present_bench" \
        --benchmark_counters_tabular=true 2>&1 | grep -v '^\*\*\*'
}

start_x "$BARE"
run "$BARE" "Xvfb without a window manager"
start_x "$MANAGED"
DISPLAY=":$MANAGED" openbox >"$WORK/openbox.log" 2>&1 &
PIDS+=($!)
sleep 1
run "$MANAGED" "Xvfb with openbox"
