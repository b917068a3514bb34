/*
 * Checks where a way to a level really leads, given the player's flags and items, and which story
 * changes are made on the way. A test fills the profile of a FakeStory, calls
 * StoryRedirects::Apply with a level path, then compares the returned path and the story's log.
 * Writing to the profile directly adds nothing to the log, so the log shows just what Apply did.
 * Fired rows go to the static ScriptCoverage register, which outlives a single story.
 */
#include "tests/game/story/FakeStory.h"

#include "game/story/ScriptCoverage.h"
#include "game/story/StoryRedirects.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace
{

using Log = std::vector<std::string>;

// Serves both as the path asked for and, where no redirect applies, as the expected answer.
const std::string kFarmYard = "data/levels/level_6_farm_yard/level_6_farm_yard.xml";
const std::string kStable = "data/levels/level_8_stable_outside/level_8_stable_outside.xml";
const std::string kBar =
    "data/levels/level_12_bar_table_and_farmer/level_12_bar_table_and_farmer.xml";
const std::string kGarage = "data/levels/level_9_garage_outside/level_9_garage_outside.xml";
const std::string kCabinet =
    "data/levels/level_14_farmer_house_cabinet/level_14_farmer_house_cabinet.xml";
const std::string kServer = "data/levels/level_22_server_room/level_22_server_room.xml";
const std::string kBlockage = "data/levels/level_21_blockage_way/level_21_blockage_way.xml";
const std::string kSteps = "data/levels/level_10_house_steps/level_10_house_steps.xml";

// A row holds the path asked for, the flags and items the player has beforehand, and the outcome.
// An empty list of changes is checked too: it means the story must be left as it was.
struct Case
{
    const char* name;
    std::string path;
    std::map<std::string, std::string> flags;
    std::vector<std::string> items;
    // Compared letter for letter, so the capital L in the server room's comic path has to survive
    // the matching, which itself ignores case.
    std::string expected;
    // In the order made, since the whole log is compared: the house steps give the note before
    // they set the flag to "no".
    Log changes;
};

// The conditions differ in kind. The farm yard redirects while its flag is absent, so even the
// value "no" stops it, whereas the stable and the garage want "yes". For the cabinet the first
// talk comes before the drugs: a player who holds them but lacks the flag gets the first comic and
// keeps them, and the drugs are taken on a later visit. The house steps keep their path and still
// make changes.
const Case kCases[] = {
    {"farm yard first time",
     kFarmYard,
     {},
     {},
     "data/comics/level_6_farm_yard_dialog_with_farmer/level_6_farm_yard_dialog_with_farmer.xml",
     {"flag has_dialog_whith_farmer=yes", "note 6003"}},
    {"farm yard in capitals",
     "Data/Levels/Level_6_Farm_Yard/LEVEL_6_FARM_YARD.xml",
     {},
     {},
     "data/comics/level_6_farm_yard_dialog_with_farmer/level_6_farm_yard_dialog_with_farmer.xml",
     {"flag has_dialog_whith_farmer=yes", "note 6003"}},
    {"farm yard seen", kFarmYard, {{"has_dialog_whith_farmer", "yes"}}, {}, kFarmYard, {}},
    {"farm yard flag of another value",
     kFarmYard,
     {{"has_dialog_whith_farmer", "no"}},
     {},
     kFarmYard,
     {}},
    {"stable with payment",
     kStable,
     {{"have_payment", "yes"}},
     {},
     "data/comics/level_8_stable_outside_dialog_with_plummer/"
     "level_8_stable_outside_dialog_with_plummer.xml",
     {"flag has_dialog_whith_plumer=yes", "enable to_stall_stairs", "note 6005"}},
    {"stable without payment", kStable, {}, {}, kStable, {}},
    {"bar first time",
     kBar,
     {},
     {},
     "data/comics/level_12_bar_table_and_farmer_dialog_1/"
     "level_12_bar_table_and_farmer_dialog_1.xml",
     {"flag farmer_dialog_1=yes"}},
    {"garage with the photo",
     kGarage,
     {{"photo_with_scotch", "yes"}},
     {},
     "data/comics/level_9_garage_outside_dialog_with_stableman/"
     "level_9_garage_outside_dialog_with_stableman.xml",
     {"flag dialog_with_stableman=yes"}},
    {"garage without the photo", kGarage, {}, {}, kGarage, {}},
    {"cabinet first time, drugs held",
     kCabinet,
     {},
     {"drugs"},
     "data/comics/level_14_farmer_house_cabinet_comics/level_14_farmer_house_cabinet_comics.xml",
     {"flag dialog_with_farmet_in_cabinet=yes"}},
    {"cabinet with the drugs",
     kCabinet,
     {{"dialog_with_farmet_in_cabinet", "yes"}},
     {"drugs"},
     "data/comics/level_14_farmer_house_cabinet_comics_3/"
     "level_14_farmer_house_cabinet_comics_3.xml",
     {"remove drugs", "enable to_farmer_room_back_entrance_key"}},
    {"cabinet without the drugs",
     kCabinet,
     {{"dialog_with_farmet_in_cabinet", "yes"}},
     {},
     kCabinet,
     {}},
    {"server room keeps its capitals",
     kServer,
     {},
     {},
     "data/comics/Level_22_server_room_comics/Level_22_server_room.xml",
     {"flag dialog_with_scientist=yes"}},
    {"blockage once sorted",
     kBlockage,
     {{"goaf_sorted", "yes"}},
     {},
     "data/levels/level_21_blockage_way/level_21_unblocked_way.xml",
     {}},
    {"blockage unsorted",
     kBlockage,
     {{"goaf_sorted", "started"}},
     {},
     "data/levels/level_21_sort_of_goaf/level_21_sort_of_goaf.xml",
     {}},
    {"house steps with a note due",
     kSteps,
     {{"need_to_cpc_note_info", "yes"}},
     {},
     kSteps,
     {"note 6008", "flag need_to_cpc_note_info=no"}},
    {"house steps, note given", kSteps, {{"need_to_cpc_note_info", "no"}}, {}, kSteps, {}},
    {"any other level",
     "data/levels/level_1_flat/level_1_flat.xml",
     {},
     {},
     "data/levels/level_1_flat/level_1_flat.xml",
     {}},
};

TEST(StoryRedirectsTest, EachRowGoesWhereItsFlagsAndItemsSay)
{
    for (const Case& c : kCases)
    {
        // A new story for each row, because a redirect sets flags that would decide the next one:
        // after the first farm yard row, the row in capitals would no longer be redirected.
        VornTest::FakeStory story;
        for (const auto& [flag, value] : c.flags)
            story.profile.SetFlag(flag, value);
        for (const std::string& item : c.items)
        {
            auto record = std::make_unique<Vorn::InventoryItemRecord>();
            record->name = item;
            story.profile.AddItem(std::move(record), false);
        }
        EXPECT_EQ(Vorn::StoryRedirects::Apply(c.path, story), c.expected) << c.name;
        EXPECT_EQ(story.log, c.changes) << c.name;
    }
}

TEST(StoryRedirectsTest, ARedirectHappensOnceAndTheHouseStepsNoteOnce)
{
    VornTest::FakeStory story;
    EXPECT_NE(Vorn::StoryRedirects::Apply(kFarmYard, story), kFarmYard);
    // The first call set has_dialog_whith_farmer in the profile, so the same path now comes back
    // unchanged.
    EXPECT_EQ(Vorn::StoryRedirects::Apply(kFarmYard, story), kFarmYard);

    story.profile.SetFlag("need_to_cpc_note_info", "yes");
    // Drops the farm yard's entries, so that the log compared below starts with the house steps.
    story.log.clear();
    Vorn::StoryRedirects::Apply(kSteps, story);
    // The first call turned the flag to "no", so this one finds no note due and logs nothing.
    Vorn::StoryRedirects::Apply(kSteps, story);
    EXPECT_EQ(story.log, (Log{"note 6008", "flag need_to_cpc_note_info=no"}));
}

TEST(StoryRedirectsTest, TheRowThatAppliesIsMarkedForTheCoverageReport)
{
    // Other tests in the process fire redirect rows too, and their marks would show up in the set
    // compared below.
    Vorn::ScriptCoverage::Reset();
    VornTest::FakeStory story;
    story.profile.SetFlag("dialog_with_farmet_in_cabinet", "yes");
    auto drugs = std::make_unique<Vorn::InventoryItemRecord>();
    drugs->name = "drugs";
    story.profile.AddItem(std::move(drugs), false);
    story.profile.SetFlag("need_to_cpc_note_info", "yes");
    Vorn::StoryRedirects::Apply(kCabinet, story);
    Vorn::StoryRedirects::Apply(kSteps, story);

    // The whole set is compared, so a row that was tried without applying must not be marked, such
    // as the cabinet's first talk, which the flag rules out. The house steps are marked as a note
    // check, as they redirect nowhere.
    EXPECT_EQ(Vorn::ScriptCoverage::FiredRows("redirect"),
              (std::set<std::string>{
                  "row 6 level_14_farmer_house_cabinet -> level_14_farmer_house_cabinet_comics_3",
                  "note check: house steps note 6008"}));
}

// Where a way may lead as the story goes on: the level and its detours, only the detours when
// one of them always applies, the level alone without any.
TEST(StoryRedirectsTest, TheTargetsOfALevelAreEveryPlaceItsSwitchMayReach)
{
    // One detour applies when goaf_sorted is "yes" and the other for any other value, so the
    // level's own path cannot be reached and is not listed.
    EXPECT_EQ(Vorn::StoryRedirects::Targets(kBlockage),
              (Log{"data/levels/level_21_blockage_way/level_21_unblocked_way.xml",
                   "data/levels/level_21_sort_of_goaf/level_21_sort_of_goaf.xml"}));
    // The detour needs the payment flag, so the level itself stays possible and comes first.
    EXPECT_EQ(Vorn::StoryRedirects::Targets(kStable),
              (Log{kStable, "data/comics/level_8_stable_outside_dialog_with_plummer/"
                            "level_8_stable_outside_dialog_with_plummer.xml"}));
    EXPECT_EQ(Vorn::StoryRedirects::Targets(kSteps), Log{kSteps});
}

} // namespace
