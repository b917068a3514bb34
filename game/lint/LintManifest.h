#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Vorn
{

// The generator's manifest (sample/manifest.xml of the build) as the data lint reads it:
// per level its type, its board objects with their hit points, and its zones; the objects the
// chapters' states add to levels or take from them; the story spans of texts and the items'
// names.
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
        std::string called; // the place's name in the texts, if it has one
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
        std::string level; // where the player stands in it, "" when not given
    };

    // The span of the story a text is written for ("since", "until"), or for a note the fact
    // that holds once what it asks for is done ("done"); facts as the harness reads them.
    struct TextState
    {
        int id = 0;
        std::string since, until, done;
    };
    // An item's one name in the texts, the zones where it is used and the place it is found at
    // as the texts name it; for an item the code makes, also its texts and pictures (ids and
    // paths as the data files give them).
    struct Item
    {
        std::string name;
        std::string called;
        std::vector<std::string> usedAt;
        std::string foundAt;
        std::string text, itemText, itemImage, image;
    };
    // A shape the generator drew onto a picture besides its own: the box it covers.
    struct Mark
    {
        std::string picture;
        int x = 0, y = 0, width = 0, height = 0;
    };

    // False when the file cannot be read.
    bool Read(const std::string& path);
    bool Parse(const std::string& text);

    std::vector<Level> levels;
    std::vector<Label> labels;
    std::vector<State> states;
    std::vector<TextState> textStates;
    std::vector<Item> items;
    std::vector<Mark> marks;

    // The declared item of that name, or null.
    const Item* FindItem(const std::string& name) const;
    // The zone of that name on any level (the first), or null.
    const Zone* FindZone(const std::string& name) const;
    // The words written on a picture (by its path without the extension), frame numbers left
    // out.
    std::vector<const Label*> LabelsOf(const std::string& picture) const;
};

} // namespace Vorn
