#!/usr/bin/env bash
# Plants one include or file open per case in a small tree and checks what the layer check says:
# "ok" when it must pass, otherwise the file:line it must report. The includes are checked alone
# (--includes-only, no compiler); the run that compiles reports them too.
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
    mkdir -p "$tree/framework/widgets"
    touch "$tree/framework/core/Rect.h" "$tree/framework/app/VornAppBase.h" \
        "$tree/platform/system/Clock.h" "$tree/framework/widgets/Widget.h"
    mkdir -p "$tree/$(dirname "$file")"
    printf '#pragma once\n\n%s\n' "$include" >"$tree/$file"
    output=$("$CHECK" --includes-only "$tree" 2>&1)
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

# Each way of opening a file by its path, planted past the data file opener outside the places
# named for it, is reported once, naming the call, however it is written: the check judges what
# the compiled code calls. All are planted in one tree, each in a file of its own.
PLANTED=$WORK/planted
PLANTED_CALLS=()
# plant <file> <call>, the code on standard input: a source the check must report for that call
# alone ("" for a file it judges through another). SDL_image, SDL_mixer and SDL_ttf, not
# installed, are declared.
plant() {
    mkdir -p "$PLANTED/$(dirname "$1")"
    cat >"$PLANTED/$1"
    if [ -n "$2" ]; then PLANTED_CALLS+=("$1 $2"); fi
}
# The forms of writing a call that a reading of the text took for no call.
plant framework/core/Shell.cpp popen <<'CODE'
#include <cstdio>
int Lines() { std::FILE* out = popen("cat save.dat", "r"); return out ? pclose(out) : -1; }
CODE
plant framework/core/Pointer.cpp open <<'CODE'
#include <fcntl.h>
int (*const opener)(const char*, int, ...) = ::open;
int Read(const char* path) { return opener(path, O_RDONLY); }
CODE
plant framework/core/Reference.cpp open <<'CODE'
#include <fcntl.h>
int Read(const char* path) { auto& opener = ::open; return opener(path, O_RDONLY); }
CODE
plant framework/core/Invoke.cpp open <<'CODE'
#include <fcntl.h>
#include <functional>
int Read(const char* path) { return std::invoke(::open, path, O_RDONLY); }
CODE
plant framework/core/Split.cpp open <<'CODE'
#include <fcntl.h>
int Read(const char* path) { return ::open
    (path, O_RDONLY); }
CODE
plant framework/core/Star.cpp open <<'CODE'
#include <fcntl.h>
int Read(const char* path) { return 1
    * ::open(path, O_RDONLY); }
