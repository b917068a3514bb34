/*
 * Gathers level file paths as compile-time strings, so that code naming a level shares one
 * spelling of it. Each path starts at the data folder and leads through a level's own folder to an
 * XML file. The constants are plain char pointers: == between two of them compares addresses, so
 * one side has to be a std::string for the text to be compared. Letter case is part of that text.
 */
#pragma once

// The level files the story scripts of the boards name (the found items' arrival and the
// close-up's item uses).
namespace Vorn::LevelNames
{

constexpr const char* kHeroRoomWithSeif =
    "data/levels/level_2_hero_room_with_seif/level_2_hero_room_with_seif.xml";
constexpr const char* kSeifClosed =
    "data/levels/level_2_hero_room_seif/level_2_hero_room_seif_closed.xml";
// Lies in the same folder as kSeifClosed; only the _closed ending of the file name tells the two
// apart, so comparing folders is not enough.
constexpr const char* kSeifOpen = "data/levels/level_2_hero_room_seif/level_2_hero_room_seif.xml";
constexpr const char* kRoadToFarm = "data/levels/level_4_road_to_farm/level_4_road_to_farm.xml";
constexpr const char* kStableInside = "data/levels/level_8_stable_inside/level_8_stable_inside.xml";
constexpr const char* kTelescope = "data/levels/level_8_telescope/level_8_telescope.xml";
constexpr const char* kApparat = "data/levels/level_8_apparat/level_8_apparat.xml";
constexpr const char* kGarageOutside =
    "data/levels/level_9_garage_outside/level_9_garage_outside.xml";
constexpr const char* kGarageDoor = "data/levels/level_9_garage_door/level_9_garage_door.xml";
// Differs from kHouseStepsCapitalL as exact text, but equals it once both are lowered.
constexpr const char* kHouseSteps = "data/levels/level_10_house_steps/level_10_house_steps.xml";
constexpr const char* kLantern =
    "data/levels/level_10_house_steps_lantern/level_10_house_steps_lantern.xml";
constexpr const char* kBarTable =
    "data/levels/level_12_bar_table_and_farmer/level_12_bar_table_and_farmer.xml";
constexpr const char* kHoldingAlley =
    "data/levels/level_13_farmer_house_holding_alley/level_13_farmer_house_holding_alley.xml";
// The two literals join into one path; the slash ending the first one separates folder from file.
constexpr const char* kBackEntrance = "data/levels/level_13_farmer_house_back_entrance/"
                                      "level_13_farmer_house_back_entrance.xml";
constexpr const char* kRearYard = "data/levels/level_16_rear_yard/level_16_rear_yard.xml";
constexpr const char* kLaserBarrier =
    "data/levels/level_18_laser_barrier/level_18_laser_barrier.xml";
// Spelled cows_shed, while kFeeder has cow_shed.
constexpr const char* kCowShedDoor =
    "data/levels/level_20_cows_shed_door/level_20_cows_shed_door.xml";
constexpr const char* kFeeder = "data/levels/level_20_cow_shed_feeder/level_20_cow_shed_feeder.xml";
constexpr const char* kLaboratory = "data/levels/level_22_laboratory/level_22_laboratory.xml";
constexpr const char* kCombainEmpty = "data/levels/level_22_laboratory_combain_empty/"
                                      "level_22_laboratory_combain_empty.xml";
constexpr const char* kComputer =
    "data/levels/level_22_criminals_table_computer/level_22_criminals_table_computer.xml";
constexpr const char* kConverter = "data/levels/level_22_converter/level_22_converter.xml";
// Ends in laser_barrier like kLaserBarrier; the level number, 22 against 18, keeps them apart.
constexpr const char* kServerLaser =
    "data/levels/level_22_laser_barrier/level_22_laser_barrier.xml";
constexpr const char* kServerRoom = "data/levels/level_22_server_room/level_22_server_room.xml";
// The arrival script spells these two with a capital L (the level switch lowers every path).
constexpr const char* kHouseStepsCapitalL =
    "data/levels/Level_10_house_steps/Level_10_house_steps.xml";
// Both the folder and the file name carry the capital, so an exact comparison with a lowered path
// fails.
constexpr const char* kAlley =
    "data/levels/Level_11_alley_with_scarecrow/Level_11_alley_with_scarecrow.xml";

} // namespace Vorn::LevelNames
