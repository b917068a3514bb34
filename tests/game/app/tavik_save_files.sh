#!/usr/bin/env bash
# Runs the program headless on players' files a user may have: a hand-edited save.dat, a
# save.dat that is a link to a file elsewhere, and named pipes in the places of save.dat and
# of the settings file. Each run starts, reaches its main loop and is ended by SIGTERM, or by
# another signal that ends a session (a closed terminal's SIGHUP, SIGQUIT), which saves as well.
# Arguments: the program and the generated data folder it runs in.
set -u
. "$(dirname "$0")/headless_game.sh"
mkdir -p "$WORK/data/Tavik" "$WORK/config/Tavik"
SAVE="$WORK/data/Tavik/save.dat"
REGISTRY="$WORK/config/Tavik/registry"

# run <name> [signal]: starts the game, waits until its main loop runs, ends it with SIGTERM
# (or the signal named) and expects status 0. Its warnings go to <name>.log.
run() {
    local name=$1
    "$TAVIK" "-changedir=$DATA" 2>"$WORK/$name.log" &
    PID=$!
    wait_for logged "Resource Loading Time" "$WORK/$name.log" || fail "$name: the game did not start"
    end_by_sigterm "$name" "${2:-TERM}"
}

text_of() { iconv -f UTF-16LE -t UTF-8 "$1"; }

# One player, Bob, with a flag, an item and a note after the position line of his added object.
bob() {
    printf '%s\n' start_user_info Bob curent_level empty \
        start_unlocked_zones end_unlocked_zones start_disabled_zones end_disabled_zones \
        start_enabled_zones end_enabled_zones start_locked_zones end_locked_zones \
        start_added_objects data/levels/a.xml images/stair "$1" 2 end_added_objects \
        start_deleted_objects end_deleted_objects \
        start_flags seif_opened yes end_flags \
        start_items crow_bar images/items/crow_bar 217.000000 670.250000 4100 end_items \
        start_cpc_info empty 6000 end_cpc_info end_user_info
}

# A note before the first line and a position line with a third word: read as they stand, the
# active player kept, nothing lost, nothing set aside. The terminal closed (SIGHUP) ends the game,
# which saves them as it writes them.
{ printf '%s\n' "my note" active_user Bob; bob "12.5 -3 9"; } | iconv -f UTF-8 -t UTF-16LE >"$SAVE"
run edited HUP
! grep -q "could not be read" "$WORK/edited.log" || fail "the edited save was refused"
[ ! -e "$SAVE.unreadable" ] || fail "the edited save was set aside"
expected=$({ printf '%s\n' active_user Bob; bob "12.500000 -3.000000"; })
[ "$(text_of "$SAVE")" = "$expected" ] || fail "the save changed: $(text_of "$SAVE" | tr '\n' ' ')"
echo "ok: a save with a note and a position line of three words keeps everything, saved on SIGHUP"

# A save that is a link to a file elsewhere: read, then replaced by a plain file at the end, here
# a SIGQUIT; the file the link pointed to stays as it was.
mkdir -p "$WORK/elsewhere"
cp "$SAVE" "$WORK/elsewhere/save.dat"
cp "$SAVE" "$WORK/kept.dat"
rm "$SAVE"
ln -s "$WORK/elsewhere/save.dat" "$SAVE"
run linked QUIT
! grep -qi "save" "$WORK/linked.log" || fail "a linked save was reported"
[ -f "$SAVE" ] && [ ! -L "$SAVE" ] || fail "save.dat is still a link after the save"
cmp -s "$SAVE" "$WORK/kept.dat" || fail "the players were not saved in the plain file"
cmp -s "$WORK/elsewhere/save.dat" "$WORK/kept.dat" || fail "the file the link pointed to changed"
echo "ok: a linked save is replaced by a plain file on SIGQUIT, its target untouched"

# Named pipes at save.dat and at the settings file: the start does not wait on them, each is
# set aside in one line, and SIGTERM ends the game.
rm -f "$SAVE" "$REGISTRY"
mkfifo "$SAVE" "$REGISTRY"
run pipes
[ "$(grep -c "save.dat could not be read (it is a named pipe, not a plain file); it was kept as $SAVE.unreadable" "$WORK/pipes.log")" -eq 1 ] ||
    fail "no one line for the pipe at save.dat"
