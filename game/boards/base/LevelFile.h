#pragma once

#include "game/boards/base/TerrainItemRecord.h"
#include "game/boards/base/ZoneRecord.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Vorn
{

class BoardObjectBudget;
class XmlNode;

// A level file: its root element's attributes naming the board kind and the part files, and
// the readers of the transfer zones and on-terrain items files. Every file goes through the
// game's XML reader, so paths stay inside the data folder; a missing attribute means the
// part is absent, and a missing or malformed part file gives nothing.
class LevelFile
{
public:
    // Game texts by id ("" for an unknown id).
    using TextLookup = std::function<std::wstring(int id)>;

    // A "cursor" word: its cursor number and, for the move cursors, the zone's arrow.
    struct ZoneCursor
    {
        const char* word;
        int cursor;
        const char* arrowImage;
        const char* arrowAnimation;
    };
    static const std::vector<ZoneCursor>& ZoneCursors();

    // Hands every child element of a part file's root to visit, in file order, once the
    // board's budget has taken them; false (and no visit) when the file is missing, malformed
    // or past the budget.
    static bool ForEachElement(const std::string& path,
                               const std::function<void(const XmlNode& element)>& visit,
                               BoardObjectBudget& budget);
    // Null when the file cannot be read.
    static std::optional<LevelFile> Read(const std::string& path);
    static std::vector<ZoneRecord>
    ReadTransferZones(const std::string& path, const TextLookup& text, BoardObjectBudget& budget);
    // Emitters are named, not made: the board makes them once its objects exist.
    static std::vector<TerrainItemRecord>
    ReadTerrainItems(const std::string& path, const TextLookup& text, BoardObjectBudget& budget);

    std::string levelType;
    std::string background;
    std::string onTerrainItems;
    std::string xoObjects;
    std::string transfertZones;
    std::string objectsInContainers;
    std::string puzzles;
    std::string sounds;
    std::string music;
    std::string nextLevel;
};

} // namespace Vorn
