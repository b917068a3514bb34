#pragma once

#include <string>
#include <utility>
#include <vector>

namespace Vorn
{

// A change the story's scripts make to the zones and flags, and what makes it: an item (its
// arrival, its use) or a scene's level.
struct StoryChange
{
    enum Kind
    {
        DisableZone,
        EnableZone,
        UnlockZone,
        SetFlag,
    };
    std::string cause;
    Kind kind = DisableZone;
    std::string name;  // zone or flag
    std::string value; // flag value
};

using StoryChanges = std::vector<StoryChange>;

} // namespace Vorn
