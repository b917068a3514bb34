/*
 * Turns the "level_type" text of a level file into a board kind and back, through one table
 * indexed by the kind's number. Reading a file parses it and looks up its root attribute; an
 * unknown text and an unreadable file both give Xo, so only the problem text tells them apart.
 */
#include "game/story/LevelType.h"

#include "game/services/ParseXmlFile.h"
#include "platform/system/PathResolver.h"

#include <iterator>

namespace Vorn
{

namespace
{

// Index = the kind's number.
constexpr const char* kTexts[] = {
    "xo",
    "puzzle",
    "suitcase",
    "comics",
    "dressup",
    "glue_photo",
    "shooting",
    "main_menu",
    "compare_palmatogram",
    "load_screen",
    "balance_calculating",
    "laser_lock",
    "sort_of_goaf",
    "decoding_records",
    "lown_mower",
    "credits",
    "frame_comics",
};
// Checks the count only: FrameComics is 16, so 17 texts are needed. Two texts in the wrong order
// would still compile and swap their kinds.
static_assert(std::size(kTexts) == static_cast<size_t>(LevelType::FrameComics) + 1);

} // namespace

LevelType LevelTypeOf(const std::string& text)
{
    for (size_t i = 0; i < std::size(kTexts); ++i)
        if (text == kTexts[i])
            return static_cast<LevelType>(i);
    return LevelType::Xo;
}

const char* LevelTypeText(LevelType type)
{
    return kTexts[static_cast<size_t>(type)];
}

LevelType ReadLevelType(const std::string& levelPath, std::string* problem)
{
    std::string unread;
    const auto root = ParseXmlFile(levelPath, problem ? &unread : nullptr);
    if (root)
        return LevelTypeOf(root->AttributeValue("level_type"));
    // The parser gave no reason, so looking the path up separates a missing file from a malformed
    // one.
    if (problem && unread.empty())
        *problem = Platform::PathResolver::Shared().Find(levelPath, Platform::PathSource::Data)
                       ? "it is not a well-formed level file"
                       : "it is missing";
    else if (problem)
        *problem = unread;
    return LevelType::Xo;
}

} // namespace Vorn
