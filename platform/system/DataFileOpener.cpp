#include "platform/system/DataFileOpener.h"

#include "platform/system/PlainFile.h"
#include "platform/system/RefusalCapture.h"
#include "platform/system/ShutdownRequest.h"
#include "platform/system/TextEncoding.h"
#include "platform/system/WarningOutput.h"
#include "platform/system/XmlTextLimits.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace Vorn::Platform
{

namespace
{

constexpr uint64_t kMiB = uint64_t{1} << 20;

struct KindBound
{
    DataKind kind;
    uint64_t maxBytes;
};

// Each far above what the game's own data needs (see the notes beside each).
constexpr KindBound kBounds[] = {
    {DataKind::Picture, 64 * kMiB},           // the largest sample picture: 43 KB
    {DataKind::Xml, XmlTextLimits::kMaxSize}, // 16 MiB; the largest sample file: 2 KB
    {DataKind::Texts, 16 * kMiB},             // the sample texts table: 33 KB
    {DataKind::FontDescriptor, 4 * kMiB},     // 4 KB
    {DataKind::Animation, 4 * kMiB},          // 1 KB; at most 10,000 key frames
    {DataKind::Sound, 128 * kMiB},            // 88 KB; a sound holds at most 64 MiB of samples
    {DataKind::Music, 512 * kMiB},            // 8 KB; streamed, never held whole
    {DataKind::Particles, XmlTextLimits::kMaxSize}, // 2 KB
    {DataKind::Archive, 4096 * kMiB},               // mapped, never read whole
    {DataKind::CardList, 1 * kMiB},                 // the sample's refused cards: 45 bytes
    {DataKind::Demo, 256 * kMiB},
    {DataKind::SymbolMap, 64 * kMiB},   // a large program's map: a few MB
    {DataKind::TuningSource, 4 * kMiB}, // a source file: a few dozen KB
    {DataKind::Other, 64 * kMiB},
};

// How a file's kind is known from its name: a whole file name ("vhw.dat") or an extension
// (".txt"), in a folder of a given name or in any (""). The first that matches counts.
struct NameRule
{
    const char* folder;
    const char* ending;
    DataKind kind;
};

constexpr NameRule kNameRules[] = {
    {"fonts", ".txt", DataKind::FontDescriptor},
    {"", "vhw.dat", DataKind::CardList},
    {"", "vhwb.dat", DataKind::CardList},
    {"", ".png", DataKind::Picture},
    {"", ".jpg", DataKind::Picture},
    {"", ".jpeg", DataKind::Picture},
    {"", ".tga", DataKind::Picture},
    {"", ".gif", DataKind::Picture},
    {"", ".j2k", DataKind::Picture},
    {"", ".jp2", DataKind::Picture},
    {"", ".xml", DataKind::Xml},
    {"", ".txt", DataKind::Texts},
    {"", ".anm", DataKind::Animation},
    {"", ".wav", DataKind::Sound},
    {"", ".ogg", DataKind::Sound},
    {"", ".au", DataKind::Sound},
    {"", ".mp3", DataKind::Sound},
    {"", ".ptc", DataKind::Particles},
    {"", ".pak", DataKind::Archive},
    {"", ".dmo", DataKind::Demo},
    {"", ".map", DataKind::SymbolMap},
};

char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c + 'a' - 'A') : c;
}

bool EndsWithFolded(std::string_view name, std::string_view ending)
{
    if (name.size() < ending.size())
        return false;
    return std::equal(ending.begin(), ending.end(), name.end() - ending.size(),
                      [&](char a, char b) { return a == Lower(b); });
}

bool IsNameSeparator(char c)
{
    return c == '/' || c == '\\';
}

// The name of the folder a file lies in: "fonts" for "fonts/a.txt" and for "x\fonts\a.txt".
std::string_view FolderOf(std::string_view name)
{
    const size_t file = name.find_last_of("/\\");
    if (file == std::string_view::npos)
        return {};
    const std::string_view parent = name.substr(0, file);
    const size_t start = parent.find_last_of("/\\");
    return start == std::string_view::npos ? parent : parent.substr(start + 1);
}

