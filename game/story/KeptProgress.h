#pragma once

#include "game/services/FindListEntry.h"

#include <string>
#include <vector>

namespace Vorn
{

// What a player did on one board that the profile file does not hold: the finds of its find
// list and the pieces placed on its mini-game (indexes in the puzzle file's order).
struct KeptProgress
{
    std::string level;
    std::vector<FindListEntry> findList;
    std::vector<int> placedPieces;

    // Whether it holds anything found or placed.
    bool HoldsAny() const;
};

} // namespace Vorn
