#!/usr/bin/env bash
# Runs the program headless on data folders whose files a user or a modder has replaced: a
# named pipe, a link to /dev/zero or a file past its kind's bound in place of each kind of file
# the start-up reads, and a folder link under images/ that leads back up. Each run reaches the
# end of its preload, says what it cannot read in one line per file and is ended by SIGTERM.
# Arguments: the program and the generated data folder.
set -u
. "$(dirname "$0")/headless_game.sh"

# The files replaced, as the game names them in its lines: these are told as "<file>: <why>; the
# file is not read".
FILES=(
    images/levels/level_1_flat/clock.xml
    particles/particles_pak.ptc
    fonts/simpleFont.txt
    sounds/game/xo_end_fly.wav
    vhwb.dat
    main.pak
)
# These are told in the game's own line, which says what the file is where REASON stands (a
# picture is missing, a font goes without its picture, the texts are empty).
OWN_FILES=(
    'images\levels\level_1_flat\level_1_flat_backdrop.jpg'
    'images\levels\mainmenu\mainmenu_backdrop.jpg'
    data/gametexts.txt
    fonts/balanceFont.png
)
OWN_LINES=(
    'нету картинки images/levels/level_1_flat/level_1_flat_backdrop: the picture is missing (level_1_flat_backdrop.jpg REASON); the game goes on without it'
    'нету картинки images/levels/mainmenu/mainmenu_backdrop: the picture is missing (mainmenu_backdrop.jpg REASON); the game goes on without it'
    'data/gametexts.txt cannot be read (it REASON): the game goes on without its texts (window title, names, prompts and notes are empty)'
    "Font Descriptor Error in fonts/balanceFont.txt: Failed to Load Image (balanceFont.png REASON) on Line 6: LayerSetImage Main 'balanceFont.png'; the game goes on without this font, whose texts are not drawn"
)

# warnings <log>: how many warning lines the log holds.
warnings() { grep -c "^$(basename "$TAVIK"): " "$1"; }
# told <log> <lines>: the log holds at least that many warning lines (counted at each call).
told() { [ "$(warnings "$1")" -ge "$2" ]; }

# memory <field>: the game's VmRSS or VmHWM in KB (0 once it has ended).
memory() { sed -n "s/^$1:[[:space:]]*\([0-9]*\) kB\$/\1/p" "/proc/$PID/status" 2>/dev/null || echo 0; }

# settled <log> <cap>: the preload has ended, or the game holds more than cap KB (0: no cap), so
# that a walk that never ends fails before it fills the machine.
settled() {
    logged "Resource Loading Time" "$1" && return 0
    [ "$2" -gt 0 ] && [ "$(memory VmRSS)" -gt "$2" ]
}

# run <name> <data folder> <lines> [<cap>]: starts the game there, waits for the end of its
# preload (held to cap KB) and for as many warning lines, keeps its peak memory in KB as PEAK,
# ends it with SIGTERM and expects status 0. Its output goes to <name>.log, its warning lines
# to <name>.lines.
run() {
    local name=$1 data=$2 lines=$3 cap=${4:-0}
    "$TAVIK" "-changedir=$data" 2>"$WORK/$name.log" &
    PID=$!
    wait_for settled "$WORK/$name.log" "$cap"
    grep -qs "Resource Loading Time" "$WORK/$name.log" ||
        fail "$name: the preload did not end ($(memory VmRSS) KB)"
    wait_for told "$WORK/$name.log" "$lines" || fail "$name: fewer lines than $lines"
    kill -0 "$PID" 2>/dev/null || fail "$name: the game ended"
    PEAK=$(memory VmHWM)
    end_by_sigterm "$name"
    sed -n "s/^$(basename "$TAVIK"): //p" "$WORK/$name.log" | sort >"$WORK/$name.lines"
}

# pattern <line> <reason pattern>: the whole line as an extended regular expression, REASON in it
# standing for the reason.
pattern() {
    printf '^%s$' "$(printf '%s' "$1" | sed 's/[][\.*^$()+?{}|]/\\&/g; s/REASON/'"$2"'/')"
}

# damaged <name> <reason pattern> <command>: a copy of the data with each file replaced by what
# the command makes at the path it is given; each is told in exactly one line that says why.
damaged() {
    local name=$1 reason=$2 make=$3 file line
    local data="$WORK/$name-data"
    mkdir -p "$data"
    cp -R "$DATA/." "$data/"
    for file in "${FILES[@]}" "${OWN_FILES[@]}"; do
        file=${file//\\//}
        rm -f "$data/$file"
        $make "$data/$file" || fail "$name: $file could not be made"
    done
    local expected=$((${#FILES[@]} + ${#OWN_LINES[@]}))
    run "$name" "$data" $expected
    for file in "${FILES[@]}"; do
        [ "$(grep -cE "$(pattern "$file: it REASON; the file is not read" "$reason")" "$WORK/$name.lines")" -eq 1 ] ||
            fail "$name: no one line for $file"
    done
    for line in "${OWN_LINES[@]}"; do
        [ "$(grep -cE "$(pattern "$line" "$reason")" "$WORK/$name.lines")" -eq 1 ] ||
            fail "$name: no one line \"$line\""
    done
    [ "$(wc -l <"$WORK/$name.lines")" -eq $expected ] || fail "$name: not $expected lines"
    rm -rf "$data"
    echo "ok: $name in place of each kind of file read at the start: one line each"
}

link_to_zero() { ln -s /dev/zero "$1"; }
past_bound() { truncate -s 5G "$1"; } # sparse: past every bound, archives' too

damaged pipes 'is a named pipe, not a plain file' mkfifo
damaged devices 'is a character device, not a plain file' link_to_zero
damaged oversize 'is larger than [0-9]+ MiB' past_bound
BOUNDED=$PEAK

# A folder link that leads back up: every folder is walked once, so the preload ends, says
# nothing and takes no more memory than a run on damaged files.
data="$WORK/loop-data"
mkdir -p "$data"
cp -R "$DATA/." "$data/"
ln -s .. "$data/images/levels/mainmenu/up"
run loop "$data" 0 $((BOUNDED * 2))
[ ! -s "$WORK/loop.lines" ] || fail "the folder loop was told: $(cat "$WORK/loop.lines")"
[ "$PEAK" -le $((BOUNDED * 2)) ] || fail "the folder loop took $PEAK KB, a run $BOUNDED KB"
echo "ok: a folder link back up is walked once ($PEAK KB at the end of the preload, $BOUNDED KB without it)"
