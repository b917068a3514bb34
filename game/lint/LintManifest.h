#pragma once

#include <string>
#include <vector>

namespace Vorn
{

// The generator's manifest (sample/manifest.xml of the build) as the data lint reads it:
// per level its board objects with their hit points, and its zones.
struct LintManifest
{
    struct Object
    {
        std::string name;
        int queue = 1;
        int x = 0, y = 0, width = 0, height = 0;
        int hitX = 0, hitY = 0;
    };
    struct Zone
    {
        std::string name;
        std::string target;
    };
    struct Level
    {
        std::string path;
        std::vector<Object> objects;
        std::vector<Zone> zones;
    };

    // False when the file cannot be read.
    bool Read(const std::string& path);
    bool Parse(const std::string& text);

    std::vector<Level> levels;
};

} // namespace Vorn
