#pragma once

#include <string>

namespace Vorn
{

// The board kind a level file names with its root attribute "level_type".
enum class LevelType
{
    Xo = 0,
    Puzzle = 1,
    Suitcase = 2,
    Comics = 3,
    DressUp = 4,
    GluePhoto = 5,
    Shooting = 6,
    MainMenu = 7,
    ComparePalmatogram = 8,
    LoadScreen = 9,
    BalanceCalculating = 10,
    LaserLock = 11,
    SortOfGoaf = 12,
    DecodingRecords = 13,
    LownMower = 14,
    Credits = 15,
    FrameComics = 16,
};

// The kind of a "level_type" text, compared exactly; anything else is a location (Xo).
LevelType LevelTypeOf(const std::string& text);
// The text of a kind ("xo" for locations).
const char* LevelTypeText(LevelType type);
// The kind a level file names; Xo when the file cannot be read, and then problem (when given)
// says why.
LevelType ReadLevelType(const std::string& levelPath, std::string* problem = nullptr);

} // namespace Vorn