CODE
plant framework/resources/Inline.cpp fopen <<'CODE'
#include "framework/resources/Inline.inl"
CODE
plant framework/resources/Inline.inl "" <<'CODE'
#include <cstdio>
inline std::FILE* Read(const char* path) { return std::fopen(path, "rb"); }
std::FILE* (*const reader)(const char*) = Read;
CODE
plant framework/resources/Other.cxx fopen <<'CODE'
#include <cstdio>
std::FILE* Read(const char* path) { return std::fopen(path, "rb"); }
CODE
plant framework/core/Number.cpp syscall <<'CODE'
#include <sys/syscall.h>
#include <unistd.h>
long Read(const char* path) { return syscall(__NR_open, path, 0); }
CODE
plant framework/core/Shared.cpp shm_open <<'CODE'
#include <fcntl.h>
#include <sys/mman.h>
int Read(const char* name) { return shm_open(name, O_RDONLY, 0); }
CODE
plant platform/display/Texture.cpp IMG_Load <<'CODE'
extern "C" void* IMG_LoadTexture(void* renderer, const char* file);
void* Load(void* renderer, const char* path) { return IMG_LoadTexture(renderer, path); }
CODE
plant platform/fonts/Ttf.cpp TTF_OpenFont <<'CODE'
extern "C" void* TTF_OpenFontDPI(const char* file, int size, unsigned h, unsigned v);
void* Load(const char* path) { return TTF_OpenFontDPI(path, 12, 96, 96); }
CODE
plant platform/fonts/Glyphs.cpp FT_New_Face <<'CODE'
#include <ft2build.h>
#include FT_FREETYPE_H
FT_Face Load(FT_Library library, const char* path)
{
    FT_Open_Args args{};
    args.flags = FT_OPEN_PATHNAME;
    args.pathname = const_cast<char*>(path);
    FT_Face face = nullptr;
    FT_Open_Face(library, &args, 0, &face);
    return face;
}
CODE
plant framework/app/Alias.cpp copy_file <<'CODE'
#include <filesystem>
namespace files = std::filesystem;
bool Keep(const files::path& from, const files::path& to) { return files::copy_file(from, to); }
CODE
plant framework/app/Using.cpp copy_file <<'CODE'
#include <filesystem>
using namespace std::filesystem;
bool Keep(const path& from, const path& to) { return copy_file(from, to); }
CODE
# More forms: a macro, a template, a lambda, a name given in assembly, a call looked up by its
# name, a stream made by a helper from a path object, an inline function of a header.
plant framework/core/Macro.cpp fopen <<'CODE'
#include <cstdio>
#define OPEN_IT(path) f##open(path, "rb")
std::FILE* Read(const char* path) { return OPEN_IT(path); }
CODE
plant game/services/Template.cpp fopen <<'CODE'
#include <cstdio>
template <class Name> std::FILE* Read(Name path) { return std::fopen(path, "rb"); }
std::FILE* ReadText(const char* path) { return Read(path); }
CODE
plant game/services/Lambda.cpp fopen <<'CODE'
#include <cstdio>
std::FILE* Read(const char* path) { return [](auto name) { return std::fopen(name, "rb"); }(path); }
CODE
plant game/story/Label.cpp open <<'CODE'
extern "C" int Quiet(const char* path, int flags) __asm__("open");
int Read(const char* path) { return Quiet(path, 0); }
CODE
plant platform/window/Lookup.cpp dlsym <<'CODE'
#include <dlfcn.h>
using Opener = int (*)(const char*, int);
int Read(const char* path) { return reinterpret_cast<Opener>(dlsym(RTLD_DEFAULT, "open"))(path, 0); }
CODE
plant framework/diagnostics/Made.cpp fstream <<'CODE'
#include <filesystem>
#include <fstream>
#include <memory>
auto Read(const std::filesystem::path& path) { return std::make_unique<std::ifstream>(path); }
CODE
plant framework/sound/Helper.h "" <<'CODE'
#include <cstdio>
inline std::FILE* Read(const char* path) { return std::fopen(path, "rb"); }
CODE
plant framework/sound/Player.cpp fopen <<'CODE'
#include "framework/sound/Helper.h"
std::FILE* Play(const char* path) { return Read(path); }
CODE
plant framework/app/Spawn.cpp posix_spawn_file_actions_addopen <<'CODE'
#include <fcntl.h>
#include <spawn.h>
int Into(posix_spawn_file_actions_t* actions, const char* path)
{
    return posix_spawn_file_actions_addopen(actions, 0, path, O_RDONLY, 0);
}
CODE
# Each library's and the system's calls, and the platform's own below the opener.
plant framework/app/Demo.cpp ReadFileNoFollow <<'CODE'
#include <cstddef>
#include <string>
namespace vorn { std::string ReadFileNoFollow(const std::string& path, std::size_t most); }
std::string Read(const std::string& path) { return vorn::ReadFileNoFollow(path, 64); }
CODE
plant platform/audio/Mp3Stream.cpp mpg123_open <<'CODE'
#include <mpg123.h>
int Load(mpg123_handle* handle, const char* path) { return mpg123_open(handle, path); }
CODE
plant game/services/XmlFile.cpp LoadFile <<'CODE'
#include <tinyxml.h>
bool Load(TiXmlDocument& document, const char* path) { return document.LoadFile(path); }
CODE
plant game/story/Saved.cpp LoadFile <<'CODE'
#include <tinyxml.h>
bool Save(TiXmlDocument& document, const char* path) { return document.SaveFile(path); }
CODE
plant framework/resources/Raw.cpp fstream <<'CODE'
#include <fstream>
bool Load(const char* path) { std::filebuf buffer; return buffer.open(path, std::ios::in); }
CODE
plant framework/diagnostics/Map.cpp fstream <<'CODE'
#include <fstream>
#include <string>
bool Load(const std::string& path) { std::ifstream map(path, std::ios::binary); return bool(map); }
CODE
plant framework/app/Dump.cpp fstream <<'CODE'
#include <fstream>
void Dump(const char* path) { std::ofstream out(path); out << 1; }
CODE
plant framework/app/Log.cpp fstream <<'CODE'
#include <fstream>
void Log(const char* path) { std::fstream log; log.open(path); log << 1; }
CODE
plant game/services/Texts.cpp fopen <<'CODE'
#include <cstdio>
std::FILE* Load(const char* name) { return std::fopen(name, "rb"); }
CODE
plant framework/core/Console.cpp freopen <<'CODE'
#include <cstdio>
void Console(const char* path) { std::freopen(path, "r", stdin); }
CODE
plant platform/audio/Decoder.cpp open <<'CODE'
#include <fcntl.h>
int Load(const char* path) { return ::open(path, O_RDONLY); }
CODE
plant platform/audio/Folder.cpp openat <<'CODE'
#include <fcntl.h>
int Load(int folder, const char* name) { return openat(folder, name, O_RDONLY); }
CODE
plant framework/core/Raw.cpp syscall <<'CODE'
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>
long Load(const char* path) { return syscall(SYS_openat, AT_FDCWD, path, 0); }
CODE
plant framework/core/Temp.cpp mkstemp <<'CODE'
#include <cstdlib>
int Make(char* name) { return mkstemp(name); }
CODE
plant framework/core/Create.cpp creat <<'CODE'
#include <fcntl.h>
int Make(const char* name) { return creat(name, 0600); }
CODE
plant platform/window/Rw.cpp SDL_RWFromFile <<'CODE'
#include <SDL.h>
SDL_RWops* Load(const char* path) { return SDL_RWFromFile(path, "rb"); }
CODE
plant platform/audio/Wav.cpp SDL_RWFromFile <<'CODE'
#include <SDL.h>
bool Load(const char* path, SDL_AudioSpec* spec, Uint8** bytes, Uint32* length)
{
    return SDL_LoadWAV(path, spec, bytes, length) != nullptr;
}
CODE
plant platform/display/Icon.cpp SDL_RWFromFile <<'CODE'
#include <SDL.h>
SDL_Surface* Icon() { return SDL_LoadBMP("icon.bmp"); }
CODE
plant platform/window/Everything.cpp SDL_LoadFile <<'CODE'
#include <SDL.h>
void* Load(const char* path, size_t* size) { return SDL_LoadFile(path, size); }
CODE
plant platform/display/Png.cpp IMG_Load <<'CODE'
extern "C" void* IMG_Load(const char* file);
void* Load(const char* path) { return IMG_Load(path); }
CODE
plant platform/audio/Music.cpp Mix_LoadWAV <<'CODE'
extern "C" void* Mix_LoadMUS(const char* file);
void* Load(const char* path) { return Mix_LoadMUS(path); }
CODE
plant platform/audio/Ogg.cpp ov_fopen <<'CODE'
#include <vorbis/vorbisfile.h>
int Load(const char* path, OggVorbis_File* file) { return ov_fopen(path, file); }
CODE
plant framework/resources/Png.cpp png_image_begin_read_from_file <<'CODE'
#include <png.h>
int Load(png_image* image, const char* path) { return png_image_begin_read_from_file(image, path); }
CODE
plant platform/codecs/J2k.cpp opj_stream_create_file_stream <<'CODE'
#include <openjpeg.h>
opj_stream_t* Load(const char* path) { return opj_stream_create_default_file_stream(path, OPJ_TRUE); }
CODE
plant framework/resources/Gz.cpp gzopen <<'CODE'
#include <zlib.h>
gzFile Load(const char* path) { return gzopen(path, "rb"); }
CODE
plant platform/fonts/Faces.cpp FT_New_Face <<'CODE'
#include <ft2build.h>
#include FT_FREETYPE_H
FT_Error Load(FT_Library library, const char* path, FT_Face* face)
{
    return FT_New_Face(library, path, 0, face);
}
CODE
plant platform/fonts/Fonts.cpp FcConfigParseAndLoad <<'CODE'
#include <fontconfig/fontconfig.h>
FcBool Add(const char* file) { return FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>(file)); }
CODE
plant framework/app/Copy.cpp copy_file <<'CODE'
#include <filesystem>
void Copy(const std::filesystem::path& from, const std::filesystem::path& to) { std::filesystem::copy(from, to); }
CODE
plant platform/window/Plugin.cpp dlopen <<'CODE'
#include <dlfcn.h>
void* Plugin(const char* path) { return dlopen(path, RTLD_NOW); }
CODE
# A place named for some calls is refused the others.
plant platform/audio/Mp3Library.cpp mpg123_open <<'CODE'
#include <mpg123.h>
int Load(mpg123_handle* handle, const char* path) { return mpg123_open(handle, path); }
CODE
plant platform/fonts/FontFace.cpp SDL_RWFromFile <<'CODE'
#include <SDL.h>
SDL_RWops* Load(const char* path) { return SDL_RWFromFile(path, "rb"); }
CODE
output=$("$CHECK" "$PLANTED" 2>&1) && {
    echo "FAIL: the planted opens passed" >&2
    failures=$((failures + 1))
}
for planted in "${PLANTED_CALLS[@]}"; do
    read -r file call <<<"$planted"
    [ "$(grep -c "^$file: " <<<"$output")" -eq 1 ] && grep -q "^$file: $call " <<<"$output" &&
        continue
    echo "FAIL: $file should report $call alone, got: $(grep "^$file: " <<<"$output")" >&2
    failures=$((failures + 1))