// Whether the name is the rule's: its file name or extension, in the rule's folder if it names
// one.
bool Matches(std::string_view name, const NameRule& rule)
{
    const std::string_view ending = rule.ending;
    if (!EndsWithFolded(name, ending))
        return false;
    const bool wholeName = ending.front() != '.';
    if (wholeName && name.size() > ending.size() &&
        !IsNameSeparator(name[name.size() - ending.size() - 1]))
        return false;
    const std::string_view folder = rule.folder;
    return folder.empty() ||
           (FolderOf(name).size() == folder.size() && EndsWithFolded(FolderOf(name), folder));
}

} // namespace

uint64_t DataFileOpener::MaxBytes(DataKind kind)
{
    for (const KindBound& bound : kBounds)
        if (bound.kind == kind)
            return bound.maxBytes;
    return MaxBytes(DataKind::Other);
}

DataKind DataFileOpener::KindOf(std::string_view name)
{
    for (const NameRule& rule : kNameRules)
        if (Matches(name, rule))
            return rule.kind;
    return DataKind::Other;
}

int DataFileOpener::Open(const std::filesystem::path& host, DataKind kind, std::string& problem)
{
    problem.clear();
    const int fd = PlainFile::OpenForReading(host.c_str());
    if (fd < 0)
    {
        if (errno != ENOENT && errno != ENOTDIR)
            problem = std::strerror(errno);
        return -1;
    }
    problem = PlainFile::Problem(fd, {MaxBytes(kind)});
    if (problem.empty())
        return fd;
    ::close(fd);
    return -1;
}

bool DataFileOpener::Accepts(const std::filesystem::path& host, DataKind kind,
                             std::string_view path)
{
    std::string problem;
    const int fd = Open(host, kind, problem);
    if (fd >= 0)
        ::close(fd);
    if (!problem.empty())
        Tell(path, problem);
    return problem.empty();
}

std::FILE* DataFileOpener::OpenStream(const std::filesystem::path& host, DataKind kind,
                                      const char* mode, std::string& problem)
{
    const int fd = Open(host, kind, problem);
    if (fd < 0)
        return nullptr;
    std::FILE* file = ::fdopen(fd, mode);
    if (file == nullptr)
    {
        problem = std::strerror(errno);
        ::close(fd);
    }
    return file;
}

bool DataFileOpener::Read(const std::filesystem::path& host, DataKind kind, std::string& bytes,
                          std::string& problem)
{
    bytes.clear();
    const int fd = Open(host, kind, problem);
    if (fd < 0)
        return false;
    problem = PlainFile::Read(fd, {MaxBytes(kind)}, bytes, &ShutdownRequest::Flag());
    ::close(fd);
    if (problem.empty())
        return true;
    bytes.clear();
    bytes.shrink_to_fit();
    return false;
}

std::optional<std::string> DataFileOpener::ReadNamed(std::string_view path, PathSource source,
                                                     DataKind kind, std::string* problem)
{
    const auto host = PathResolver::Shared().Find(path, source);
    std::string bytes;
    std::string why;
    if (host && Read(*host, kind, bytes, why))
        return bytes;
    if (why.empty())
        return std::nullopt;
    if (problem)
    {
        *problem = why;
        MarkTold(path);
    }
    else
        Tell(path, why);
    return std::nullopt;
}

void DataFileOpener::Tell(std::string_view path, const std::string& problem)
{
    if (!ShutdownRequest::Raised() && !RefusalCapture::Keep(path, problem))
        WarningOutput::WriteOncePerFile(Cp1251ToUtf8(path), problem + "; the file is not read");
}

void DataFileOpener::MarkTold(std::string_view path)
{
    WarningOutput::MarkTold(Cp1251ToUtf8(path));
}

} // namespace Vorn::Platform
