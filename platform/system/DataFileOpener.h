#pragma once

#include "platform/system/PathResolver.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Vorn::Platform
{

// The kinds of file the program reads, each within a bound of its own: the data folder's, and
// the few a developer puts beside them.
enum class DataKind
{
    Picture,
    Xml, // levels, comics, pictures' side files
    Texts,
    FontDescriptor,
    Animation,
    Sound,
    Music, // streamed while it plays
    Particles,
    Archive,  // "main.pak", mapped
    CardList, // the 3-D test's video-card lists "vhw.dat" and "vhwb.dat"
    Demo,
    SymbolMap,    // a linker map naming the functions of a crash report
    TuningSource, // a source file whose tunable values are read again while the game runs
    Other,
};

// The one way a data file is opened: as the user's own stores are, without waiting on anything
// that is not a plain file (a named pipe, a device), and only a plain file, or a link to one,
// no larger than the bound of its kind. Anything else is read as if it were missing and told in
// one warning line per file a run, naming the file and why.
//
//   auto bytes = DataFileOpener::ReadNamed("data/gametexts.txt", PathSource::Data,
//                                          DataKind::Texts);
class DataFileOpener
{
public:
    // The most bytes a file of the kind may hold.
    static uint64_t MaxBytes(DataKind kind);
    // The kind of a file by its name: a font descriptor is a ".txt" in "fonts", the card lists
    // go by their names, anything else by its extension, letter case aside; Other when the
    // program knows none of these.
    static DataKind KindOf(std::string_view name);

    // The read-only descriptor of the file at a host path (closed on exec), or -1: problem is
    // then empty when the file is missing, else why it is refused.
    static int Open(const std::filesystem::path& host, DataKind kind, std::string& problem);
    // The same as a stream opened with an fopen read mode ("rb"); null when missing or refused.
    static std::FILE* OpenStream(const std::filesystem::path& host, DataKind kind, const char* mode,
                                 std::string& problem);
    // Whether the file at a host path opens as a data file of the kind, for a reader that opens
    // it by other means (a decoding library); false for a refused file, which is told about
    // under the program's path (see Tell).
    static bool Accepts(const std::filesystem::path& host, DataKind kind, std::string_view path);
    // The file read whole; false when it is missing, refused or unreadable (problem says why),
    // or when the program is asked to end while it is read.
    static bool Read(const std::filesystem::path& host, DataKind kind, std::string& bytes,
                     std::string& problem);

    // The file a program's path names (found as PathResolver::Shared finds it from source),
    // read whole; none when it is missing or cannot be read. Why it cannot be read is told
    // (see Tell), unless problem is given: then it says why, for a line of the caller's own,
    // and the file counts as told about.
    static std::optional<std::string> ReadNamed(std::string_view path, PathSource source,
                                                DataKind kind, std::string* problem = nullptr);

    // "<path>: <problem>; the file is not read" the first time the path (the program's narrow
    // text) is told about in the run; nothing once the program is asked to end. Kept instead
    // while a RefusalCapture lives on the calling thread.
    static void Tell(std::string_view path, const std::string& problem);
    // Counts the path as told about by a line of the caller's own: Tell says nothing more.
    static void MarkTold(std::string_view path);
};

} // namespace Vorn::Platform
