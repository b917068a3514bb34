#pragma once

#include "GameProbe.h"

#include <set>
#include <string>
#include <vector>

namespace VornTest
{

// The rule that a way's tooltip says "back" only to a place the player has been: on a location,
// an open way whose tooltip begins with "Back" leads to a level of the game's history.
class WayBackCheck
{
public:
    // Looks at the location on the screen, with the levels shown so far.
    void Look(const GameProbe& probe);
    // The ways of the level that say "back" to a level not in the history.
    static std::vector<std::string> Judge(const std::string& level,
                                          const std::vector<GameProbe::Zone>& zones,
                                          const std::vector<std::string>& history);

    const std::vector<std::string>& Problems() const { return problems; }

private:
    std::vector<std::string> problems;
    std::set<std::string> reported;
};

} // namespace VornTest
