/*
 * Picks the board class from the level's type; a type without a branch of its own falls through to
 * CPlainBoard. The caller owns the result.
 */
#include "game/boards/BoardFactory.h"

#include "game/boards/CPlainBoard.h"
#include "game/boards/CXoBoard.h"

namespace Vorn
{

std::unique_ptr<CBaseBoard> BoardFactory::Make(LevelType type, const std::string& levelPath,
                                               const std::vector<std::string>& playingSounds)
{
    if (type == LevelType::Xo)
        return std::make_unique<CXoBoard>(levelPath, playingSounds);
    return std::make_unique<CPlainBoard>(levelPath, playingSounds, type);
}

} // namespace Vorn
