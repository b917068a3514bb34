#!/usr/bin/env bash
# Runs the setup and build scripts against stand-ins for dpkg-query, apt-get and cmake that
# log their calls: an installed system is checked with one query and nothing installed, and
# a configured build is only built, not configured again.
set -u
SETUP=$1
BUILD=$2
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$WORK/bin" "$WORK/tree/scripts"
cp "$BUILD" "$WORK/tree/scripts/build"

# Every package named is installed except those in $MISSING.
cat >"$WORK/bin/dpkg-query" <<'STUB'
#!/usr/bin/env bash
echo "dpkg-query $*" >>"$LOG"
for name in "$@"; do
    case "$name" in -*) continue ;; esac
    [[ " ${MISSING:-} " == *" $name "* ]] && continue
    echo "ii  $name"
done
STUB
for tool in apt-get cmake; do
    printf '#!/usr/bin/env bash\necho "%s $*" >>"$LOG"\n' "$tool" >"$WORK/bin/$tool"
done
printf '#!/usr/bin/env bash\n"$@"\n' >"$WORK/bin/sudo"
chmod +x "$WORK/bin/"*
export PATH="$WORK/bin:$PATH" LOG="$WORK/log"

failures=0
fail() {
    echo "FAIL: $1" >&2
    sed 's/^/  /' "$LOG" >&2
    failures=$((failures + 1))
}
calls() { grep -c "^$1 " "$LOG"; }

: >"$LOG"
MISSING="" "$SETUP" >/dev/null 2>&1 || fail "setup on an installed system failed"
[ "$(calls dpkg-query)" = 1 ] || fail "the installed packages take one query"
[ "$(calls apt-get)" = 0 ] || fail "nothing is installed when all is there"

: >"$LOG"
MISSING="libmpg123-dev cmake" "$SETUP" >/dev/null 2>&1 || fail "setup with missing packages failed"
grep -q "^apt-get install .* cmake libmpg123-dev$" "$LOG" || fail "exactly the missing ones are installed"

# build_case <expected directory> <expect configure: yes|no> <VORN_SANITIZE=n> [arguments]
build_case() {
    local directory=$1 configure=$2 sanitize=$3 output
    shift 3
    : >"$LOG"
    output=$(cd "$WORK" && env "$sanitize" "$WORK/tree/scripts/build" "$@" 2>/dev/null | tail -n 1)
    [ "$output" = "$directory" ] || fail "build printed '$output', not $directory"
    grep -q "^cmake --build $directory " "$LOG" || fail "$directory was not built"
    if [ "$configure" = yes ]; then
        grep -q "^cmake -S \. -B $directory " "$LOG" || fail "$directory was not configured"
    else
        grep -q "^cmake -S" "$LOG" && fail "$directory was configured again"
    fi
}
build_case build yes VORN_SANITIZE=0
mkdir -p "$WORK/tree/build" && touch "$WORK/tree/build/build.ninja"
build_case build no VORN_SANITIZE=0
build_case build yes VORN_SANITIZE=0 -DVORN_BUILD_BENCH=OFF
build_case build-sanitize yes VORN_SANITIZE=1

# Only the targets named, as the game's start asks.
: >"$LOG"
(cd "$WORK" && VORN_TARGETS="tavik sample_data" VORN_SANITIZE=0 "$WORK/tree/scripts/build" >/dev/null 2>&1)
grep -q "^cmake --build build .*--target tavik --target sample_data$" "$LOG" ||
    fail "the targets named are not the ones built"

exit $((failures > 0))
