#pragma once

#include "game/boards/base/LevelNames.h"

// The levels of the sample data the quick-click tests play on, besides those the game's own
// scripts name (Vorn::LevelNames).
namespace VornTest::SampleLevels
{

using namespace Vorn::LevelNames;

constexpr const char* kMainMenu = "data/levels/mainmenu.xml";
constexpr const char* kCredits = "data/levels/credits.xml";
constexpr const char* kFarmYard = "data/levels/level_6_farm_yard/level_6_farm_yard.xml";
constexpr const char* kCowshed = "data/levels/level_7_cowshed/level_7_cowshed.xml";
constexpr const char* kStableOutside =
    "data/levels/level_8_stable_outside/level_8_stable_outside.xml";
constexpr const char* kTitleComic = "data/comics/title_comics/page_1.xml";
constexpr const char* kWayToFarmComic = "data/comics/level_3_way_to_farm/level_3_way_to_farm.xml";

} // namespace VornTest::SampleLevels
