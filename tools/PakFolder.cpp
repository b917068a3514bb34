/*
 * Moves files between folders and archives: packing collects and sorts paths, then hands names,
 * contents and times to PakWriter, while listing and extraction load the archive into a
 * PakInterface and walk its index. Archived names use "\" and are turned back into "/" and checked
 * before anything is written. Extraction carries on past an entry it can't write and reports the
 * failure in its result.
 */
#include "tools/PakFolder.h"

#include "framework/resources/PakInterface.h"
#include "platform/system/FileSystem.h"
#include "tools/PakWriter.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace Vorn::Tools
{

namespace
{

// The 100-nanosecond ticks from 1601 to 1970: 11644473600 seconds times 10000000.
constexpr std::uint64_t kUnixEpochAsFileTime = 116444736000000000ULL;

// One second after the start of 1970 gives 116444736010000000; times before 1970 become 0.
std::uint64_t FileTimeOf(const fs::path& path)
{
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10000000>>;
    // The file clock's own epoch varies between platforms, so the time is first moved to the
    // system clock.
    auto written = std::chrono::file_clock::to_sys(fs::last_write_time(path));
    auto ticks = std::chrono::duration_cast<Ticks>(written.time_since_epoch()).count();
    return ticks < 0 ? 0 : kUnixEpochAsFileTime + static_cast<std::uint64_t>(ticks);
}

std::string ReadWhole(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::string StoredName(const fs::path& relative)
{
    std::string name = relative.generic_string();
    std::replace(name.begin(), name.end(), '/', '\\');
    return name;
}

// The path an archived name extracts to, or nothing when the name would leave the folder.
std::optional<fs::path> ExtractPath(const std::string& stored)
{
    std::string name = stored;
    // Must come before the path is split: where "\" is an ordinary character, "..\x" would pass as
    // one harmless component.
    std::replace(name.begin(), name.end(), '\\', '/');
    fs::path relative(name);
    // The system ends a file name at a zero byte, so the name checked here would not be the name
    // opened.
    if (name.empty() || relative.is_absolute() || name.back() == '/' ||
        name.find('\0') != std::string::npos)
        return std::nullopt;
    for (const fs::path& part : relative)
    {
        if (part == ".." || part == "." || part.empty())
            return std::nullopt;
    }
    return relative;
}

std::string ReadEntry(PakInterface& pak, const PakEntry& entry)
{
    PakFileHandle handle;
    // The entry is already known from the index, so no lookup by name is needed; pak must outlive
    // the handle.
    handle.entry = &entry;
    std::string data(entry.size, '\0');
    data.resize(pak.Read(data.data(), 1, data.size(), &handle));
    return data;
}

} // namespace

bool PakFolder::Pack(const fs::path& folder, const fs::path& archive, std::ostream& log)
{
    // Both sides are resolved before comparing, so a different spelling of the archive's path
    // still matches. The weak form also accepts an archive that doesn't exist yet.
    const fs::path output = fs::weakly_canonical(archive);
    std::vector<fs::path> files;
    for (const auto& item : fs::recursive_directory_iterator(folder))
    {
        if (item.is_regular_file() && fs::weakly_canonical(item.path()) != output)
            files.push_back(fs::relative(item.path(), folder));
    }
    // Directory iteration has no set order; sorting gives the same layout for the same files.
    std::sort(files.begin(), files.end());

    PakWriter writer;
    // Add throws on a name or file too large for the format, which happens before the archive is
    // opened for writing.
    for (const fs::path& file : files)
        writer.Add(StoredName(file), ReadWhole(folder / file), FileTimeOf(folder / file));
    if (!writer.Write(archive.string()))
    {
        log << "cannot write " << archive.string() << "\n";
        return false;
    }
    log << files.size() << " files packed into " << archive.string() << "\n";
    return true;
}

bool PakFolder::List(const fs::path& archive, std::ostream& out)
{
    PakInterface pak;
    if (!pak.AddPakFile(archive.string()))
        return false;
    for (const auto& [key, entry] : pak.GetIndex())
        out << entry.size << "\t" << entry.name << "\n";
    return true;
}

bool PakFolder::Extract(const fs::path& archive, const fs::path& folder, std::ostream& log)
{
    PakInterface pak;
    if (!pak.AddPakFile(archive.string()))
    {
        log << archive.string() << " is not a readable archive\n";
        return false;
    }
    bool complete = true;
    for (const auto& [key, entry] : pak.GetIndex())
    {
        auto relative = ExtractPath(entry.name);
        if (!relative)
        {
            std::string shown = entry.name;
            // Ends because the replacement is a backslash and the digit 0, not another zero byte.
            for (std::size_t zero; (zero = shown.find('\0')) != std::string::npos;)
                shown.replace(zero, 1, "\\0");
            log << "skipped unsafe name " << shown << "\n";
            complete = false;
            continue;
        }
        std::string why;
        if (!Platform::WriteFileBelow(folder, *relative, ReadEntry(pak, entry), &why))
        {
            log << "cannot write " << (folder / *relative).string() << ": " << why << "\n";
            complete = false;
        }
    }
    return complete;
}

} // namespace Vorn::Tools
