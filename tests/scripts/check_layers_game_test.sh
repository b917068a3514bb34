#!/usr/bin/env bash
# The layer check over a copy of the project's own sources: an include planted against the order
# of the game's folders, or a file opened by its path past the data file opener, is reported, the
# include at its line, the open in its file with its call, and nothing else of the tree.
# Arguments: the check, the project's root and (optional) its build folder.
set -u
CHECK=$1
ROOT=$2
# The build of the project's tree, whose objects serve for the files the copy holds unchanged.
BUILD=${3:-}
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

# Each run below plants its cases at the end of their own files of the copy at once, and must
# report each at its place and nothing else: the rest of the tree passes (layer_check judges the
# tree itself). The opens come first, into few unity batches, so that few sources are compiled
# again; the includes need no compiler.
PLANTED=()
# expect_planted <what> <check arguments...>: the check run on the copy reports what PLANTED
# holds and nothing else.
expect_planted() {
    local what=$1 output
    shift
    if output=$("$CHECK" "$@" 2>&1); then
        fail "the planted $what passed"
    fi
    for expected in "${PLANTED[@]}"; do
        grep -q "$expected" <<<"$output" || fail "should report $expected, got: $output"
    done
    [ "$(grep -c "^[a-z]*/[^ ]*: " <<<"$output")" -eq ${#PLANTED[@]} ] ||
        fail "reported more $what than was planted: $output"
    PLANTED=()
}

# plant_open <file> <call> <code>: a function that opens a file by its path at the end of the file,
# which the check must report for that file, naming the call.
plant_open() {
    printf '%s\n' "$3" >>"$TREE/$1"
    PLANTED+=("^$1: $2 ")
}

# The library calls that read by a path, in the places that read through the opener.
plant_open platform/audio/Mp3Library.cpp mpg123_open \
    'int PlantedOpen(mpg123_handle* handle, const char* path) { return mpg123_open(handle, path); }'
plant_open game/services/XmlNode.cpp fopen '#include <cstdio>
std::FILE* PlantedOpen(const char* path) { return std::fopen(path, "rb"); }'
plant_open framework/resources/LooseFile.cpp fstream '#include <fstream>
bool PlantedOpen(const char* path) { std::filebuf buffer; return buffer.open(path, std::ios::in); }'
plant_open platform/audio/SdlAudioDevice.cpp SDL_RWFromFile '#include <SDL.h>
bool PlantedLoad(const char* path, SDL_AudioSpec* spec, Uint8** data, Uint32* size)
{
    return SDL_LoadWAV(path, spec, data, size) != nullptr;
}'
plant_open platform/display/SdlScreen.cpp SDL_RWFromFile '#include <SDL.h>
SDL_Surface* PlantedIcon(const char* path) { return SDL_LoadBMP(path); }'

expect_planted opens "$TREE" ${BUILD:+"$BUILD"}

# plant <file> <header>: includes the header at the end of the file, which the check must then
# report at that line.
plant() {
    printf '#include "%s"\n' "$2" >>"$TREE/$1"
    PLANTED+=("^$1:$(wc -l <"$TREE/$1"): ")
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

expect_planted includes --includes-only "$TREE"

[ $failures -eq 0 ] || exit 1
echo "check-layers: the project's tree passes and every planted include and open is reported"
