#!/usr/bin/env bash
# The layer check over a copy of the project's own sources: the tree as it is passes, and an
# include planted against the order of the game's folders, or a file opened by its path past the
# data file opener, is reported at its line.
set -u
CHECK=$1
ROOT=$2
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
TREE=$WORK/tree
mkdir "$TREE"
for top in platform framework game tools; do
    cp -r "$ROOT/$top" "$TREE/"
done

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

"$CHECK" "$TREE" 2>"$WORK/output" || fail "the project's own tree is refused: $(cat "$WORK/output")"

# plant <file> <header>: includes the header at the end of the file, which the check must then
# report at that line, and only there.
plant() {
    local file=$TREE/$1 line output
    cp "$file" "$WORK/saved"
    printf '#include "%s"\n' "$2" >>"$file"
    line=$(wc -l <"$file")
    if output=$("$CHECK" "$TREE" 2>&1); then
        fail "$1 including $2 passed"
    elif ! grep -q "^$1:$line: " <<<"$output" || [ "$(grep -c "^game/\|^tools/" <<<"$output")" -ne 1 ]; then
        fail "$1 including $2 should report $1:$line alone, got: $output"
    fi
    cp "$WORK/saved" "$file"
}

# Each game folder including the one above it, and the tools including the game.
plant game/services/GameMath.cpp game/story/UserProfile.h
plant game/story/ProfileManager.cpp game/effects/WaterEffect.h
plant game/effects/SimpleEmitter.cpp game/boards/base/CBaseBoard.h
plant game/boards/base/CBaseBoardUpdate.cpp game/dialogs/CCpcDialog.h
plant game/dialogs/CInGameDialog.cpp game/boards/comics/ComicsPhrase.h
plant game/boards/comics/ComicsPhrase.cpp game/boards/location/CXoBoard.h
plant game/boards/location/CXoBoard.cpp game/boards/minigames/MiniGameFrame.h
plant game/boards/minigames/MiniGameFrame.cpp game/frontend/CMainMenu.h
plant game/frontend/CMainMenu.cpp game/app/CGameApp.h
plant game/app/CGameApp.cpp game/lint/DataLint.h
plant tools/PakTool.cpp game/services/XmlNode.h

# plant_open <file> <call> <code>: a file opened by its path at the end of the file, which the
# check must report at that line, naming the call, and report nothing else.
plant_open() {
    local file=$TREE/$1 line output
    cp "$file" "$WORK/saved"
    printf '%s\n' "$3" >>"$file"
    line=$(wc -l <"$file")
    if output=$("$CHECK" "$TREE" 2>&1); then
        fail "$1 with '$3' passed"
    elif ! grep -q "^$1:$line: $2 " <<<"$output" ||
        [ "$(grep -c "^[a-z]*/.*:[0-9]*: " <<<"$output")" -ne 1 ]; then
        fail "$1 with '$3' should report $1:$line and $2 alone, got: $output"
    fi
    cp "$WORK/saved" "$file"
}

# The library calls that read by a path, in the places that read through the opener.
plant_open platform/audio/Mp3Library.cpp mpg123_open 'mpg123_open(handle, path.c_str());'
plant_open game/services/XmlNode.cpp LoadFile 'document.LoadFile(path.c_str());'
plant_open framework/resources/LooseFile.cpp filebuf 'std::filebuf buffer;'
plant_open platform/audio/SdlAudioDevice.cpp SDL_LoadWAV 'SDL_LoadWAV(path, &spec, &data, &size);'
plant_open platform/display/SdlScreen.cpp SDL_LoadBMP 'SDL_Surface* icon = SDL_LoadBMP(path);'

[ $failures -eq 0 ] || exit 1
echo "check-layers: the project's tree passes and every planted include and open is reported"