[ "$(grep -c "registry could not be read (it is a named pipe, not a plain file); it was kept as $REGISTRY.unreadable" "$WORK/pipes.log")" -eq 1 ] ||
    fail "no one line for the pipe at the settings file"
[ -p "$SAVE.unreadable" ] && [ -p "$REGISTRY.unreadable" ] || fail "the pipes were not set aside"
[ -f "$REGISTRY" ] || fail "the settings were not saved in a plain file"
echo "ok: named pipes are set aside in one line each and SIGTERM ends the game"

# A save.dat of exactly 8 MiB whose save would be larger (its position line gets six decimals)
# and a settings file of exactly 16 MiB that a new value would make larger: a start, its saves
# and a second start keep every player and value, and nothing is set aside.
rm -f "$SAVE" "$SAVE".unreadable* "$REGISTRY" "$REGISTRY".unreadable*
dora_open() { printf '%s\n' start_user_info Dora curent_level empty start_unlocked_zones; }
dora_close() {
    printf '%s\n' end_unlocked_zones start_disabled_zones end_disabled_zones \
        start_enabled_zones end_enabled_zones start_locked_zones end_locked_zones \
        start_added_objects end_added_objects start_deleted_objects end_deleted_objects \
        start_flags end_flags start_items end_items start_cpc_info end_cpc_info end_user_info
}
# Dora's zones fill the file: lines of 64 characters, the first one longer by what is left.
head_chars=$({ printf '%s\n' active_user Bob; bob "12.5 -3"; dora_open; dora_close; } | wc -c)
zone_chars=$((8388608 / 2 - head_chars))
{
    printf '%s\n' active_user Bob
    bob "12.5 -3"
    dora_open
    awk -v n="$zone_chars" 'BEGIN {
        lines = int(n / 64); pad = ""
        for (i = 0; i < n - 64 * lines; i++) pad = pad "+"
        for (i = 0; i < lines; i++) { printf "%szone%059d\n", pad, i; pad = "" } }'
    dora_close
} | iconv -f UTF-8 -t UTF-16LE >"$SAVE"
[ "$(stat -c %s "$SAVE")" -eq 8388608 ] || fail "the save.dat made is not 8 MiB"
cp "$SAVE" "$WORK/bound.dat"

printf 'VornRegistry 1\n' >"$REGISTRY"
for value in CustomCursors:00000000 InProgress:00000000 MusicVolume:55000000 Muted:00000000 \
    PreferredX:ffffffff PreferredY:ffffffff ScreenMode:00000000 SfxVolume:55000000 \
    WaitForVSync:00000000; do
    printf 'SOFTWARE\\Tavik\t%s\t4\t%s\n' "${value%%:*}" "${value#*:}" >>"$REGISTRY"
