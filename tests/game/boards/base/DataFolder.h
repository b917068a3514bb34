#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace VornTest
{

// A data folder of a test's own that is the working directory while it lives, as the game's
// data folder is; Write puts a file into it.
class DataFolder
{
public:
    explicit DataFolder(const std::string& name)
        : folder(std::filesystem::temp_directory_path() / (name + "_" + std::to_string(getpid()))),
          before(std::filesystem::current_path())
    {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        std::filesystem::current_path(folder);
    }
    ~DataFolder()
    {
        std::filesystem::current_path(before);
        std::error_code error;
        std::filesystem::remove_all(folder, error);
    }
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;

    void Write(const std::string& path, const std::string& text) const
    {
        const std::filesystem::path file = folder / path;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    const std::filesystem::path& Path() const { return folder; }

private:
    std::filesystem::path folder;
    std::filesystem::path before;
};

} // namespace VornTest
