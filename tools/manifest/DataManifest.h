#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Vorn
{

// What the sample data generator made, for the data lint and the end-to-end checks: every file,
// every sound, the words written on pictures and the shapes drawn onto them, per level its board
// objects (with a point that hits each) and zones, the story spans of texts, the items, and the
// objects and zones the chapters' states change, and the story's reviewed words. Read and written
// as "manifest.xml" (DataManifestReader, DataManifestWriter). Every field has its initializer, so
// an entry may be built naming only some.
struct DataManifest
{
    struct Object
    {
        std::string name{};
        std::string picture{};
        int queue = 1;
        int x = 0, y = 0, width = 0, height = 0;
        int hitX = 0, hitY = 0;
        bool operator==(const Object&) const = default;
    };
    struct Zone
    {
        std::string name{};
        std::string target{};
        int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        std::string called{}; // the place's name in the texts, if it has one
        bool operator==(const Zone&) const = default;
    };
    // Text written on a picture: the box it covers and its colour (0xRRGGBB); frame numbers
    // number the cells of a strip.
    struct Label
    {
        std::string picture{};
        std::string text{};
        int x = 0, y = 0, width = 0, height = 0;
        uint32_t rgb = 0;
        bool frameNumber = false;
        bool operator==(const Label&) const = default;
    };
    struct Level
    {
        std::string path{};
        std::string type = "xo"; // the level_type written
        std::vector<Object> objects{};
        std::vector<Zone> zones{};
        bool operator==(const Level&) const = default;
    };
    // The span of the story a text is written for: from the story fact "since" on, until the
    // fact "until" holds (either may be empty); facts as "note:6009", "flag:name[=value]",
    // "item:name", "disabled:zone", "enabled:zone", "unlocked:zone", "at:level". A note names
    // instead what it asks for: "done" holds the facts that hold once that is done.
    struct TextState
    {
        int id = 0;
        std::string since{}, until{}, done{};
        bool operator==(const TextState&) const = default;
    };
    // An item's one name in the texts, the zones where it is used and the place it is found at
    // as the texts name it; for an item the code makes, also its texts and pictures (ids and
    // paths as the data files give them).
    struct Item
    {
        std::string name{};
        std::string called{};
        std::vector<std::string> usedAt{};
        std::string foundAt{};
        std::string text{}, itemText{}, itemImage{}, image{};
        bool operator==(const Item&) const = default;
    };
    // A shape drawn onto a picture besides its own (a mark or a band): the box it covers.
    struct Mark
    {
        std::string picture{};
        int x = 0, y = 0, width = 0, height = 0;
        bool operator==(const Mark&) const = default;
    };
    // An object a story state has added to a level (at its place and layer) or taken from it.
    struct Placement
    {
        std::string level{};
        std::string picture{};
        int x = 0, y = 0, layer = 254;
        bool operator==(const Placement&) const = default;
    };
    // The objects a chapter's start or end state has added to levels and taken from them, the
    // zones it has turned off, on and unlocked, and the flags it has set.
    struct State
    {
        std::string name{};
        std::vector<Placement> added{}, deleted{};
        std::vector<std::string> disabledZones{}, enabledZones{}, unlockedZones{};
        std::string level{};              // where the player stands in it, "" when not given
        std::vector<std::string> flags{}; // each as "name=value"
        bool operator==(const State&) const = default;
    };
    // The element names of a state's lists.
    static constexpr std::pair<const char*, std::vector<Placement> State::*> kPlacementLists[] = {
        {"added", &State::added}, {"deleted", &State::deleted}};
    static constexpr std::pair<const char*, std::vector<std::string> State::*> kZoneLists[] = {
        {"disabled_zone", &State::disabledZones},
        {"enabled_zone", &State::enabledZones},
        {"unlocked_zone", &State::unlockedZones}};

    std::vector<std::string> files{};
    std::vector<std::string> sounds{};
    std::vector<Label> labels{};
    std::vector<Mark> marks{};
    std::vector<TextState> textStates{};
    std::vector<Item> items{};
    std::vector<Level> levels{};
    std::vector<State> states{};
    // The story's reviewed words: words and two-word names its texts may use that no screen
    // shows, lower case.
    std::vector<std::string> words{};
    bool operator==(const DataManifest&) const = default;
};

} // namespace Vorn
