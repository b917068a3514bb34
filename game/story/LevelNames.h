/*
 * Names the level and comic files as string constants, so that code can refer to a file by a
 * checked name instead of a typed path. Each constant is a pointer to text, so two paths are
 * compared by their characters and never by their pointers; the win table of the mini-games does
 * this through SamePath. The paths run from the data folder, with forward slashes, and end in
 * ".xml". Nothing here checks that a file exists: a mistyped path compiles and only shows when the
 * file is read.
 */
#pragma once

// The level and comic files the game names in its code, each once; the tests play on them
// by these names too.
namespace Vorn::LevelNames
{

constexpr const char* kCredits = "data/levels/credits.xml";
constexpr const char* kMainMenu = "data/levels/mainmenu.xml";
// The usual shape is a folder and a file of the same name. A changed look of a place is often a
// second file in that same folder, so the folder alone does not identify a level.
constexpr const char* kFlat = "data/levels/level_1_flat/level_1_flat.xml";
constexpr const char* kHeroRoomCrowBar =
    "data/levels/level_2_hero_room_crow_bar/level_2_hero_room_crow_bar.xml";
// The open state is the file without a suffix, and the closed state adds "_closed". Swapping the
// two still compiles.
constexpr const char* kSeifOpen = "data/levels/level_2_hero_room_seif/level_2_hero_room_seif.xml";
constexpr const char* kSeifClosed =
    "data/levels/level_2_hero_room_seif/level_2_hero_room_seif_closed.xml";
constexpr const char* kHeroRoomStickers =
    "data/levels/level_2_hero_room_stickers/level_2_hero_room_stickers.xml";
// This folder differs from that of kSeifOpen and kSeifClosed only by the word "with"; it is a
// separate level and not a third state of theirs.
constexpr const char* kHeroRoomWithSeif =
    "data/levels/level_2_hero_room_with_seif/level_2_hero_room_with_seif.xml";
constexpr const char* kRoadToFarm = "data/levels/level_4_road_to_farm/level_4_road_to_farm.xml";
constexpr const char* kDustHole = "data/levels/level_5_dust_hole/level_5_dust_hole.xml";
// Shares its folder with kDustHole; only the file name tells the two apart.
constexpr const char* kDustHoleSteelMirror =
    "data/levels/level_5_dust_hole/level_5_dust_hole_steel_mirror.xml";
constexpr const char* kFarmYard = "data/levels/level_6_farm_yard/level_6_farm_yard.xml";
// Level 7. kCowShed, with a capital S, is level 20; both names compile anywhere a path is wanted,
// so a slip in one letter names the other level without an error.
constexpr const char* kCowshed = "data/levels/level_7_cowshed/level_7_cowshed.xml";
// The number in a path is not unique: level_8 also starts the attic, stable, telescope and photo
// folders. A level is identified by its whole path and not by its number.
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
// The all-lower-case spelling of the file that kHouseStepsCapitalL names with a capital L. The two
// are equal only to a comparison that ignores case.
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
// The level 18 barrier. kServerLaser is the level 22 one, and kLaserBarrierGame is the mini-game
// whose win sets "laser_rays_disabled"; this path has no row in the win table.
constexpr const char* kLaserBarrier =
    "data/levels/level_18_laser_barrier/level_18_laser_barrier.xml";
// The compiler joins the two pieces with nothing between them, so the slash that ends the first
// piece is needed; without it the folder and file names would run together.
constexpr const char* kSecretShedWithLaserBarrier =
    "data/levels/level_18_secret_shed_with_laser_barrier/"
    "level_18_secret_shed_with_laser_barrier.xml";
constexpr const char* kSecretShedInside =
    "data/levels/level_19_secret_shed_inside/level_19_secret_shed_inside.xml";
// Level 20, not the level 7 kCowshed. Its last two path parts are also those of kCowShedComic, so
// the start of the path has to be compared as well.
constexpr const char* kCowShed = "data/levels/level_20_cow_shed/level_20_cow_shed.xml";
constexpr const char* kFeeder = "data/levels/level_20_cow_shed_feeder/level_20_cow_shed_feeder.xml";
// The path says "cows_shed" where its neighbours say "cow_shed". It has to stay as the file is
// spelled.
constexpr const char* kCowShedDoor =
    "data/levels/level_20_cows_shed_door/level_20_cows_shed_door.xml";
constexpr const char* kAirTrunk = "data/levels/level_21_air_trunk/level_21_air_trunk.xml";
constexpr const char* kBlockageWay = "data/levels/level_21_blockage_way/level_21_blockage_way.xml";
// Lies in the folder of kBlockageWay, although its file name does not begin with the folder's
// name. A path built from the folder name alone would give the blocked state.
constexpr const char* kUnblockedWay =
    "data/levels/level_21_blockage_way/level_21_unblocked_way.xml";
constexpr const char* kConverter = "data/levels/level_22_converter/level_22_converter.xml";
constexpr const char* kComputer =
    "data/levels/level_22_criminals_table_computer/level_22_criminals_table_computer.xml";
constexpr const char* kLaboratory = "data/levels/level_22_laboratory/level_22_laboratory.xml";
// The empty state; kLaboratoryCombainFull is the full one. Each has a folder of its own, unlike
// the pairs that share one.
constexpr const char* kCombainEmpty =
    "data/levels/level_22_laboratory_combain_empty/level_22_laboratory_combain_empty.xml";
constexpr const char* kServerLaser =
    "data/levels/level_22_laser_barrier/level_22_laser_barrier.xml";
constexpr const char* kServerRoom = "data/levels/level_22_server_room/level_22_server_room.xml";
constexpr const char* kFinalComic = "data/comics/final_comics/final_comics.xml";
// Named by its page and not by its folder, so the folder-and-file pattern does not hold here.
constexpr const char* kTitleComic = "data/comics/title_comics/page_1.xml";
constexpr const char* kWayToFarmComic = "data/comics/level_3_way_to_farm/level_3_way_to_farm.xml";
// The path spells "plummer" where the constant says Plumber, so a search for one spelling misses
// the other.
constexpr const char* kPlumberDialogComic =
    "data/comics/level_8_stable_outside_dialog_with_plummer/"
    "level_8_stable_outside_dialog_with_plummer.xml";
// The third of the level 14 cabinet comics. The other two are kFarmerHouseCabinetComic, whose file
// has no number, and kFarmerHouseCabinetComic2.
constexpr const char* kCabinetComic3 =
    "data/comics/level_14_farmer_house_cabinet_comics_3/level_14_farmer_house_cabinet_comics_3.xml";
// Differs from kCowShed only in "comics" against "levels" in the second part of the path.
constexpr const char* kCowShedComic = "data/comics/level_20_cow_shed/level_20_cow_shed.xml";
// The arrival script spells these two with a capital L (the level switch lowers every path).
constexpr const char* kHouseStepsCapitalL =
    "data/levels/Level_10_house_steps/Level_10_house_steps.xml";
// Has no lower-case twin here, unlike the house steps. An exact comparison with a path already in
// lower case never matches it, because of the two capital letters.
constexpr const char* kAlley =
    "data/levels/Level_11_alley_with_scarecrow/Level_11_alley_with_scarecrow.xml";

// Lies directly in the levels folder, as kCredits and kMainMenu do, with no folder of its own.
constexpr const char* kLoadScreen = "data/levels/loadscreen.xml";
constexpr const char* kBalanceCalculating =
    "data/levels/level_14_balance_calculating/level_14_balance_calculating.xml";
// A key of the win table in MiniGameWins: winning here sets "need_found_code_dlg" and enables
// "to_warehouse_with_corn_cob". If the path stops matching the level being played, the win changes
// nothing and reports nothing.
constexpr const char* kDecodingRecords =
    "data/levels/level_22_decoding_records/level_22_decoding_records.xml";
constexpr const char* kSuitcase = "data/levels/level_1_suitcase/level_1_suitcase.xml";
constexpr const char* kBarTelescopeView =
    "data/levels/level_8_bar_telescope_view/level_8_bar_telescope_view.xml";
constexpr const char* kBarTableAndFarmerDialog3Comic =
    "data/comics/level_12_bar_table_and_farmer_dialog_3/level_12_bar_table_and_farmer_dialog_3.xml";
constexpr const char* kFarmerHouseCabinetComic2 =
    "data/comics/level_14_farmer_house_cabinet_comics_2/level_14_farmer_house_cabinet_comics_2.xml";
// The file name extends the folder name with the object compared, so neither can be derived from
// the other by repeating it.
constexpr const char* kAtticComparePalmatogramBottleOfPerfume =
    "data/levels/level_8_attic_compare_palmatogram/"
    "level_8_attic_compare_palmatogram_bottle_of_perfume.xml";
// Its win sets "laser_rays_disabled". The path differs from kLaserBarrier by "_game" in both
// folder and file, and only this one is a key of the win table.
constexpr const char* kLaserBarrierGame =
    "data/levels/level_18_laser_barrier_game/level_18_laser_barrier_game.xml";
constexpr const char* kUnderground = "data/levels/level_20_underground/level_20_underground.xml";
constexpr const char* kPhotoGlue = "data/levels/level_8_photo_glue/level_8_photo_glue.xml";
// Its win disables the zone "to_photo_puzzle" and enables "to_photo_glue", which moves the player
// on from this board to the next.
constexpr const char* kPhotoPuzzle = "data/levels/level_8_photo_puzzle/level_8_photo_puzzle.xml";
constexpr const char* kStall = "data/levels/level_8_stall/level_8_stall.xml";
constexpr const char* kCupboardOnSteps =
    "data/levels/level_10_cupboard_on_steps/level_10_cupboard_on_steps.xml";
constexpr const char* kWallWithPhotos =
    "data/levels/level_8_wall_with_photos/level_8_wall_with_photos.xml";
constexpr const char* kStallCuttingPliers =
    "data/levels/level_8_stall/level_8_stall_cutting_pliers.xml";
constexpr const char* kScarecrow = "data/levels/level_11_scarecrow/level_11_scarecrow.xml";
constexpr const char* kGarageInside = "data/levels/level_9_garage_inside/level_9_garage_inside.xml";
constexpr const char* kBarCounter = "data/levels/level_12_bar_counter/level_12_bar_counter.xml";
constexpr const char* kBarCounterThinWhiskyBottle =
    "data/levels/level_12_bar_counter/level_12_bar_counter_thin_whisky_bottle.xml";
// One of three files in the level 9 garage folder, beside kGarageInside and kGarageInsideScrap;
// the suffix alone selects the state.
constexpr const char* kGarageInsideLampa =
    "data/levels/level_9_garage_inside/level_9_garage_inside_lampa.xml";
constexpr const char* kCupboardOnStepsBottleOfPerfume =
    "data/levels/level_10_cupboard_on_steps/level_10_cupboard_on_steps_bottle_of_perfume.xml";
constexpr const char* kCupboardOnStepsRustyKey =
    "data/levels/level_10_cupboard_on_steps/level_10_cupboard_on_steps_rusty_key.xml";
constexpr const char* kScarecrowCopperMirror =
    "data/levels/level_11_scarecrow/level_11_scarecrow_copper_mirror.xml";
constexpr const char* kWardrobe = "data/levels/level_14_wardrobe/level_14_wardrobe.xml";
constexpr const char* kFarmerRoom = "data/levels/level_15_farmer_room/level_15_farmer_room.xml";
constexpr const char* kFarmerRoomBackEntranceKey =
    "data/levels/level_15_farmer_room/level_15_farmer_room_back_entrance_key.xml";
constexpr const char* kWing = "data/levels/level_17_wing/level_17_wing.xml";
constexpr const char* kWingMirror = "data/levels/level_17_wing/level_17_wing_mirror.xml";
constexpr const char* kThingsOnFloor =
    "data/levels/level_20_things_on_floor/level_20_things_on_floor.xml";
// Has its own folder, while the variants of the cupboard, scarecrow and farmer room lie beside
// their plain level.
constexpr const char* kWardrobeMatches =
    "data/levels/level_14_wardrobe_matches/level_14_wardrobe_matches.xml";
constexpr const char* kGarageInsideScrap =
    "data/levels/level_9_garage_inside/level_9_garage_inside_scrap.xml";
constexpr const char* kWarehouseWithCorn =
    "data/levels/level_22_warehouse_with_corn/level_22_warehouse_with_corn.xml";
constexpr const char* kCriminalsTable =
    "data/levels/level_22_criminals_table/level_22_criminals_table.xml";
// The same folder as kWarehouseWithCorn, with "_cob" added to the file name only.
constexpr const char* kWarehouseWithCornCob =
    "data/levels/level_22_warehouse_with_corn/level_22_warehouse_with_corn_cob.xml";
constexpr const char* kLaboratoryCombainFull =
    "data/levels/level_22_laboratory_combain_full/level_22_laboratory_combain_full.xml";
// Numbered level 8, although kLawnMower and kLawnMowerInAction are level 10.
constexpr const char* kLawnMowerTank =
    "data/levels/level_8_lawn_mower_tank/level_8_lawn_mower_tank.xml";
constexpr const char* kBarToiletMirror =
    "data/levels/level_12_bar_toilet_mirror/level_12_bar_toilet_mirror.xml";
constexpr const char* kBarTableAndFarmerDialog2Comic =
    "data/comics/level_12_bar_table_and_farmer_dialog_2/level_12_bar_table_and_farmer_dialog_2.xml";
constexpr const char* kUndergroundRoadFork =
    "data/levels/level_20_underground_road_fork/level_20_underground_road_fork.xml";
constexpr const char* kRoomWithConverter =
    "data/levels/level_22_room_with_converter/level_22_room_with_converter.xml";
constexpr const char* kMexicanDressUp =
    "data/levels/level_3_mexican_dress_up/level_3_mexican_dress_up.xml";
// Its win unlocks "to_bar" and disables "texas_dressup". kMexicanDressUp has no row in the win
// table.
constexpr const char* kTexasDressUp =
    "data/levels/level_12_texas_dress_up/level_12_texas_dress_up.xml";
constexpr const char* kLetterBox = "data/levels/level_4_letter_box/level_4_letter_box.xml";
constexpr const char* kLawnMowerInAction =
    "data/levels/level_10_lawn_mower_in_action/level_10_lawn_mower_in_action.xml";
constexpr const char* kFarmYardDialogWithFarmerComic =
    "data/comics/level_6_farm_yard_dialog_with_farmer/level_6_farm_yard_dialog_with_farmer.xml";
constexpr const char* kBarTableAndFarmerDialog1Comic =
    "data/comics/level_12_bar_table_and_farmer_dialog_1/level_12_bar_table_and_farmer_dialog_1.xml";
constexpr const char* kGarageOutsideDialogWithStablemanComic =
    "data/comics/level_9_garage_outside_dialog_with_stableman/"
    "level_9_garage_outside_dialog_with_stableman.xml";
constexpr const char* kFarmerHouseCabinetComic =
    "data/comics/level_14_farmer_house_cabinet_comics/level_14_farmer_house_cabinet_comics.xml";
// Both folder and file begin with a capital L, and the file name lacks the "_comics" that ends the
// folder name. An exact comparison with a lowered path fails here too.
constexpr const char* kServerRoomComic =
    "data/comics/Level_22_server_room_comics/Level_22_server_room.xml";
// The win table has three rows under this path, so one win enables two zones and sets
// "goaf_sorted".
constexpr const char* kSortOfGoaf = "data/levels/level_21_sort_of_goaf/level_21_sort_of_goaf.xml";

} // namespace Vorn::LevelNames