done
# Values of at most 1 MiB (2 MiB of hexadecimal digits) fill the file; each leaves room for
# the next line, whose value name makes the count even.
n=0
while left=$((16777216 - $(stat -c %s "$REGISTRY"))) && [ "$left" -gt 0 ]; do
    name=v$n
    room=$((left - ${#name} - 26))
    [ $((room % 2)) -eq 0 ] || { name=w$n; room=$((room - 1)); }
    hex=$room
    if [ "$hex" -gt 2097152 ]; then
        hex=2097152
        [ $((room - hex)) -ge 64 ] || hex=$((hex - 64))
    fi
    { printf 'SOFTWARE\\Tavik\\Filler\t%s\t3\t' "$name"; head -c "$hex" /dev/zero | tr '\0' a; echo; } >>"$REGISTRY"
    n=$((n + 1))
done
[ "$(stat -c %s "$REGISTRY")" -eq 16777216 ] || fail "the settings file made is not 16 MiB"
grep -a Filler "$REGISTRY" >"$WORK/filler"

for name in bound bound-again; do
    run "$name"
    ! grep -q "could not be read" "$WORK/$name.log" || fail "$name: a file at its bound was refused"
    ls "$SAVE".unreadable* "$REGISTRY".unreadable* >/dev/null 2>&1 && fail "$name: a file was set aside"
    [ "$(grep -c "progress cannot be saved: $SAVE is kept as it was (it would take 8388632 bytes, more than the 8 MiB it can hold)" "$WORK/$name.log")" -eq 1 ] ||
        fail "$name: no one line for the save that would be larger than 8 MiB"
    [ "$(grep -c "settings cannot be saved" "$WORK/$name.log")" -le 1 ] || fail "$name: more than one line for the settings"
    cmp -s "$SAVE" "$WORK/bound.dat" || fail "$name: save.dat changed"
    [ "$(stat -c %s "$REGISTRY")" -le 16777216 ] || fail "$name: the settings file is larger than 16 MiB"
    grep -a Filler "$REGISTRY" | cmp -s - "$WORK/filler" || fail "$name: values of the settings were lost"
done
echo "ok: a save.dat and a settings file at their bounds survive a start, its saves and a second start"

# The save folder moved or deleted while a copy runs: a second copy on the folder's path ends at
# once, and the first saves its players at its end where its next start reads them (never an
# empty save.dat), said in one line.
FOLDER="$WORK/data/Tavik"
seed_bob() {
    rm -rf "$FOLDER" "$FOLDER".*
    mkdir -p "$FOLDER"
    { printf '%s\n' active_user Bob; bob "12.5 -3"; } | iconv -f UTF-8 -t UTF-16LE >"$SAVE"
}
# start_copy <name> [env options]: starts a copy PID and waits until its main loop runs.
start_copy() {
    local name=$1
    shift
    env "$@" "$TAVIK" "-changedir=$DATA" 2>"$WORK/$name.log" &
    PID=$!
    wait_for logged "Resource Loading Time" "$WORK/$name.log" || fail "$name: the game did not start"
}
# take_folder <moved|deleted>: what a user or a tool does to the save folder.
take_folder() {
    mv "$FOLDER" "$FOLDER.moved"
    [ "$1" = moved ] || rm -rf "$FOLDER.moved"
}
bob_saved=$({ printf '%s\n' active_user Bob; bob "12.500000 -3.000000"; })
for change in moved deleted; do
    seed_bob
    start_copy "first-$change"
    take_folder $change
    "$TAVIK" "-changedir=$DATA" 2>"$WORK/second-$change.log"
    status=$?
    [ $status -eq 0 ] && grep -q "another copy of the program is already running" \
        "$WORK/second-$change.log" || fail "a second copy ran on the save folder $change ($status)"
    end_by_sigterm "first-$change"
    [ "$(text_of "$SAVE")" = "$bob_saved" ] || fail "$change: Bob is not saved at the folder's path"
    [ "$(grep -c "save folder $FOLDER was .* while the game ran; this run's players and progress are saved in " \
        "$WORK/first-$change.log")" -eq 1 ] || fail "$change: no one line for the save folder"
done
echo "ok: a save folder moved or deleted in play lets no second copy start, and its players are saved"

# A second copy that shares no runtime folder with the first (su, ssh) plays on a new folder at
# the path: the first saves in the folder it locked, where that is now, or in a new folder beside
# the path, and touches nothing of the second's; the second, without players, writes no save.dat.
for change in moved deleted; do
    seed_bob
    start_copy "first-$change-beside"
    FIRST=$PID
    take_folder $change
    start_copy "other-$change" -u XDG_RUNTIME_DIR
    OTHER=$PID
    PID=$FIRST
    end_by_sigterm "first-$change-beside"
    where=$FOLDER.moved
    [ $change = moved ] || where=$FOLDER.rescued
    [ "$(text_of "$where/save.dat")" = "$bob_saved" ] || fail "$change: Bob is not saved in $where"
    [ "$(grep -cF "$FOLDER cannot be used (another copy of the game plays on the folder now there), so this run's players and progress are saved in $where" \
        "$WORK/first-$change-beside.log")" -eq 1 ] || fail "$change: no one line says where Bob is"
    PID=$OTHER
    end_by_sigterm "other-$change"
    [ ! -e "$SAVE" ] || fail "$change: a save.dat without players was written in the second's folder"
done
echo "ok: beside a second copy on a new save folder, the first saves its players where it says"
