#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

// The readers take file names, so each input is written to one file of this process, in the
// working directory.
class FuzzInputFile
{
public:
    // A relative name in the working directory: names from data must lie inside it.
    explicit FuzzInputFile(const std::string& extension)
        : mPath("vorn-fuzz-" + std::to_string(std::random_device{}()) + extension)
    {
    }
    ~FuzzInputFile() { std::filesystem::remove(mPath); }

    const std::string& Write(const std::uint8_t* data, std::size_t size)
    {
        std::ofstream file(mPath, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        return mPath;
    }

private:
    std::string mPath;
};
