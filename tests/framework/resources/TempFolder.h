/*
 * Gives a test a folder of its own by changing the process's working directory, so relative paths
 * used by the test and the code under test land there. Write and Read are static and follow the
 * current directory, so an instance must be alive while they are used with relative paths. Two
 * instances must not overlap across threads, as the directory is shared by the whole process.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

// A fresh folder that is made the working directory for one test and removed afterwards.
class TempFolder
{
public:
    TempFolder()
    {
        mPrevious = std::filesystem::current_path();
        mPath = std::filesystem::temp_directory_path() /
                ("vorn-resources-" + std::to_string(std::random_device{}()));
        // Clears leftovers if an earlier run happened to draw the same number.
        std::filesystem::remove_all(mPath);
        std::filesystem::create_directories(mPath);
        std::filesystem::current_path(mPath);
    }
    ~TempFolder()
    {
        // The folder is left before it is removed, since some systems refuse to delete the current
        // directory.
        std::filesystem::current_path(mPrevious);
        std::error_code ignored;
        // The overload with an error code does not throw for file system errors, which would end
        // the program from a destructor.
        std::filesystem::remove_all(mPath, ignored);
    }

    const std::filesystem::path& Path() const { return mPath; }

    // Replaces an existing file and makes missing parent folders. Binary mode keeps line ends and
    // encoded bytes exactly as given.
    static void Write(const std::filesystem::path& path, const std::string& bytes)
    {
        if (path.has_parent_path())
            std::filesystem::create_directories(path.parent_path());
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    // A file that cannot be opened gives an empty string, the same as an empty file.
    static std::string Read(const std::filesystem::path& path)
    {
        std::ifstream file(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

private:
    std::filesystem::path mPrevious;
    std::filesystem::path mPath;
};
