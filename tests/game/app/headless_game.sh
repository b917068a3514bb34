# Sourced by the scripts that run the program headless. Sets TAVIK and DATA from the
# arguments (the program and the generated data folder), a work folder WORK that holds the
# per-user folders and is removed at the end, the headless environment, and the helpers below.
# PID is the game the script runs; the end of the script kills it if it still runs.
TAVIK=$1
DATA=$2
WORK=$(mktemp -d)
PID=
cleanup() {
    [ -n "$PID" ] && kill -KILL "$PID" 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT

export XDG_CONFIG_HOME="$WORK/config" XDG_RUNTIME_DIR="$WORK/run" XDG_DATA_HOME="$WORK/data"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy VORN_DEBUG_OUTPUT=1
mkdir -p "$WORK/run"
chmod 700 "$WORK/run"

# fail <message>: says what failed, shows every run's log and ends the script.
fail() {
    echo "FAIL: $*" >&2
    for log in "$WORK"/*.log; do
        [ -f "$log" ] && { echo "--- $log" >&2; cat "$log" >&2; }
    done
    exit 1
}

# The scripts wait for what they expect (a socket, a log line, a process end), never for the
# machine to be fast: LIMIT only ends a wait that would otherwise hang, and is generous enough
# for a sanitized build on one busy core. How fast the program starts and ends is measured by
# bench/app/tavik_run_bench.sh.
LIMIT=${VORN_WAIT_LIMIT:-600}

# wait_for <command...>: true once the command succeeds, false after LIMIT seconds.
wait_for() {
    local deadline=$((SECONDS + LIMIT))
    while [ $SECONDS -lt $deadline ]; do
        "$@" && return 0
        sleep 0.05
    done
    "$@"
}

# end_by_sigterm <name> [signal]: ends the game PID with SIGTERM (or the signal named) and
# expects it to end with status 0.
end_by_sigterm() {
    local signal=${2:-TERM}
    kill "-$signal" "$PID"
    wait_for bash -c "! kill -0 $PID 2>/dev/null" || fail "$1: SIG$signal did not end the game"
    wait "$PID"
    local status=$?
    PID=
    [ $status -eq 0 ] || fail "$1: the game ended with $status after SIG$signal"
}
