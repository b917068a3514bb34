#!/usr/bin/env bash
# Plants one include or file read per case in a small tree and checks what the layer check says:
# "ok" when it must pass, otherwise the file:line it must report.
set -u
CHECK=$1
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

failures=0
# case <expected> <file> <include line>
case_() {
    local expected=$1 file=$2 include=$3 tree output status
    tree=$(mktemp -d "$WORK/tree.XXXX")
    mkdir -p "$tree/framework/core" "$tree/framework/app" "$tree/platform/system"
    touch "$tree/framework/core/Rect.h" "$tree/framework/app/VornAppBase.h" \
        "$tree/platform/system/Clock.h"
    mkdir -p "$tree/$(dirname "$file")"
    printf '#pragma once\n\n%s\n' "$include" >"$tree/$file"
    output=$("$CHECK" "$tree" 2>&1)
    status=$?
    if [ "$expected" = ok ]; then
        [ $status -eq 0 ] && return
        echo "FAIL: $file with '$include' was refused: $output" >&2
    else
        [ $status -ne 0 ] && grep -q "^$expected: " <<<"$output" && return
        echo "FAIL: $file with '$include' should report $expected, got ($status): $output" >&2
    fi
    failures=$((failures + 1))
}

# Lower layers and the platform are open to the layers above them.
case_ ok framework/graphics/Image.h '#include "framework/core/Rect.h"'
case_ ok framework/core/Paths.cpp '#include "platform/system/Clock.h"'
case_ ok tools/PakTool.cpp '#include "framework/app/VornAppBase.h"'
case_ ok platform/window/Window.cpp '#include <SDL2/SDL.h>'
case_ ok framework/widgets/Widget.cpp '#include "Widget.h"'
# A layer after the file's own, the game from tools, the framework from the platform.
case_ framework/graphics/Image.cpp:3 framework/graphics/Image.cpp \
    '#include "framework/app/VornAppBase.h"'
case_ framework/rasterizer/Rasterizer.cpp:3 framework/rasterizer/Rasterizer.cpp \
    '#include "framework/graphics/MemoryImage.h"'
case_ framework/widgets/Dialog.cpp:3 framework/widgets/Dialog.cpp \
    '#include "framework/diagnostics/CrashReporter.h"'
case_ tools/PakTool.cpp:3 tools/PakTool.cpp '#include "game/app/Main.h"'
case_ platform/system/Clock.cpp:3 platform/system/Clock.cpp '#include "framework/core/Rect.h"'
case_ framework/core/Rect.cpp:3 framework/core/Rect.cpp '#include "tests/framework/Fake.h"'
# The data manifest: open to the tools and the data lint, closed to the game; the rest of the
# tools stays closed to the game, and the manifest does not use the game.
case_ ok tools/datagen/Manifest.cpp '#include "tools/manifest/DataManifest.h"'
case_ ok game/lint/LintManifest.h '#include "tools/manifest/DataManifest.h"'
case_ game/app/CGameApp.cpp:3 game/app/CGameApp.cpp '#include "tools/manifest/DataManifest.h"'
case_ game/lint/Lint.cpp:3 game/lint/Lint.cpp '#include "tools/datagen/DataGenerator.h"'
case_ tools/manifest/DataManifest.h:3 tools/manifest/DataManifest.h \
    '#include "game/story/UserProfile.h"'
# A game folder the layer list does not know.
case_ game/extras/Thing.cpp game/extras/Thing.cpp '#include "framework/core/Rect.h"'
# System headers that only the platform may include.
case_ framework/graphics/Font.cpp:3 framework/graphics/Font.cpp '#include <ft2build.h>'
case_ game/app/Main.cpp:3 game/app/Main.cpp '#include <SDL.h>'
case_ framework/diagnostics/Http.cpp:3 framework/diagnostics/Http.cpp '#include <sys/socket.h>'
case_ framework/app/Plugins.cpp:3 framework/app/Plugins.cpp '#include <dlfcn.h>'
case_ tools/Fonts.cpp:3 tools/Fonts.cpp '#include <fontconfig/fontconfig.h>'

# Files read past the data file opener, outside the places named for it.
case_ framework/diagnostics/Map.cpp:3 framework/diagnostics/Map.cpp \
    'std::ifstream map(path, std::ios::binary);'
case_ game/services/Texts.cpp:3 game/services/Texts.cpp 'std::FILE* f = fopen(name, "rb");'
case_ platform/audio/Decoder.cpp:3 platform/audio/Decoder.cpp 'const int fd = ::open(path, O_RDONLY);'
case_ framework/app/Demo.cpp:3 framework/app/Demo.cpp 'auto text = ReadFileNoFollow(path, 64);'
case_ ok framework/app/Dump.cpp 'std::ofstream out(path); // written, not read'
case_ ok framework/sound/Mp3.cpp 'ok = decoder.open(&source) && device->Open(1);'
case_ ok framework/app/Notes.cpp '// an ifstream would wait on a named pipe'
case_ ok platform/system/PlainFile.cpp 'const int fd = ::open(path, O_RDONLY);'
case_ ok game/lint/Manifest.cpp 'std::ifstream in(path);'
case_ ok tools/DataGen.cpp 'std::ifstream in(path);'

[ $failures -eq 0 ] || exit 1
echo "check-layers: every planted case reported as expected"
