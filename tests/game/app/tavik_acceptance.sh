#!/usr/bin/env bash
# Runs the program headless and checks how it starts and ends.
# Arguments: the program and the generated data folder it runs in.
set -u
. "$(dirname "$0")/headless_game.sh"
mkdir -p "$WORK/game data"
cp -R "$DATA/." "$WORK/game data/"

# An unknown option is refused with status 2.
"$TAVIK" -bogus >"$WORK/bogus.log" 2>&1
status=$?
[ $status -eq 2 ] || fail "-bogus exited with $status, not 2"
grep -q "Invalid command line parameter: -bogus" "$WORK/bogus.log" || fail "no message for -bogus"

# Started by hand without the game's data (the program's own folder is its data folder
# unless -changedir= names one): one line naming the folder and how to start the game, and
# status 1.
# Its own runtime folder: the copies below must not meet what this one leaves there.
mkdir -p "$WORK/no data" "$WORK/run-nodata"
chmod 700 "$WORK/run-nodata"
XDG_RUNTIME_DIR="$WORK/run-nodata" timeout "$LIMIT" "$TAVIK" "-changedir=$WORK/no data" \
    >"$WORK/nodata.log" 2>&1
status=$?
[ $status -eq 1 ] || fail "a run without data exited with $status, not 1"
[ "$(wc -l <"$WORK/nodata.log")" -eq 1 ] || fail "a run without data printed more than one line"
grep -qF "$WORK/no data" "$WORK/nodata.log" || fail "the line does not name the folder"
grep -q "scripts/play.*-changedir=" "$WORK/nodata.log" || fail "the line does not say how to start"

# A run in a folder whose name holds a space.
"$TAVIK" "-changedir=$WORK/game data" 2>"$WORK/first.log" &
PID=$!
# The first copy listens once it holds the save folder's lock: the lock file names its socket,
# in its runtime folder.
listening() {
    local socket
    socket=$(cat "$WORK/data/Tavik/Tavik.lock" 2>/dev/null) && [[ $socket == "$WORK/run/"* ]] &&
        [ -S "$socket" ]
}
wait_for listening || fail "the first copy did not start"

# A second copy hands over at once with status 0, and the first is told; so does one started
# without a runtime folder (su, ssh, cron): the lock is the save folder's.
"$TAVIK" 2>"$WORK/second.log"
status=$?
[ $status -eq 0 ] || fail "the second copy exited with $status"
wait_for logged "Notified by a second copy" "$WORK/first.log" || fail "the first copy was not told"
env -u XDG_RUNTIME_DIR "$TAVIK" 2>"$WORK/second-elsewhere.log"
status=$?
[ $status -eq 0 ] || fail "the second copy without a runtime folder exited with $status"
told_twice() { [ "$(grep -c "Notified by a second copy" "$WORK/first.log")" -ge 2 ]; }
wait_for told_twice || fail "the first copy was not told by the copy without a runtime folder"
# Whatever stands at the lock file's name while the first runs, the save folder stays its own.
for change in deleted folder link; do
    rm -rf "$WORK/data/Tavik/Tavik.lock"
    case $change in
    folder) mkdir "$WORK/data/Tavik/Tavik.lock" ;;
    link) ln -s "$WORK/elsewhere" "$WORK/data/Tavik/Tavik.lock" ;;
    esac
    "$TAVIK" 2>"$WORK/second-$change.log"
    status=$?
    [ $status -eq 0 ] && grep -q "another copy of the program is already running" \
        "$WORK/second-$change.log" || fail "a second copy ran with the lock file $change ($status)"
done
rm -rf "$WORK/data/Tavik/Tavik.lock"
kill -0 "$PID" 2>/dev/null || fail "the first copy ended"

# SIGTERM ends the run with status 0 and the settings saved. The run first preloads its
# pictures, then runs its main loop for a while.
wait_for logged "Resource Loading Time" "$WORK/first.log" || fail "the preload did not end"
sleep 1
kill -TERM "$PID"
wait_for ended "$PID" || fail "SIGTERM did not end the run"
wait "$PID"
status=$?
PID=
[ $status -eq 0 ] || fail "the run ended with $status after SIGTERM"
REGISTRY="$WORK/config/Tavik/registry"
[ -f "$REGISTRY" ] || fail "no settings file"
grep -q "MusicVolume" "$REGISTRY" || fail "the settings were not saved"
grep -qP "InProgress\t4\t00000000" "$REGISTRY" || fail "the run was not marked as ended"
updates=$(sed -n 's/^Update Count *= *//p' "$WORK/first.log" | tr -d '\r')
seconds=$(sed -n 's/^Seconds *= *//p' "$WORK/first.log" | tr -d '\r')
[ "${updates:-0}" -gt 10 ] || fail "no fixed updates ran ($updates)"
# Updates follow real time at 100 a second, never faster. A busy machine may starve the run
# to far fewer, which is no fault of the program: only the upper bound is checked here.
awk -v u="$updates" -v s="$seconds" 'BEGIN { exit !(u <= s * 100 + 25) }' ||
    fail "$updates updates in $seconds seconds"

