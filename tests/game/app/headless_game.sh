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

# A pipe nobody writes to: reading it with a time-out pauses a poll without starting a process
# (each process started costs far more than the check itself).
exec {POLL_PIPE}<> <(:)
pause_poll() { read -r -t 0.05 -u "$POLL_PIPE" _ || true; }

# wait_for <command...>: true once the command succeeds, false after LIMIT seconds.
wait_for() {
    local deadline=$((SECONDS + LIMIT))
    while [ $SECONDS -lt $deadline ]; do
        "$@" && return 0
        pause_poll
    done
    "$@"
}

# logged <text> <file>: whether a line of the file holds the text (checked by the shell itself).
logged() {
    local line
    [ -f "$2" ] || return 1
    while IFS= read -r line || [ -n "$line" ]; do
        [[ $line == *"$1"* ]] && return 0
    done <"$2"
    return 1
}

# ended <pid>: whether the process has ended.
ended() { ! kill -0 "$1" 2>/dev/null; }

# end_by_sigterm <name> [signal]: ends the game PID with SIGTERM (or the signal named) and
# expects it to end with status 0.
end_by_sigterm() {
    local signal=${2:-TERM}
    kill "-$signal" "$PID"
    wait_for ended "$PID" || fail "$1: SIG$signal did not end the game"
    wait "$PID"
    local status=$?
    PID=
    [ $status -eq 0 ] || fail "$1: the game ended with $status after SIG$signal"
}

# How long SIGTERM may take to end the game before the test calls it held up: the goal is a
# second, measured by bench/app/tavik_run_bench.sh; this outer limit allows for a sanitized build
# sharing its cores with the whole suite, and catches an end that never comes.
END_LIMIT_MS=${VORN_SIGTERM_LIMIT_MS:-30000}
# The milliseconds since the epoch in NOW_MS, read by the shell itself.
clock_ms() { NOW_MS=$((${EPOCHREALTIME/[.,]/} / 1000)); }

# end_promptly <name> [statuses]: SIGTERM ends the game PID within END_LIMIT_MS, with status 0
# (or one of the statuses given).
end_promptly() {
    clock_ms
    local deadline=$((NOW_MS + END_LIMIT_MS))
    kill -TERM "$PID"
    while ! ended "$PID" && clock_ms && [ "$NOW_MS" -lt "$deadline" ]; do
        pause_poll
    done
    kill -0 "$PID" 2>/dev/null && fail "$1: SIGTERM did not end the game within $END_LIMIT_MS ms"
    wait "$PID"
    local status=$?
    PID=
    [[ " ${2:-0} " == *" $status "* ]] || fail "$1: the game ended with $status after SIGTERM"
}

# start_game <name> <data>: starts the game PID in the data folder, its output to <name>.log.
start_game() {
    "$TAVIK" "-changedir=$2" 2>"$WORK/$1.log" &
    PID=$!
}

# sigterm_at <point> <data>: starts the game and ends it promptly by SIGTERM at the point:
# seconds after the start, or "menu" (two seconds after the preload's end).
sigterm_at() {
    local name="SIGTERM at $1 in $2"
    start_game sigterm "$2"
    if [ "$1" = menu ]; then
        wait_for logged "Resource Loading Time" "$WORK/sigterm.log" || fail "$name: no preload"
        sleep 2
        end_promptly "$name"
    else
        # Before its handlers are in place the signal's default ends the game (143), with
        # nothing to save yet.
        sleep "$1"
        end_promptly "$name" "0 143"
    fi
}
