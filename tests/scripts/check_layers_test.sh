#!/usr/bin/env bash
# Plants one include or file open per case in a small tree and checks what the layer check says:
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

# Each kind of call that opens a file by its path, planted past the data file opener outside the
# places named for it, is reported once, at its line, naming the call.
# opens <file> <call> <code>
opens() {
    local file=$1 call=$2 code=$3 tree output
    tree=$(mktemp -d "$WORK/tree.XXXX")
    mkdir -p "$tree/$(dirname "$file")"
    printf '#pragma once\n\n%s\n' "$code" >"$tree/$file"
    output=$("$CHECK" "$tree" 2>&1) && {
        echo "FAIL: $file with '$code' passed" >&2
        failures=$((failures + 1))
        return
    }
    [ "$(grep -c "^$file:" <<<"$output")" -eq 1 ] && grep -q "^$file:3: $call " <<<"$output" &&
        return
    echo "FAIL: $file with '$code' should report $file:3 and $call once, got: $output" >&2
    failures=$((failures + 1))
}
opens platform/audio/Mp3Stream.cpp mpg123_open 'if (mpg123_open(handle, path.c_str()) != MPG123_OK)'
opens game/services/XmlFile.cpp LoadFile 'ok = document.LoadFile(path.c_str());'
opens framework/resources/Raw.cpp filebuf 'std::filebuf buffer; buffer.open(path, std::ios::in);'
opens platform/audio/Wav.cpp SDL_LoadWAV 'SDL_LoadWAV(path, &spec, &bytes, &length);'
opens platform/display/Icon.cpp SDL_LoadBMP 'SDL_Surface* icon = SDL_LoadBMP("icon.bmp");'
opens framework/diagnostics/Map.cpp ifstream 'std::ifstream map(path, std::ios::binary);'
opens framework/app/Dump.cpp ofstream 'std::ofstream out(path);'
opens framework/app/Log.cpp fstream 'std::fstream log; log.open(path);'
opens game/services/Texts.cpp fopen 'std::FILE* f = std::fopen(name, "rb");'
opens framework/core/Console.cpp freopen 'freopen(path, "r", stdin);'
opens platform/audio/Decoder.cpp open 'const int fd = ::open(path, O_RDONLY);'
opens platform/audio/Folder.cpp openat 'const int fd = openat(folder, name, O_RDONLY);'
opens framework/core/Raw.cpp SYS_openat 'syscall(SYS_openat, AT_FDCWD, path, 0);'
opens framework/core/Temp.cpp mkstemp 'const int fd = mkstemp(name);'
opens platform/window/Rw.cpp SDL_RWFromFile 'SDL_RWops* rw = SDL_RWFromFile(path, "rb");'
opens platform/display/Png.cpp IMG_Load 'SDL_Surface* picture = IMG_Load(path);'
opens platform/audio/Music.cpp Mix_LoadMUS 'Mix_Music* music = Mix_LoadMUS(path);'
opens game/story/Saved.cpp SaveFile 'document->SaveFile(path);'
opens platform/audio/Ogg.cpp ov_fopen 'ov_fopen(path, &file);'
opens framework/resources/Png.cpp png_image_begin_read_from_file \
    'png_image_begin_read_from_file(&image, path);'
opens platform/codecs/J2k.cpp opj_stream_create_default_file_stream \
    'stream = opj_stream_create_default_file_stream(path, OPJ_TRUE);'
opens framework/resources/Gz.cpp gzopen 'gzFile file = gzopen(path, "rb");'
opens platform/fonts/Glyphs.cpp FT_New_Face 'FT_New_Face(library, path, 0, &face);'
opens platform/fonts/Fonts.cpp FcConfigAppFontAddFile 'FcConfigAppFontAddFile(nullptr, file);'
opens framework/app/Copy.cpp copy 'std::filesystem::copy(from, to);'
opens framework/app/Backup.cpp copy_file 'fs::copy_file(from, to);'
opens platform/window/Plugin.cpp dlopen 'void* plugin = dlopen(path, RTLD_NOW);'
opens framework/app/Demo.cpp ReadFileNoFollow 'auto text = ReadFileNoFollow(path, 64);'
# A place named for some calls is refused the others.
opens platform/audio/Mp3Library.cpp mpg123_open 'mpg123_open(handle, path);'
opens platform/fonts/FontFace.cpp SDL_RWFromFile 'SDL_RWops* rw = SDL_RWFromFile(path, "rb");'

# The same names as members, in other words, in comments and texts, and through the opener.
case_ ok framework/sound/Mp3.cpp 'ok = decoder.open(&source) && device->Open(1);'
case_ ok framework/app/Notes.cpp '// an ifstream would wait on a named pipe'
case_ ok framework/app/Help.cpp 'Tell("use fopen(path) or SDL_LoadBMP(path)");'
case_ ok platform/audio/Mp3Stream.cpp 'mpg123_open_handle(handle, &source);'
case_ ok platform/audio/Wav.cpp 'SDL_LoadWAV_RW(rw, 1, &spec, &bytes, &length);'
case_ ok framework/core/Lists.cpp 'std::copy(from.begin(), from.end(), to); bool open = true;'
# The places named for their calls, and tools, which run beside the build.
case_ ok platform/system/PlainFile.cpp 'const int fd = ::open(path, O_RDONLY);'
case_ ok platform/system/DataFileOpener.cpp 'std::FILE* file = std::fopen(path, "rb");'
case_ ok platform/audio/Mp3Library.cpp 'void* handle = dlopen("libmpg123.so.0", RTLD_NOW);'
case_ ok platform/fonts/FontFace.cpp 'FT_New_Face(library, path, 0, &face);'
case_ ok game/lint/Manifest.cpp 'std::ifstream in(path);'
case_ ok tools/DataGen.cpp 'std::ifstream in(path);'

[ $failures -eq 0 ] || exit 1
echo "check-layers: every planted case reported as expected"