# "-crash" faults as an unhandled fault would: the report names the fault, the program
# and the faulting function, the program started again as the crash reporter (headless
# here, so it closes at once) takes it over, and the run ends with the fault's status.
mkdir -p "$WORK/crash"
(cd "$WORK/crash" && timeout "$LIMIT" "$TAVIK" -crash) >"$WORK/crash.log" 2>&1
status=$?
[ $status -eq 139 ] || fail "-crash exited with $status, not 139"
REPORT="$WORK/crash/crash.txt"
[ -f "$REPORT" ] || fail "-crash wrote no crash.txt"
head -n 1 "$REPORT" | grep -q "^Exception: Access Violation (code 0xc0000005) at address" ||
    fail "crash.txt does not name the fault"
grep -q "^Module: tavik" "$REPORT" || fail "crash.txt does not name the program"
grep -q "FaultCatcher::RaiseAccessViolation()" "$REPORT" || fail "crash.txt has no readable stack"
grep -q "^Product: Tavik" "$REPORT" || fail "crash.txt lacks the application's lines"

# A crash report that cannot be written (a link in its place, never written through) is said
# in one line, and the file the link points to stays as it was.
mkdir -p "$WORK/crash-link"
echo kept >"$WORK/crash-target.txt"
ln -s "$WORK/crash-target.txt" "$WORK/crash-link/crash.txt"
(cd "$WORK/crash-link" && timeout "$LIMIT" "$TAVIK" -crash) >"$WORK/crash-link.log" 2>&1
status=$?
[ $status -eq 139 ] || fail "-crash beside a linked crash.txt exited with $status, not 139"
grep -qF "crash.txt cannot be written (a link stands in its place, which is not followed): the report of this crash is lost" \
    "$WORK/crash-link.log" || fail "no line for a crash report that cannot be written"
[ "$(cat "$WORK/crash-target.txt")" = kept ] || fail "the crash report was written through a link"

# No demo goes over a file the game keeps, not even the one a crash writes: the start is refused
# in one line with status 2, before the crash, and save.dat stays as it was.
mkdir -p "$WORK/data/Tavik"
echo players >"$WORK/data/Tavik/save.dat"
(cd "$WORK/crash" && timeout "$LIMIT" "$TAVIK" -record -demofile=save.dat -crash) \
    >"$WORK/over-save.log" 2>&1
status=$?
[ $status -eq 2 ] || fail "-record -demofile=save.dat -crash exited with $status, not 2"
[ "$(wc -l <"$WORK/over-save.log")" -eq 1 ] && grep -q "is one of the game's own files" \
    "$WORK/over-save.log" || fail "no one line refusing a demo over save.dat"
[ "$(cat "$WORK/data/Tavik/save.dat")" = players ] || fail "a demo was written over save.dat"
rm "$WORK/data/Tavik/save.dat"

echo "ok: $updates updates in $seconds seconds"

# count_of <log>: the run's update count.
count_of() { sed -n 's/^Update Count *= *//p' "$1" | tr -d '\r'; }

# Demos play back from the state their recording started from: the per-user folder is kept
# as it was before each recording, and the played run gets that copy with the demo.
DEMOS="$WORK/data/Tavik"
mkdir -p "$DEMOS"

# record <name> <options...>: a run of about a second in the game's data, ended by SIGTERM
# (the end of the session, recorded as the run's close), with status 0.
record() {
    local name=$1
    shift
    rm -rf "$WORK/before-$name"
    cp -R "$WORK/data" "$WORK/before-$name"
    "$TAVIK" "-changedir=$WORK/game data" "$@" 2>"$WORK/$name.log" &
    PID=$!
    wait_for logged "Resource Loading Time" "$WORK/$name.log" || fail "$* did not start"
    sleep 1
    kill -TERM "$PID"
    wait "$PID"
    status=$?
    PID=
    [ $status -eq 0 ] || fail "$* ended with $status"
}

# play <name> <demo file> <options...>: plays the recording <name> to its end, where the
# recorded close ends the run with status 0 after as many updates as the recording ran.
play() {
    local name=$1 demo=$2
    shift 2
    [ -s "$DEMOS/$demo" ] || fail "the recording wrote no $demo"
    cp "$DEMOS/$demo" "$WORK/before-$name/Tavik/"
    XDG_DATA_HOME="$WORK/before-$name" "$TAVIK" "-changedir=$WORK/game data" "$@" \
        2>"$WORK/$name-play.log" &
    PID=$!
    wait_for ended "$PID" || fail "$* did not end by itself"
    wait "$PID"
    status=$?
    PID=
    [ $status -eq 0 ] || fail "$* ended with $status"
    ! grep -q "diverged" "$WORK/$name-play.log" || fail "$* did not follow the recording"
    [ "$(count_of "$WORK/$name-play.log")" = "$(count_of "$WORK/$name.log")" ] ||
        fail "$* ran $(count_of "$WORK/$name-play.log") updates, the recording $(count_of "$WORK/$name.log")"
}

record named -record "-demofile=my run.dmo"
play named "my run.dmo" -play "-demofile=my run.dmo"

record numbered -recnum=2
play numbered vornapp1.dmo -playnum=1

"$TAVIK" -play -demofile=missing.dmo >"$WORK/missing.log" 2>&1
status=$?
# A fatal popup ends the program with status 1.
[ $status -eq 1 ] || fail "a missing demo ended with $status"
grep -q "Demo file not found: $DEMOS/missing.dmo" "$WORK/missing.log" || fail "no message for a missing demo"
echo "ok: demos recorded and played back to their end"
