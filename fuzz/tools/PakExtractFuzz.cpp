// Extracts the input as an archive into a folder that holds links to a folder beside it: the
// links are never written through and nothing appears outside the folder.
#include "fuzz/FuzzInputFile.h"
#include "platform/system/FileSystem.h"
#include "tools/PakFolder.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace
{

// The files of this process, in the working directory.
const fs::path& Root()
{
    static const fs::path root = "vorn-fuzz-extract-" + std::to_string(std::random_device{}());
    return root;
}

std::string Listing(const fs::path& folder)
{
    std::string listing;
    for (const auto& item : fs::recursive_directory_iterator(folder))
    {
        listing += item.path().string() + "\n";
        if (item.is_regular_file())
        {
            std::ifstream file(item.path(), std::ios::binary);
            listing += std::string(std::istreambuf_iterator<char>(file), {}) + "\n";
        }
    }
    return listing;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const FuzzInputFile input(".pak", data, size);
    const fs::path outside = Root() / "outside";
    const fs::path target = Root() / "target";
    fs::create_directories(outside / "inner");
    fs::create_directories(target);
    std::ofstream(outside / "file") << "outside";
    fs::create_directory_symlink(fs::absolute(outside), target / "dir");
    fs::create_symlink(fs::absolute(outside / "file"), target / "file");
    const std::string before = Listing(outside);

    std::ostringstream log;
    Vorn::Tools::PakFolder::Extract(input.Path(), target, log);
    if (Listing(outside) != before || !fs::is_symlink(target / "dir") ||
        !fs::is_symlink(target / "file"))
        std::abort();
    for (const auto& item : fs::directory_iterator(Root()))
        if (item.path() != outside && item.path() != target)
            std::abort();
    Vorn::Platform::RemoveTree(Root());
    return 0;
}
