#pragma once

#include "tests/platform/system/TempFolder.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// A folder the program writes in ("inside") and one it must never touch ("outside", holding
// one file), with links planted inside that point out.
class PlantedLinks
{
public:
    static constexpr const char* kKept = "the user's own file";

    PlantedLinks()
    {
        std::filesystem::create_directories(Inside());
        temp_.MakeFile("outside/target", kKept);
    }

    std::filesystem::path Inside() const { return temp_.Path() / "inside"; }
    std::filesystem::path OutsideFolder() const { return temp_.Path() / "outside"; }

    // A link at the path below the inside folder to the outside file, or to the outside
    // folder itself.
    void PlantFileLink(const std::string& relative) const
    {
        Make(relative);
        std::filesystem::create_symlink(OutsideFolder() / "target", Inside() / relative);
    }
    void PlantFolderLink(const std::string& relative) const
    {
        Make(relative);
        std::filesystem::create_directory_symlink(OutsideFolder(), Inside() / relative);
    }

    // The outside folder still holds its one file, unchanged.
    bool OutsideUntouched() const { return Outside() == "target: " + std::string(kKept) + "\n"; }

    // What the outside folder holds: each file's name and text.
    std::string Outside() const
    {
        std::string listing;
        for (const auto& entry : std::filesystem::directory_iterator(OutsideFolder()))
        {
            std::ifstream file(entry.path(), std::ios::binary);
            listing += entry.path().filename().string() + ": " +
                       std::string(std::istreambuf_iterator<char>(file),
                                   std::istreambuf_iterator<char>()) +
                       "\n";
        }
        return listing;
    }

private:
    void Make(const std::string& relative) const
    {
        std::filesystem::create_directories((Inside() / relative).parent_path());
    }

    TempFolder temp_;
};
