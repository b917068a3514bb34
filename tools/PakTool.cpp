// vorn-pak: builds "main.pak" from a data folder, lists an archive or extracts it.
//
//   vorn-pak build <folder> [<archive>]     (archive defaults to main.pak)
//   vorn-pak list <archive>
//   vorn-pak extract <archive> <folder>

#include "framework/resources/PakInterface.h"
#include "tools/PakWriter.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{

constexpr std::uint64_t kUnixEpochAsFileTime = 116444736000000000ULL;

std::uint64_t FileTimeOf(const fs::path& path)
{
    auto written = std::chrono::file_clock::to_sys(fs::last_write_time(path));
    auto ticks =
        std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10000000>>>(
            written.time_since_epoch())
            .count();
    return ticks < 0 ? 0 : kUnixEpochAsFileTime + static_cast<std::uint64_t>(ticks);
}

std::string ReadWhole(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw std::runtime_error("cannot read " + path.string());
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::string StoredName(const fs::path& relative)
{
    std::string name = relative.generic_string();
    std::replace(name.begin(), name.end(), '/', '\\');
    return name;
}

int Build(const fs::path& folder, const fs::path& archive)
{
    const fs::path output = fs::weakly_canonical(archive);
    std::vector<fs::path> files;
    for (const auto& item : fs::recursive_directory_iterator(folder))
    {
        if (item.is_regular_file() && fs::weakly_canonical(item.path()) != output)
            files.push_back(fs::relative(item.path(), folder));
    }
    std::sort(files.begin(), files.end());

    Vorn::Tools::PakWriter writer;
    for (const fs::path& file : files)
        writer.Add(StoredName(file), ReadWhole(folder / file), FileTimeOf(folder / file));
    if (!writer.Write(archive.string()))
    {
        std::cerr << "vorn-pak: cannot write " << archive << "\n";
        return 1;
    }
    std::cout << files.size() << " files packed into " << archive.string() << "\n";
    return 0;
}

// The path an archived name extracts to, or nothing when the name would leave the folder.
std::optional<fs::path> ExtractPath(const std::string& stored)
{
    std::string name = stored;
    std::replace(name.begin(), name.end(), '\\', '/');
    fs::path relative(name);
    if (name.empty() || relative.is_absolute())
        return std::nullopt;
    for (const fs::path& part : relative)
    {
        if (part == ".." || part == ".")
            return std::nullopt;
    }
    return relative;
}

std::string ReadEntry(PakInterface& pak, const PakEntry& entry)
{
    PakFileHandle handle;
    handle.entry = &entry;
    std::string data(entry.size, '\0');
    data.resize(pak.Read(data.data(), 1, data.size(), &handle));
    return data;
}

int ListOrExtract(const fs::path& archive, const std::optional<fs::path>& folder)
{
    PakInterface pak;
    if (!pak.AddPakFile(archive.string()))
    {
        std::cerr << "vorn-pak: " << archive.string() << " is not a readable archive\n";
        return 1;
    }
    int failures = 0;
    for (const auto& [key, entry] : pak.GetIndex())
    {
        if (!folder)
        {
            std::cout << entry.size << "\t" << entry.name << "\n";
            continue;
        }
        auto relative = ExtractPath(entry.name);
        if (!relative)
        {
            std::cerr << "vorn-pak: skipped unsafe name " << entry.name << "\n";
            ++failures;
            continue;
        }
        fs::path target = *folder / *relative;
        fs::create_directories(target.parent_path());
        std::string data = ReadEntry(pak, entry);
        std::ofstream out(target, std::ios::binary | std::ios::trunc);
        out.write(data.data(), static_cast<std::streamsize>(data.size()));
        if (!out)
        {
            std::cerr << "vorn-pak: cannot write " << target.string() << "\n";
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}

int Usage()
{
    std::cerr << "usage: vorn-pak build <folder> [<archive>]\n"
                 "       vorn-pak list <archive>\n"
                 "       vorn-pak extract <archive> <folder>\n";
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    try
    {
        if (args.size() >= 2 && args.size() <= 3 && args[0] == "build")
            return Build(args[1], args.size() == 3 ? args[2] : "main.pak");
        if (args.size() == 2 && args[0] == "list")
            return ListOrExtract(args[1], std::nullopt);
        if (args.size() == 3 && args[0] == "extract")
            return ListOrExtract(args[1], fs::path(args[2]));
    }
    catch (const std::exception& error)
    {
        std::cerr << "vorn-pak: " << error.what() << "\n";
        return 1;
    }
    return Usage();
}
