#pragma once

// The level and comic files the game names in its code, each once; the tests play on them
// by these names too.
namespace Vorn::LevelNames
{

constexpr const char* kCredits = "data/levels/credits.xml";
constexpr const char* kMainMenu = "data/levels/mainmenu.xml";
constexpr const char* kFlat = "data/levels/level_1_flat/level_1_flat.xml";
constexpr const char* kHeroRoomCrowBar =
    "data/levels/level_2_hero_room_crow_bar/level_2_hero_room_crow_bar.xml";
constexpr const char* kSeifOpen = "data/levels/level_2_hero_room_seif/level_2_hero_room_seif.xml";
constexpr const char* kSeifClosed =
    "data/levels/level_2_hero_room_seif/level_2_hero_room_seif_closed.xml";
constexpr const char* kHeroRoomStickers =
    "data/levels/level_2_hero_room_stickers/level_2_hero_room_stickers.xml";
constexpr const char* kHeroRoomWithSeif =
    "data/levels/level_2_hero_room_with_seif/level_2_hero_room_with_seif.xml";
constexpr const char* kRoadToFarm = "data/levels/level_4_road_to_farm/level_4_road_to_farm.xml";
constexpr const char* kDustHole = "data/levels/level_5_dust_hole/level_5_dust_hole.xml";
constexpr const char* kDustHoleSteelMirror =
    "data/levels/level_5_dust_hole/level_5_dust_hole_steel_mirror.xml";
constexpr const char* kFarmYard = "data/levels/level_6_farm_yard/level_6_farm_yard.xml";
constexpr const char* kCowshed = "data/levels/level_7_cowshed/level_7_cowshed.xml";
constexpr const char* kApparat = "data/levels/level_8_apparat/level_8_apparat.xml";
constexpr const char* kAttic = "data/levels/level_8_attic/level_8_attic.xml";
constexpr const char* kAtticTable = "data/levels/level_8_attic_table/level_8_attic_table.xml";
constexpr const char* kStableInside = "data/levels/level_8_stable_inside/level_8_stable_inside.xml";
constexpr const char* kStableOutside =
    "data/levels/level_8_stable_outside/level_8_stable_outside.xml";
constexpr const char* kTelescope = "data/levels/level_8_telescope/level_8_telescope.xml";
constexpr const char* kGarageDoor = "data/levels/level_9_garage_door/level_9_garage_door.xml";
constexpr const char* kGarageOutside =
    "data/levels/level_9_garage_outside/level_9_garage_outside.xml";
constexpr const char* kHouseSteps = "data/levels/level_10_house_steps/level_10_house_steps.xml";
constexpr const char* kLantern =
    "data/levels/level_10_house_steps_lantern/level_10_house_steps_lantern.xml";
constexpr const char* kLawnMower = "data/levels/level_10_lawn_mower/level_10_lawn_mower.xml";
constexpr const char* kBarTable =
    "data/levels/level_12_bar_table_and_farmer/level_12_bar_table_and_farmer.xml";
constexpr const char* kBarToilet = "data/levels/level_12_bar_toilet/level_12_bar_toilet.xml";
constexpr const char* kBackEntrance =
    "data/levels/level_13_farmer_house_back_entrance/level_13_farmer_house_back_entrance.xml";
constexpr const char* kHoldingAlley =
    "data/levels/level_13_farmer_house_holding_alley/level_13_farmer_house_holding_alley.xml";
constexpr const char* kCabinet =
    "data/levels/level_14_farmer_house_cabinet/level_14_farmer_house_cabinet.xml";
constexpr const char* kRearYard = "data/levels/level_16_rear_yard/level_16_rear_yard.xml";
constexpr const char* kLaserBarrier =
    "data/levels/level_18_laser_barrier/level_18_laser_barrier.xml";
constexpr const char* kSecretShedWithLaserBarrier =
    "data/levels/level_18_secret_shed_with_laser_barrier/"
    "level_18_secret_shed_with_laser_barrier.xml";
constexpr const char* kSecretShedInside =
    "data/levels/level_19_secret_shed_inside/level_19_secret_shed_inside.xml";
constexpr const char* kCowShed = "data/levels/level_20_cow_shed/level_20_cow_shed.xml";
constexpr const char* kFeeder = "data/levels/level_20_cow_shed_feeder/level_20_cow_shed_feeder.xml";
constexpr const char* kCowShedDoor =
    "data/levels/level_20_cows_shed_door/level_20_cows_shed_door.xml";
constexpr const char* kAirTrunk = "data/levels/level_21_air_trunk/level_21_air_trunk.xml";
constexpr const char* kBlockageWay = "data/levels/level_21_blockage_way/level_21_blockage_way.xml";
constexpr const char* kUnblockedWay =
    "data/levels/level_21_blockage_way/level_21_unblocked_way.xml";
constexpr const char* kConverter = "data/levels/level_22_converter/level_22_converter.xml";
constexpr const char* kComputer =
    "data/levels/level_22_criminals_table_computer/level_22_criminals_table_computer.xml";
constexpr const char* kLaboratory = "data/levels/level_22_laboratory/level_22_laboratory.xml";
constexpr const char* kCombainEmpty =
    "data/levels/level_22_laboratory_combain_empty/level_22_laboratory_combain_empty.xml";
constexpr const char* kServerLaser =
    "data/levels/level_22_laser_barrier/level_22_laser_barrier.xml";
constexpr const char* kServerRoom = "data/levels/level_22_server_room/level_22_server_room.xml";
constexpr const char* kFinalComic = "data/comics/final_comics/final_comics.xml";
constexpr const char* kTitleComic = "data/comics/title_comics/page_1.xml";
constexpr const char* kWayToFarmComic = "data/comics/level_3_way_to_farm/level_3_way_to_farm.xml";
constexpr const char* kPlumberDialogComic =
    "data/comics/level_8_stable_outside_dialog_with_plummer/"
    "level_8_stable_outside_dialog_with_plummer.xml";
constexpr const char* kCabinetComic3 =
    "data/comics/level_14_farmer_house_cabinet_comics_3/level_14_farmer_house_cabinet_comics_3.xml";
constexpr const char* kCowShedComic = "data/comics/level_20_cow_shed/level_20_cow_shed.xml";
// The arrival script spells these two with a capital L (the level switch lowers every path).
constexpr const char* kHouseStepsCapitalL =
    "data/levels/Level_10_house_steps/Level_10_house_steps.xml";
constexpr const char* kAlley =
    "data/levels/Level_11_alley_with_scarecrow/Level_11_alley_with_scarecrow.xml";

} // namespace Vorn::LevelNames
