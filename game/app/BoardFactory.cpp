/*
 * Turns a level type into the board object that runs the level and notes each request in the
 * coverage rows. The front-end screens need the running game as their host, so they are tried
 * first and only while gGameApp is set. The other known types are built from the level path and
 * the sounds alone. A type that matches neither switch gets a CPlainBoard. The level path is only
 * handed on, and the caller owns the result.
 */
#include "game/app/BoardFactory.h"

#include "game/app/CGameApp.h"
#include "game/boards/base/CPlainBoard.h"
#include "game/boards/comics/CComicsBoard.h"
#include "game/boards/comics/CFrameComicsBoard.h"
#include "game/boards/location/CXoBoard.h"
#include "game/boards/minigames/CBalanceCalculatingBoard.h"
#include "game/boards/minigames/CComparePalmatogramBoard.h"
#include "game/boards/minigames/CDecodingRecordsBoard.h"
#include "game/boards/minigames/CDressUpBoard.h"
#include "game/boards/minigames/CGluePhotoBoard.h"
#include "game/boards/minigames/CLaserLockBoard.h"
#include "game/boards/minigames/CLownMowerBoard.h"
#include "game/boards/minigames/CPuzzleBoard.h"
#include "game/boards/minigames/CShootingBoard.h"
#include "game/boards/minigames/CSortOfGoafBoard.h"
#include "game/boards/minigames/CSuitcaseBoard.h"
#include "game/frontend/CCreditsBoard.h"
#include "game/frontend/CLoadScreen.h"
#include "game/frontend/CMainMenu.h"
#include "game/services/GameGlobals.h"
#include "game/story/ScriptCoverage.h"

namespace Vorn
{

namespace
{

// The coverage rows: every board kind by its level type.
std::vector<std::string> CoverageRowNames()
{
    // Row number and enum value must agree, because Make uses the type's value as the row to fire.
    // The names therefore run from 0 without gaps, and a type numbered above FrameComics would
    // have no row until this bound is raised.
    std::vector<std::string> names;
    for (int kind = 0; kind <= static_cast<int>(LevelType::FrameComics); ++kind)
        names.push_back(LevelTypeText(static_cast<LevelType>(kind)));
    return names;
}

// Built during static initialisation, whose order against globals in other files is not fixed, so
// the row names must not depend on such a global.
const ScriptCoverage::Rows kCoverage("board", CoverageRowNames());

} // namespace

std::unique_ptr<CBaseBoard> BoardFactory::Make(LevelType type, const std::string& levelPath,
                                               const std::vector<std::string>& playingSounds)
{
    // Comes before any choice, so a type that ends as a plain board is counted under its own row
    // too.
    kCoverage.Fire(static_cast<size_t>(type));
    // Without a running game the three front-end types fall to the second switch, which does not
    // list them, and so end as plain boards.
    if (gGameApp)
    {
        FrontEndHost& host = *gGameApp;
        switch (type)
        {
        case LevelType::LoadScreen:
            return std::make_unique<CLoadScreen>(host, levelPath, playingSounds);
        case LevelType::MainMenu:
            return std::make_unique<CMainMenu>(host, levelPath, playingSounds);
        case LevelType::Credits:
            return std::make_unique<CCreditsBoard>(host, levelPath, playingSounds);
        // Not a failure: every other type goes on to the second switch.
        default:
            break;
        }
    }
    switch (type)
    {
    case LevelType::Xo:
        return std::make_unique<CXoBoard>(levelPath, playingSounds);
    case LevelType::Comics:
        return std::make_unique<CComicsBoard>(levelPath, playingSounds);
    case LevelType::FrameComics:
        return std::make_unique<CFrameComicsBoard>(levelPath, playingSounds);
    case LevelType::Puzzle:
        return std::make_unique<CPuzzleBoard>(levelPath, playingSounds);
    case LevelType::Suitcase:
        return std::make_unique<CSuitcaseBoard>(levelPath, playingSounds);
    case LevelType::DressUp:
        return std::make_unique<CDressUpBoard>(levelPath, playingSounds);
    case LevelType::SortOfGoaf:
        return std::make_unique<CSortOfGoafBoard>(levelPath, playingSounds);
    case LevelType::DecodingRecords:
        return std::make_unique<CDecodingRecordsBoard>(levelPath, playingSounds);
    case LevelType::BalanceCalculating:
        return std::make_unique<CBalanceCalculatingBoard>(levelPath, playingSounds);
    case LevelType::LaserLock:
        return std::make_unique<CLaserLockBoard>(levelPath, playingSounds);
    case LevelType::LownMower:
        return std::make_unique<CLownMowerBoard>(levelPath, playingSounds);
    case LevelType::GluePhoto:
        return std::make_unique<CGluePhotoBoard>(levelPath, playingSounds);
    case LevelType::Shooting:
        return std::make_unique<CShootingBoard>(levelPath, playingSounds);
    case LevelType::ComparePalmatogram:
        return std::make_unique<CComparePalmatogramBoard>(levelPath, playingSounds);
    default:
        break;
    }
    // The one board that is told its type here, since it stands in for several of them.
    return std::make_unique<CPlainBoard>(levelPath, playingSounds, type);
}

} // namespace Vorn
