#pragma once

#include "game/boards/base/CBaseBoard.h"
#include "game/story/LevelType.h"

#include <string>
#include <vector>

namespace Vorn
{

// The board every level kind gets until its own board class exists: the board base with the
// level's background objects, zones, on-terrain items and next level, and the profile's
// changes applied as that kind of board applies them. It draws over black.
class CPlainBoard : public CBaseBoard
{
public:
    CPlainBoard(const std::string& levelPath, const std::vector<std::string>& playingSounds,
                LevelType type);

    LevelType GetType() const { return type; }
    // The front-end screens (load screen, main menu, credits) are not the player's level.
    static bool RecordsLevel(LevelType type);
    // The load screen and the framed comics leave the profile's zone and object changes out.
    static bool AppliesProfileState(LevelType type);

    void Draw(Graphics& graphics) override;

private:
    LevelType type;
};

} // namespace Vorn
