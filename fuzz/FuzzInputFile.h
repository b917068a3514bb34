#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>

// One input written to a file for readers that take file names, removed again when the object
// goes. The file lies in the working directory (names from data must lie inside it) and is
// named for this process, so parallel jobs do not meet.
class FuzzInputFile
{
public:
    FuzzInputFile(const std::string& extension, const std::uint8_t* data, std::size_t size)
        : mPath(ProcessName() + extension)
    {
        std::ofstream file(mPath, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    ~FuzzInputFile() { std::remove(mPath.c_str()); }
    FuzzInputFile(const FuzzInputFile&) = delete;
    FuzzInputFile& operator=(const FuzzInputFile&) = delete;

    const std::string& Path() const { return mPath; }

private:
    static const std::string& ProcessName()
    {
        static const std::string name = "vorn-fuzz-" + std::to_string(std::random_device{}());
        return name;
    }

    std::string mPath;
};
