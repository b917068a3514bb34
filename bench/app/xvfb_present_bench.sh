#!/usr/bin/env bash
# The processor share of the game on a desktop without a graphics card: Xvfb at
# 1280x1024x24, first without a window manager and then with openbox, the game on one core.
# For the idle main menu (a player in the save), the name dialog (no player: its caret
# blinks) and the busiest location, 20 s each from when the screen is shown. Given the build
# folder of an earlier version, each repetition runs it beside this one, one after the other,
# and a table ends each display: the median and the range of the repetitions, before and
# now. Without one, the "_whole_frames" rows stand beside the game's own presents: every
# frame uploaded whole and presented, as before frames were compared. Then the cost of one
# present of each kind on that display. Never fails on a figure.
# Usage: bench/app/xvfb_present_bench.sh [display without a window manager [display with
# openbox [core [build folder [repetitions [build folder before]]]]]]
# (defaults: 64, 65, 3, build, 1, none)
set -euo pipefail
cd "$(dirname "$0")/../.."
BARE=${1:-64}
MANAGED=${2:-65}
CORE=${3:-3}
BUILD=$(realpath "${4:-build}")
RUNS=${5:-1}
BEFORE=${6:+$(realpath "$6")}
SCREENS=(main_menu name_dialog busiest_location)
if [ -n "$BEFORE" ]; then
    FILTER="IdleCpu/($(IFS='|'; echo "${SCREENS[*]}"))/"
else
    FILTER='IdleCpu'
fi
WORK=$(mktemp -d)
PIDS=()
cleanup() {
    for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$WORK"
}
trap cleanup EXIT

start_x() { # display number
    Xvfb ":$1" -screen 0 1280x1024x24 -nolisten tcp -noreset >"$WORK/xvfb$1.log" 2>&1 &
    PIDS+=($!)
    for _ in $(seq 100); do
        DISPLAY=":$1" xdpyinfo >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    echo "Xvfb :$1 did not start" >&2
    exit 1
}

# Runs the idle screens of one build once; appends "<who> <screen> <cpu %>" to the display's
# figures.
idle() { # display number, build folder, who
    mkdir -p "$WORK/run$1" && chmod 700 "$WORK/run$1"
    (cd "$2" && DISPLAY=":$1" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy \
        XDG_RUNTIME_DIR="$WORK/run$1" taskset -c "$CORE" bench/game/whole_game_bench \
        --benchmark_filter="$FILTER" --benchmark_counters_tabular=true \
        --benchmark_out="$WORK/out.csv" --benchmark_out_format=csv 2>&1 |
        grep -v '^\*\*\*' | sed -n '/^Benchmark/,/^$/p')
    # The CSV's header names the columns; the counter's column is found by its name.
    awk -F, -v who="$3" '
        /^name,/ { for (i = 1; i <= NF; ++i) if ($i == "\"cpu_%\"" || $i == "cpu_%") col = i; next }
        col && /^"IdleCpu\// { split($1, part, "/"); print who, part[2], $col }
    ' "$WORK/out.csv" >>"$WORK/figures$1"
}

# The median and range of each screen's repetitions, before and now.
summary() { # display number
    echo "-- processor % of one core over $RUNS repetition(s): median [lowest, highest]"
    printf '%-20s %-24s %-24s\n' screen before now
    for screen in "${SCREENS[@]}"; do
        line=$(printf '%-20s' "$screen")
        for who in before now; do
            values=$(awk -v who="$who" -v s="$screen" '$1 == who && $2 == s { print $3 }' \
                "$WORK/figures$1" | sort -g)
            n=$(echo "$values" | grep -c . || true)
            if [ "$n" -eq 0 ]; then
                line+=$(printf ' %-24s' '-')
                continue
            fi
            median=$(echo "$values" | awk -v n="$n" '{ v[NR] = $1 }
                END { printf "%.1f", n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2 }')
            low=$(echo "$values" | head -1)
            high=$(echo "$values" | tail -1)
            line+=$(printf ' %-24s' "$median [$(printf '%.1f' "$low"), $(printf '%.1f' "$high")]")
        done
        echo "$line"
    done
}

run() { # display number, title
    echo "== $2 (DISPLAY=:$1, core $CORE)"
    : >"$WORK/figures$1"
    for _ in $(seq "$RUNS"); do
        if [ -n "$BEFORE" ]; then
            echo "-- before ($BEFORE)"
            idle "$1" "$BEFORE" before
        fi
        echo "-- now ($BUILD)"
        idle "$1" "$BUILD" now
    done
    summary "$1"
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
