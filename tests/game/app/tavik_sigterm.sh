#!/usr/bin/env bash
# The program run headless ends promptly by SIGTERM (within END_LIMIT_MS, with status 0) at
# points of its start (the window made, the 3-D test, the preload) and at the main menu, with
# the data's refused-card list and without it.
# Arguments: the program and the generated data folder it runs in.
set -u
. "$(dirname "$0")/headless_game.sh"

mkdir -p "$WORK/bare"
cp -R "$DATA/." "$WORK/bare/"
rm -f "$WORK/bare/vhwb.dat"

for point in 0 0.2 0.5 1 menu; do
    for data in "$DATA" "$WORK/bare"; do
        sigterm_at "$point" "$data"
    done
done
echo ok
