#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Vorn
{

// The generator's manifest (sample/manifest.xml of the build) as the data lint reads it:
// per level its type, its board objects with their hit points, and its zones; the objects the
// chapters' states add to levels or take from them.
struct LintManifest
{
    struct Object
    {
        std::string name;
        std::string picture;
        int queue = 1;
        int x = 0, y = 0, width = 0, height = 0;
        int hitX = 0, hitY = 0;
    };
    struct Zone
    {
        std::string name;
        std::string target;
        int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    };
    // Text the generator wrote on a picture: the box it covers and its colour (0xRRGGBB);
    // frame numbers number the cells of a strip.
    struct Label
    {
        std::string picture;
        std::string text;
        int x = 0, y = 0, width = 0, height = 0;
        uint32_t rgb = 0;
        bool frameNumber = false;
    };
    struct Level
    {
        std::string path;
        std::string type; // the level_type written, "xo" for a location
        std::vector<Object> objects;
        std::vector<Zone> zones;
    };
    // An object a story state has added to a level (at its place and layer) or taken from it.
    struct Placement
    {
        std::string level;
        std::string picture;
        int x = 0, y = 0, layer = 254;
    };
    // The objects a chapter's start or end state has added to levels and taken from them, and
    // the zones it has turned off, on and unlocked.
    struct State
    {
        std::string name;
        std::vector<Placement> added, deleted;
        std::vector<std::string> disabledZones, enabledZones, unlockedZones;
    };

    // False when the file cannot be read.
    bool Read(const std::string& path);
    bool Parse(const std::string& text);

    std::vector<Level> levels;
    std::vector<Label> labels;
    std::vector<State> states;
};

} // namespace Vorn
