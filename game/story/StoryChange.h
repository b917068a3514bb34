#pragma once

#include <string>
#include <utility>
#include <vector>

namespace Vorn
{

class StoryServices;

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

// Makes the change in the story: turns the zone off or on, unlocks it, or sets the flag.
void ApplyStoryChange(StoryServices& story, const StoryChange& change);

} // namespace Vorn