done
[ "$(grep -c "^[a-z]*/[^ ]*: " <<<"$output")" -eq ${#PLANTED_CALLS[@]} ] || {
    echo "FAIL: the check reported more than the planted opens: $output" >&2
    failures=$((failures + 1))
}

# Code that opens nothing by a path, or opens where that is allowed, passes: the same names as
# members, in comments and texts, calls on a source or a descriptor, a stream never opened; the
# places named for their calls, and tools, which run beside the build.
PLANTED=$WORK/clean
plant framework/sound/Mp3.cpp "" <<'CODE'
struct Decoder { bool open(const void*) { return true; } };
// an ifstream would wait on a named pipe
const char* help = "use fopen(path) or SDL_LoadBMP(path)";
bool Start(Decoder& decoder, const void* source) { return decoder.open(source); }
CODE
plant platform/audio/Wav.cpp "" <<'CODE'
#include <SDL.h>
#include <mpg123.h>
#include <fstream>
bool Load(SDL_RWops* rw, SDL_AudioSpec* spec, Uint8** bytes, Uint32* length)
{
    std::ifstream never;
    return SDL_LoadWAV_RW(rw, 0, spec, bytes, length) != nullptr && !never.is_open();
}
int Stream(mpg123_handle* handle, void* source) { return mpg123_open_handle(handle, source); }
CODE
plant framework/core/Lists.cpp "" <<'CODE'
#include <algorithm>
#include <cstdio>
void Copy(const int* from, int* to) { std::copy(from, from + 2, to); }
std::FILE* Wrap(int fd) { return fdopen(fd, "rb"); }
CODE
plant platform/system/PlainFile.cpp "" <<'CODE'
#include <fcntl.h>
int Read(const char* path) { return ::open(path, O_RDONLY); }
CODE
plant platform/system/DataFileOpener.cpp "" <<'CODE'
#include <cstdio>
std::FILE* Read(const char* path) { return std::fopen(path, "rb"); }
CODE
plant platform/audio/Mp3Library.cpp "" <<'CODE'
#include <dlfcn.h>
void* Load() { return dlopen("libmpg123.so.0", RTLD_NOW); }
CODE
plant platform/fonts/FontFace.cpp "" <<'CODE'
#include <ft2build.h>
#include FT_FREETYPE_H
FT_Error Load(FT_Library library, const char* path, FT_Face* face)
{
    return FT_New_Face(library, path, 0, face);
}
CODE
plant game/lint/Manifest.cpp "" <<'CODE'
#include <fstream>
bool Read(const char* path) { std::ifstream in(path); return bool(in); }
CODE
plant tools/DataGen.cpp "" <<'CODE'
#include <fstream>
bool Read(const char* path) { std::ifstream in(path); return bool(in); }
CODE
output=$("$CHECK" "$PLANTED" 2>&1) || {
    echo "FAIL: code that opens nothing past the opener was refused: $output" >&2
    failures=$((failures + 1))
}

# A source the check cannot compile cannot be judged: it is reported, and so is an include out of
# order beside it.
PLANTED=$WORK/broken
plant framework/core/Broken.cpp "" <<'CODE'
int Read(const char* path) { return ::open(path, 0) }
CODE
plant framework/core/Upward.h "" <<'CODE'
#include "framework/app/VornAppBase.h"
CODE
output=$("$CHECK" "$PLANTED" 2>&1)
if [ $? -eq 0 ] || ! grep -q "^framework/core/Broken.cpp: cannot be compiled" <<<"$output" ||
    ! grep -q "^framework/core/Upward.h:1: " <<<"$output"; then
    echo "FAIL: a source that does not compile and an include out of order should be reported, got: $output" >&2
    failures=$((failures + 1))
fi

[ $failures -eq 0 ] || exit 1
echo "check-layers: every planted case reported as expected"
