#pragma once

#include "tools/datagen/Canvas.h"

#include <map>
#include <string>
#include <vector>

namespace DataGen
{

// What the generator made, for the lint and the end-to-end harness: every file, every
// sound, per level its board objects (with a point that hits each) and zones, and the objects
// the chapters' profile states add to levels or take from them.
class Manifest
{
public:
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
        std::string called; // the place's name in the texts ("called"), if it has one
    };
    // Text written on a picture: the picture file, the text, the box it covers, its colour;
    // frame numbers are the numbers of a strip's cells.
    struct Label
    {
        std::string picture;
        std::string text;
        Box box;
        uint32_t rgb = 0;
        bool frameNumber = false;
    };
    struct Level
    {
        std::string path;
        std::string type;
        std::vector<Object> objects;
        std::vector<Zone> zones;
    };
    // The span of the story a text is written for: from the story fact "since" on, until the
    // fact "until" holds (either may be empty); facts as "note:6009", "flag:name[=value]",
    // "item:name", "disabled:zone", "enabled:zone", "unlocked:zone", "at:level". A note names
    // instead what it asks for: "done" is the fact that holds once that is done.
    struct TextState
    {
        int id = 0;
        std::string since;
        std::string until;
        std::string done;
    };
    // An item's one name in the texts, the zones where it is used (space separated), the place
    // it is found at as the texts name it, and, for an item the code makes, its texts and
    // pictures (the others have them in the data files).
    struct Item
    {
        std::string name;
        std::string called;
        std::string usedAt;
        std::string foundAt;
        std::string text, itemText, itemImage, image;
    };
    // A shape drawn onto a picture besides its own (a mark or a band): the box it covers.
    struct Mark
    {
        std::string picture;
        Box box;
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

    void AddFile(const std::string& path) { files.push_back(path); }
    void AddSound(const std::string& path) { sounds.push_back(path); }
    Level& AddLevel(const std::string& path, const std::string& type);
    // Paths compared with letter case folded, as the game finds files.
    bool HasLevel(const std::string& path) const;
    void AddLabel(const Label& label) { labels.push_back(label); }
    // A picture drawn again keeps only the labels and marks of its last drawing.
    void ForgetLabels(const std::string& picture);
    void AddText(int id, const std::wstring& text) { texts[id] = text; }
    void AddTextState(const TextState& state) { textStates.push_back(state); }
    void AddState(const State& state) { states.push_back(state); }
    void AddItem(const Item& item) { items.push_back(item); }
    void AddMark(const Mark& mark) { marks.push_back(mark); }

    const std::vector<std::string>& Files() const { return files; }
    const std::vector<std::string>& Sounds() const { return sounds; }
    const std::vector<Level>& Levels() const { return levels; }
    const std::map<int, std::wstring>& Texts() const { return texts; }
    const std::vector<TextState>& TextStates() const { return textStates; }

    bool Write(const std::string& path) const;

private:
    std::vector<std::string> files;
    std::vector<std::string> sounds;
    std::vector<Level> levels;
    std::vector<Label> labels;
    std::map<int, std::wstring> texts;
    std::vector<TextState> textStates;
    std::vector<State> states;
    std::vector<Item> items;
    std::vector<Mark> marks;
};

} // namespace DataGen
