/*
 * Builds a board from its level file alone: the base reads the background and next level, then the
 * on-terrain items and transfer zones, and the level type decides whether the level is recorded
 * and the profile applied.
 */
#include "game/boards/base/CPlainBoard.h"

#include "framework/graphics/Graphics.h"
#include "game/boards/base/LevelFile.h"
#include "game/services/GameGlobals.h"

namespace Vorn
{

bool CPlainBoard::RecordsLevel(LevelType type)
{
    return type != LevelType::LoadScreen && type != LevelType::MainMenu &&
           type != LevelType::Credits;
}

bool CPlainBoard::AppliesProfileState(LevelType type)
{
    return type != LevelType::LoadScreen && type != LevelType::FrameComics &&
           type != LevelType::MainMenu && type != LevelType::Credits;
}

// The base is built before the member type is set, so RecordsLevel gets the parameter.
CPlainBoard::CPlainBoard(const std::string& levelPath,
                         const std::vector<std::string>& playingSounds, LevelType levelType)
    : CBaseBoard(levelPath, playingSounds, RecordsLevel(levelType)), type(levelType)
{
    ReadBackgroundAndNextLevel();
    if (const std::optional<LevelFile> level = LevelFile::Read(levelPath))
    {
        ReadTerrainItems(level->onTerrainItems);
        ReadTransferZones(level->transfertZones);
    }
    // Comes last, so that the profile's changes find the zones and items loaded.
    if (AppliesProfileState(type))
        ApplyProfileState();
}

void CPlainBoard::Draw(Graphics& graphics)
{
    graphics.SetDrawColor(Color(0, 0, 0));
    graphics.FillRectangle(0, 0, gScreenWidth, gScreenHeight);
    CBaseBoard::Draw(graphics);
}

} // namespace Vorn
