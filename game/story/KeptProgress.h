#pragma once

#include "game/services/FindListEntry.h"
#include "game/services/FoundItemBox.h"

#include <optional>
#include <string>
#include <vector>

namespace Vorn
{

// What a player did on one board that the profile file does not hold: the finds of its find
// list and what was put in place on its mini-game (puzzle pieces by their place in the puzzle
// file, filled outlines by name, one word per point of a crow-bar game left under way) and the
// things on it the player opened or shut (by name, each changed from how the board starts);
// beside them a found-item box the end cut short, which the next start shows wherever the
// player plays on (level may then be empty).
struct KeptProgress
{
    std::string level;
    std::vector<FindListEntry> findList;
    std::vector<std::string> placed;
    std::vector<std::string> toggled;
    std::optional<FoundItemBox> foundBox;

    // Whether it holds anything found, placed or still to be shown.
    bool HoldsAny() const;
};

} // namespace Vorn
