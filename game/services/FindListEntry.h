#pragma once

#include <string>
#include <vector>

namespace Vorn
{

// One object a find-list line asks for: the board object's name (lower case), whether the
// player has clicked it (it flies to the HUD) and whether its flight has ended.
struct FindTarget
{
    std::string name;
    bool clicked = false;
    bool arrived = false;
};

// One line of a location's find list with its strike-through animation.
struct FindListEntry
{
    std::vector<FindTarget> targets;
    std::wstring label;
    bool done = false;
    float strikeAlpha = 0;    // 0..255
    float strikeProgress = 0; // 0..1
};

} // namespace Vorn
