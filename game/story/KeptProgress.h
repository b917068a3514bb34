#pragma once

#include "game/services/FindListEntry.h"

#include <string>
#include <vector>

namespace Vorn
{

// What a player did on one board that the profile file does not hold: the finds of its find
// list and what was put in place on its mini-game (puzzle pieces by their place in the puzzle
// file, filled outlines by name, one word per point of a crow-bar game left under way) and the
// things on it the player opened or shut (by name, each changed from how the board starts).
struct KeptProgress
{
    std::string level;
    std::vector<FindListEntry> findList;
    std::vector<std::string> placed;
    std::vector<std::string> toggled;

    // Whether it holds anything found or placed.
    bool HoldsAny() const;
};

} // namespace Vorn
