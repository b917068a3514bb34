#pragma once

#include "game/story/StoryChange.h"

#include <string>
#include <vector>

namespace Vorn
{

class StoryServices;

// The story's detours on the way into a level: arriving at some locations shows a comic
// scene or another level first, depending on the profile's flags and items, and may change
// flags, items, zones and notes on the way.
class StoryRedirects
{
public:
    // The level a switch to levelPath really goes to: the path in lower case, or a redirect's
    // replacement as written. Adds the house-steps note when due and applies at most one
    // redirect.
    static std::string Apply(const std::string& levelPath, StoryServices& story);
    // The level Apply would go to, changing nothing.
    static std::string Target(const std::string& levelPath, const StoryServices& story);
    // Every level a switch to levelPath may go to as the story goes on: the level itself, unless
    // a redirect without conditions always replaces it, and each redirect's replacement.
    static std::vector<std::string> Targets(const std::string& levelPath);
    // The flags and zones each detour sets and turns on, caused by the level it is on the way
    // into.
    static StoryChanges Changes();
    // An item a redirect takes from the player, and the level shown as it is taken.
    struct Handover
    {
        std::string item;
        std::string target;
    };
    static std::vector<Handover> Handovers();
};

} // namespace Vorn
