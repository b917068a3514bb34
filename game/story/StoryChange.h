#pragma once

#include <initializer_list>
#include <optional>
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

// The change an action of a script table makes: of the story's kind paired in kinds with the
// action's own kind, on the zone or flag named, a flag to the value (a null one reads as "");
// none where the own kind pairs with none.
template <typename Own>
std::optional<StoryChange>
StoryChangeOf(Own own, std::initializer_list<std::pair<Own, StoryChange::Kind>> kinds,
              const std::string& cause, const char* name, const char* value)
{
    for (const auto& [from, kind] : kinds)
        if (own == from)
            return StoryChange{cause, kind, name, value ? value : ""};
    return std::nullopt;
}

// Makes the change in the story: turns the zone off or on, unlocks it, or sets the flag.
void ApplyStoryChange(StoryServices& story, const StoryChange& change);

} // namespace Vorn
