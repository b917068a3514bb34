#pragma once

#include "game/story/LevelType.h"

#include <memory>
#include <string>
#include <vector>

namespace Vorn
{

class CBaseBoard;

// Builds the board a level file's kind asks for. Kinds whose own board does not exist yet
// get a plain board, so a switch to them never fails.
class BoardFactory
{
public:
    // playingSounds: the looping level sounds of the board being replaced.
    static std::unique_ptr<CBaseBoard> Make(LevelType type, const std::string& levelPath,
                                            const std::vector<std::string>& playingSounds);
};

} // namespace Vorn
