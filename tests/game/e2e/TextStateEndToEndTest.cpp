#include "EndToEndFixture.h"
#include "GameDriver.h"
#include "Scenario.h"
#include "ShownTextsCheck.h"
#include "StoryBoards.h"
#include "TextStateCheck.h"
#include "TextStatesWatched.h"

#include "framework/core/Strings.h"
#include "game/app/CGameApp.h"
#include "game/boards/base/CBaseBoard.h"
#include "game/lint/LintManifest.h"
#include "game/services/GameTexts.h"
#include "game/story/InventoryItemRecord.h"
#include "game/story/ProfileManager.h"
#include "game/story/UserProfile.h"
#include "platform/system/TextEncoding.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

using VornTest::EndToEndTest;

constexpr const char* kRoad = "data/levels/level_4_road_to_farm/level_4_road_to_farm.xml";
constexpr const char* kDustHole = "data/levels/level_5_dust_hole/level_5_dust_hole.xml";
constexpr const char* kShelf =
    "data/levels/level_2_hero_room_crow_bar/level_2_hero_room_crow_bar.xml";

// The game at the road to the farm, as chapter 2 starts: the crow bar in the inventory, the
// notes of chapter 1 in the notepad (the newest, 6001, asks for the letter box to be forced),
// the road's zone "go_farm_yard" with its tooltip, text 1101.
class TextStateEndToEndTest : public EndToEndTest
{
protected:
    void SetUp() override
    {
        SeedSave("chapter_2_farm");
        driver.Start();
        VornTest::Scenario scenario(driver, VORN_SAMPLE_SCENARIO, VORN_SAMPLE_MANIFEST);
        const std::string resumed = scenario.Run({"resume_chapter_2_farm"});
        ASSERT_TRUE(resumed.empty()) << resumed;
    }

    // A text of the game replaced for the test: a fault planted in the story's words.
    void Plant(int id, const std::wstring& text)
    {
        const_cast<Vorn::GameTexts&>(driver.App().GetTexts())
            .Parse(std::to_wstring(id) + L" " + text + L"\n");
    }

    // The crow bar, found on the shelf and used at the letter box, and the notes, each asking
    // for the payment.
    static Vorn::DataManifest CrowBarAndNotes(const std::vector<int>& notes)
    {
        Vorn::DataManifest manifest;
        manifest.items.push_back({.name = "crow_bar",
                                  .called = "crow bar",
                                  .usedAt = {"start_crow_bar_game"},
                                  .foundAt = "shelf"});
        for (int id : notes)
            manifest.textStates.push_back({.id = id, .done = "flag:have_payment"});
        return manifest;
    }

    // The problems a check with only this span of text 1101 finds at the road, the newest
    // note's ask declared done once the payment is taken (unless told otherwise).
    std::vector<std::string> ProblemsWith(const std::string& since, const std::string& until,
                                          const char* noteDone = "flag:have_payment")
    {
        Vorn::DataManifest manifest;
        manifest.textStates.push_back({.id = 1101, .since = since, .until = until});
        if (noteDone)
            manifest.textStates.push_back({.id = 6001, .done = noteDone});
        VornTest::TextStateCheck check(manifest, driver.App());
        check.Look(driver.Probe());
        return check.Problems();
    }
};

TEST_F(TextStateEndToEndTest, AnObjectShowingATextOutsideItsSpanOfTheStoryIsAProblem)
{
    const std::string shows = std::string("the tooltip of zone go_farm_yard on ") + kRoad +
                              " shows text 1101 \"To the farm yard\", written ";
    const struct
    {
        const char* since;
        const char* until;
        std::string problem; // "" when the text is inside its span
    } cases[] = {
        {"note:6000", "flag:have_payment", ""},
        {"item:crow_bar", "flag:letter_box_broken=yes", ""},
        {"", "item:crow_bar", shows + "for the story before item:crow_bar"},
        {"", "note:6000", shows + "for the story before note:6000"},
        {"flag:have_payment", "", shows + "for the story since flag:have_payment"},
        {"flag:special_action=need_suitcase_board", "",
         shows + "for the story since flag:special_action=need_suitcase_board"},
        {"", "disabled:start_crow_bar_game", ""},
        {"", "disabled:to_seif", shows + "for the story before disabled:to_seif"},
        {"", "enabled:to_dust_hole", ""},
        {"at:data/levels/level_4_road_to_farm/level_4_road_to_farm.xml", "", ""},
        {"", "at:data/levels/LEVEL_4_road_to_farm/level_4_road_to_farm.xml",
         shows + "for the story before at:data/levels/LEVEL_4_road_to_farm/"
                 "level_4_road_to_farm.xml"},
        {"", "level:road",
         "the story fact \"level:road\" is of no known kind (note, flag, item, disabled, "
         "enabled, unlocked, at)"},
        {"", "unlocked:road_to_bar", ""},
    };
    for (const auto& c : cases)
    {
        const std::vector<std::string> problems = ProblemsWith(c.since, c.until);
        if (c.problem.empty())
            EXPECT_EQ(problems, std::vector<std::string>{}) << c.since << " " << c.until;
        else
            EXPECT_EQ(problems, std::vector<std::string>{c.problem}) << c.since << " " << c.until;
    }
}

// The newest note names a thing still to do: the fact it declares for its ask holds not yet.
TEST_F(TextStateEndToEndTest, ANewestNoteAskingForWhatIsDoneOrForNothingDeclaredIsAProblem)
{
    const std::string note =
        "the newest note 6001 \"" + Vorn::Platform::WideToUtf8(driver.App().GetText(6001)) + "\" ";
    const struct
    {
        const char* done;
        std::vector<std::string> problems;
    } cases[] = {
        {"flag:have_payment", {}},
        {"item:crow_bar", {note + "asks for what is done: item:crow_bar"}},
        {"note:6000", {note + "asks for what is done: note:6000"}},
        {"flag:have_payment item:crow_bar", {note + "asks for what is done: item:crow_bar"}},
        {nullptr, {note + "declares no fact for what it asks (done)"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProblemsWith("", "", c.done), c.problems) << (c.done ? c.done : "none");
}

// An item whose label is not the text of its text id (here the crow bar's found-item text)
// shows another label once read back from save.dat.
TEST_F(TextStateEndToEndTest, AnInventoryLabelOtherThanTheTextOfItsTextIdIsAProblem)
{
    const Vorn::UserProfile* player = driver.App().GetProfileManager()->GetActiveProfile();
    ASSERT_TRUE(player);
    ASSERT_EQ(player->Items().size(), 1u);
    Vorn::InventoryItemRecord& crowBar = *player->Items()[0];
    ASSERT_EQ(crowBar.text, L"Crow bar");
    // No spans; only the newest note's ask, not done yet.
    Vorn::DataManifest noSpans;
    noSpans.textStates.push_back({.id = 6001, .done = "flag:have_payment"});
    const struct
    {
        int textId;
        std::vector<std::string> problems;
    } cases[] = {
        {1044, {}},
        {1043,
         {"the inventory label of crow_bar is \"Crow bar\", not the text of its text id 1043 "
          "\"A crow bar, just what you need to force a locked letter box.\" that it shows once read "
          "from save.dat"}},
    };
    for (const auto& c : cases)
    {
        crowBar.textId = c.textId;
        VornTest::TextStateCheck check(noSpans, driver.App());
        check.Look(driver.Probe());
        EXPECT_EQ(check.Problems(), c.problems) << c.textId;
    }
}

// A note that names an item held once and used since asks, as it appears, for what is done;
// one that appears while the item is still held does not. Text 1043 names the crow bar.
TEST_F(TextStateEndToEndTest, ANoteAppearingWhenAnItemItNamesIsUsedIsAProblem)
{
    Vorn::UserProfile* player = driver.App().GetProfileManager()->GetActiveProfile();
    ASSERT_TRUE(player);
    ASSERT_TRUE(player->HasItem("crow_bar"));
    Vorn::DataManifest manifest;
    manifest.items.push_back({.name = "crow_bar",
                              .called = "crow bar",
                              .usedAt = {"start_crow_bar_game"},
                              .foundAt = "shelf"});
    manifest.items.push_back({.name = "palmatogram",
                              .called = "hand print",
                              .usedAt = {"apparat"},
                              .foundAt = "cowshed"});
    for (int id : {6001, 1043, 6000, 6004})
        manifest.textStates.push_back({.id = id, .done = "flag:have_payment"});
    Plant(6000, L"Who robs the farm? The crow bar from the shelf at home would help.");
    Plant(6004, L"Whose is the hand print found in the cowshed?");
    const struct
    {
        bool used;
        int note;
        std::vector<std::string> problems;
    } cases[] = {
        {false, 1043, {}},
        // Held, and named beside the shelf it was taken from: it reads as still to fetch.
        {false,
         6000,
         {"note 6000 \"Who robs the farm? The crow bar from the shelf at home would help.\" "
          "appears when the crow bar is held, but names where it lies (shelf) as if it were still "
          "to fetch, neither as the crow bar found there nor \"if not taken yet\""}},
        // Held, and its shelf named "if not taken yet": true either way.
        {false, 6001, {}},
        // The hand print is not taken yet: "found in the cowshed" reads as done.
        {false,
         6004,
         {"note 6004 \"Whose is the hand print found in the cowshed?\" appears before the hand "
          "print is taken, but speaks of it as found"}},
        {true,
         1043,
         {"note 1043 \"A crow bar, just what you need to force a locked letter box.\" appears when the "
          "crow bar it names is already used",
          "the newest note 1043 \"A crow bar, just what you need to force a locked letter box.\" names "
          "nothing still to do: each item it names is used, each place it names left"}},
    };
    for (const auto& c : cases)
    {
        VornTest::TextStateCheck check(manifest, driver.App());
        check.Look(driver.Probe());
        if (c.used)
            player->RemoveItem("crow_bar");
        player->AddCpcNote("", c.note);
        check.Look(driver.Probe());
        EXPECT_EQ(check.Problems(), c.problems) << c.note << c.used;
    }
}

// The newest note, whose item is taken after it came, sends the player to fetch that item when
// it names it beside the place where it lies, and tells how to do what is done when it names it
// with the zone it is used at once that zone is off, read away from that zone. Note 6000 names
// the crow bar and its shelf, note 1043 the crow bar and the letter box it forces (declared on
// the road, where the player stands, or on the dust hole).
TEST_F(TextStateEndToEndTest, ANewestNoteOutlivedByAPickUpOrAnOpeningIsAProblem)
{
    Vorn::UserProfile* player = driver.App().GetProfileManager()->GetActiveProfile();
    ASSERT_TRUE(player);
    ASSERT_TRUE(player->HasItem("crow_bar"));
    const Vorn::InventoryItemRecord crowBar = *player->Items()[0];
    Vorn::DataManifest manifest = CrowBarAndNotes({6001, 6000, 1043});
    Plant(6000, L"Who robs the farm? The crow bar from the shelf at home would help.");
    const auto newest = [&](int id)
    {
        return "the newest note " + std::to_string(id) + " \"" +
               Vorn::Platform::WideToUtf8(driver.App().GetText(id)) + "\" ";
    };
    const std::string toFetch = "but names where it lies (shelf) as if it were still to fetch, "
                                "neither as the crow bar found there nor \"if not taken yet\"";
    const std::string outlived =
        "names nothing still to do: each item it names is used, each place it names left";
    const std::string explains = "tells how the crow bar is used at the letter box, done already";
    const struct
    {
        int note;
        bool used;   // the crow bar, taken after the note came, is used since
        bool opened; // the letter box is off
        const char* boxOn;
        std::vector<std::string> problems;
    } cases[] = {
        {6000,
         false,
         false,
         kDustHole,
         {newest(6000) + "stays while the crow bar is held, " + toFetch}},
        {6000,
         true,
         false,
         kDustHole,
         {newest(6000) + "stays while the crow bar is held, " + toFetch, newest(6000) + outlived,
          newest(6000) + "stays while the crow bar is used, " + toFetch}},
        {1043, false, false, kDustHole, {}},
        {1043, false, true, kDustHole, {newest(1043) + explains}},
        {1043, false, true, kRoad, {}},
    };
    for (const auto& c : cases)
    {
        manifest.levels = {{.path = c.boxOn,
                            .type = "xo",
                            .zones = {{.name = "start_crow_bar_game", .called = "letter box"}}}};
        player->RemoveItem("crow_bar");
        player->EnableZone("start_crow_bar_game");
        VornTest::TextStateCheck check(manifest, driver.App());
        check.Look(driver.Probe());
        player->AddCpcNote("", c.note);
        check.Look(driver.Probe());
        player->AddItem(std::make_unique<Vorn::InventoryItemRecord>(crowBar), false);
        check.Look(driver.Probe());
        if (c.used)
            player->RemoveItem("crow_bar");
        if (c.opened)
            player->DisableZone("start_crow_bar_game");
        check.Look(driver.Probe());
        EXPECT_EQ(check.Problems(), c.problems) << c.note << c.used << c.opened << c.boxOn;
    }
}

// The newest note that says "if not taken yet" of an item in the bar hedges what the player can
// see is past; one that names the item by the place it comes from reads true either way, taken
// after the note came or before. Note 6000 names the crow bar, held as chapter 2 starts.
TEST_F(TextStateEndToEndTest, ANewestNoteHedgingAnItemInTheBarIsAProblem)
{
    Vorn::UserProfile* player = driver.App().GetProfileManager()->GetActiveProfile();
    ASSERT_TRUE(player);
    ASSERT_TRUE(player->HasItem("crow_bar"));
    const Vorn::InventoryItemRecord crowBar = *player->Items()[0];
    const Vorn::DataManifest manifest = CrowBarAndNotes({6001, 6000});
    const struct
    {
        const wchar_t* note;
        bool takenAfter; // the crow bar taken after the note came
        std::vector<std::string> problems;
    } cases[] = {
        {L"Who robs the farm? The crow bar forces locks: the shelf at home has one, if not taken "
         L"yet.",
         false,
         {"the newest note 6000 \"Who robs the farm? The crow bar forces locks: the shelf at home "
          "has one, if not taken yet.\" says \"if not taken yet\" of the crow bar, which is in "
          "the item bar"}},
        {L"Who robs the farm? The crow bar forces locks, one on the shelf at home if not taken "
         L"yet.",
         true,
         {"the newest note 6000 \"Who robs the farm? The crow bar forces locks, one on the shelf "
          "at home if not taken yet.\" says \"if not taken yet\" of the crow bar, which is in "
          "the item bar"}},
        {L"Who robs the farm? The crow bar from the shelf at home forces locks.", false, {}},
        {L"Who robs the farm? The crow bar from the shelf at home forces locks.", true, {}},
    };
    for (const auto& c : cases)
    {
        Plant(6000, c.note);
        player->RemoveItem("crow_bar");
        if (!c.takenAfter)
            player->AddItem(std::make_unique<Vorn::InventoryItemRecord>(crowBar), false);
        VornTest::TextStateCheck check(manifest, driver.App());
        check.Look(driver.Probe());
        player->AddCpcNote("", 6000);
        check.Look(driver.Probe());
        if (c.takenAfter)
            player->AddItem(std::make_unique<Vorn::InventoryItemRecord>(crowBar), false);
        check.Look(driver.Probe());
        EXPECT_EQ(check.Problems(), c.problems) << Vorn::Platform::WideToUtf8(c.note);
    }
}

// A note that comes asking for what is done, or for the use of a zone that was open on a board
// the player stood on before it came, is a problem; one asking for what no player can have done
// yet is not, nor one asking for the use of a zone that opens a dialog of its own (it may refuse).
// The road's way to the farm yard and its letter box are open as the chapter starts; notes 6002
// to 6005 come later, each once.
TEST_F(TextStateEndToEndTest, ANoteComingAfterWhatItAsksForCouldBeDoneIsAProblem)
{
    Vorn::UserProfile* player = driver.App().GetProfileManager()->GetActiveProfile();
    ASSERT_TRUE(player);
    const auto note = [&](int id)
    {
        return "note " + std::to_string(id) + " \"" +
               Vorn::Platform::WideToUtf8(driver.App().GetText(id)) + "\" ";
    };
    const struct
    {
        int id;
        const char* done;
        std::vector<std::string> problems;
    } cases[] = {
        {6002, "flag:has_dialog_whith_plumer", {}},
        {6003,
         "disabled:to_seif",
         {note(6003) + "comes asking for what is done: disabled:to_seif"}},
        {6004,
         "disabled:go_farm_yard",
         {note(6004) +
          "asks for disabled:go_farm_yard, which a player could do before the "
          "note came: the zone was open on " +
          std::string(kRoad)}},
        {6005, "disabled:start_crow_bar_game", {}},
    };
    for (const auto& c : cases)
    {
        Vorn::DataManifest manifest;
        manifest.textStates.push_back({.id = c.id, .done = c.done});
        VornTest::TextStateCheck check(manifest, driver.App());
        check.Look(driver.Probe());
        player->AddCpcNote("", c.id);
        check.Look(driver.Probe());
        std::vector<std::string> problems = check.Problems();
        std::erase_if(problems, [](const std::string& p) { return p.starts_with("the newest"); });
        EXPECT_EQ(problems, c.problems) << c.done;
    }
}

// The newest note outlives its ask once each item it names is used and each place it names (a
// location's title) is left. Note 6001 names the crow bar, the road and the shelf; the player
// looks at the road, maybe uses the crow bar and goes down into the dust hole, and looks again. A
// name two locations share is left once both are.
TEST_F(TextStateEndToEndTest, ANewestNoteWhoseItemsAreUsedAndPlacesLeftIsAProblem)
{
    Vorn::UserProfile* player = driver.App().GetProfileManager()->GetActiveProfile();
    ASSERT_TRUE(player);
    ASSERT_TRUE(player->HasItem("crow_bar"));
    const Vorn::InventoryItemRecord crowBar = *player->Items()[0];
    const std::string outlived =
        "the newest note 6001 \"" + Vorn::Platform::WideToUtf8(driver.App().GetText(6001)) +
        "\" names nothing still to do: each item it names is used, each place it names left";
    const auto place = [](Vorn::DataManifest& manifest, const char* path, const char* title)
    {
        const std::string level = path;
        const std::string stem =
            level.substr(level.rfind('/') + 1, level.size() - 4 - level.rfind('/') - 1);
        manifest.levels.push_back({.path = level, .type = "xo"});
        manifest.labels.push_back(
            {.picture = "images/levels/" + stem + "/" + stem + "_backdrop.jpg", .text = title});
    };
    const struct
    {
        bool itemDeclared;
        bool used;
        bool left;
        const char* shelfTitle; // the shelf's location declared with that title
        std::vector<std::string> problems;
        bool shelfStoodOn = false;
    } cases[] = {
        {true, false, true, nullptr, {}},          // the crow bar still to use
        {true, true, false, nullptr, {}},          // the road, stood on now
        {true, true, true, nullptr, {outlived}},   // the crow bar used, the road left
        {true, true, true, "Shelf", {}},           // the shelf, never stood on
        {false, false, true, nullptr, {outlived}}, // the road left, no item known
        // The road's name shared by a location never stood on, or stood on and left too.
        {true, true, true, "Road, shelf end", {}},
        {true, true, true, "Road, shelf end", {outlived}, true},
    };
    const auto go = [&](const char* level)
    {
        driver.App().ChangeLevel(level);
        return driver.UpdateUntil([&] { return driver.Probe().LevelPath() == level; }, 1000);
    };
    for (const auto& c : cases)
    {
        ASSERT_TRUE(go(kRoad));
        if (!player->HasItem("crow_bar"))
            player->AddItem(std::make_unique<Vorn::InventoryItemRecord>(crowBar), false);
        Vorn::DataManifest manifest;
        if (c.itemDeclared)
            manifest.items.push_back(
                {.name = "crow_bar", .called = "crow bar", .usedAt = {"start_crow_bar_game"}});
        place(manifest, kRoad, "Road");
        place(manifest, kDustHole, "Dust hole");
        if (c.shelfTitle)
            place(manifest, kShelf, c.shelfTitle);
        manifest.textStates.push_back({.id = 6001, .done = "flag:have_payment"});
        VornTest::TextStateCheck check(manifest, driver.App());
        check.Look(driver.Probe());
        if (c.used)
            player->RemoveItem("crow_bar");
        if (c.shelfStoodOn)
        {
            ASSERT_TRUE(go(kShelf));
            check.Look(driver.Probe());
        }
        if (c.left)
        {
            ASSERT_TRUE(go(kDustHole));
        }
        check.Look(driver.Probe());
        EXPECT_EQ(check.Problems(), c.problems)
            << c.itemDeclared << c.used << c.left << (c.shelfTitle ? c.shelfTitle : "")
            << c.shelfStoodOn;
    }
}

// A note asking for stones to be sorted, given or left the newest once they are, asks for what
// is done. Note 6015's ask declared done once the stones are sorted or the fan stopped.
TEST_F(TextStateEndToEndTest, ANoteGivenOrLeftNewestOnceItsStepIsDoneIsAProblem)
{
    Vorn::UserProfile* player = driver.App().GetProfileManager()->GetActiveProfile();
    ASSERT_TRUE(player);
    Vorn::DataManifest manifest;
    manifest.textStates.push_back({.id = 6001, .done = "flag:have_payment"});
    manifest.textStates.push_back(
        {.id = 6015, .done = "flag:goaf_sorted flag:air_trunc_fun_broken"});
    const std::string note =
        "note 6015 \"" + Vorn::Platform::WideToUtf8(driver.App().GetText(6015)) + "\" ";
    const std::string comes = note + "comes asking for what is done: flag:goaf_sorted";
    const std::string left = "the newest " + note + "asks for what is done: flag:goaf_sorted";
    const struct
    {
        bool sortedFirst;
        std::vector<std::string> given; // as the note comes
        std::vector<std::string> after; // once the stones are sorted
    } cases[] = {
        {true, {comes, left}, {comes, left}},
        {false, {}, {left}},
    };
    for (const auto& c : cases)
    {
        player->SetFlag("goaf_sorted", c.sortedFirst ? "yes" : "no_flag");
        VornTest::TextStateCheck check(manifest, driver.App());
        check.Look(driver.Probe());
        player->AddCpcNote("", 6015);
        check.Look(driver.Probe());
        EXPECT_EQ(check.Problems(), c.given) << c.sortedFirst;
        player->SetFlag("goaf_sorted", "yes");
        check.Look(driver.Probe());
        EXPECT_EQ(check.Problems(), c.after) << c.sortedFirst;
    }
}

// A note that lists where several items lie "if not taken yet" names them as still to fetch:
// once each of them is taken, it names what is done. One item alone reads true either way,
// unless the list names it while it is in hand.
TEST(TextStateCheckTest, ANoteListingWhereSeveralTakenItemsLieIsAProblem)
{
    const std::wstring list = L"The mower needs its parts. Where each lies, if not taken yet: the "
                              L"mower tank at the stable, the mower casters in the dust hole.";
    const std::wstring one = L"The mower tank lies at the stable, if not taken yet.";
    const std::wstring listOfOne = L"The mower wants its tank. Where it lies, if not taken yet: "
                                   L"the mower tank at the stable.";
    const std::wstring told = L"Put the mower tank from the stable on, and the mower casters from "
                              L"the dust hole; one lies there, if not taken yet.";
    const struct
    {
        const char* what;
        std::wstring note;
        bool tankTaken;
        bool tankHeld;
        bool castersTaken;
        size_t listed;
    } cases[] = {
        {"both listed items taken", list, true, false, true, 2},
        {"one listed item still to fetch", list, true, true, false, 0},
        {"one item, taken", one, true, false, true, 0},
        {"one item listed, in hand", listOfOne, true, true, false, 1},
        {"one item listed, used", listOfOne, true, false, false, 0},
        {"items named where they lie, not listed", told, true, true, true, 0},
        {"both taken, no list", L"The mower tank and the mower casters fit the mower.", true, false,
         true, 0},
    };
    for (const auto& c : cases)
    {
        const std::vector<VornTest::TextStateCheck::ItemAt> items = {
            {L"mower tank", L"stable", c.tankTaken, c.tankHeld},
            {L"mower casters", L"dust hole", c.castersTaken, false}};
        EXPECT_EQ(VornTest::TextStateCheck::ListedTaken(c.note, items).size(), c.listed) << c.what;
    }
}

// Messages planted on the road as chapter 2 starts (the crow bar in the bar, the letter box it
// forces not yet forced), judged by the story's own names and state.
TEST_F(TextStateEndToEndTest, AShownTextIsJudgedClauseByClauseAndARefusalNamesWhatOpens)
{
    VornTest::Scenario scenario(driver, VORN_SAMPLE_SCENARIO, VORN_SAMPLE_MANIFEST);
    ASSERT_TRUE(scenario.Manifest());
    const Vorn::LintManifest manifest{*scenario.Manifest()};
    const VornTest::StoryBoards boards(manifest, driver.App());
    const struct
    {
        const wchar_t* message;
        const char* problem; // "" when it agrees with the state
    } cases[] = {
        {L"Still no crow bar: it sits on the shelf back home.",
         "names the crow bar, in the bar, as missing or elsewhere"},
        {L"The crow bar is in your hand.", ""},
        {L"The letter box is locked.", "does not name what opens it: the crow bar"},
        {L"The letter box is locked: force it with the crow bar.", ""},
        {L"Whose is the hand print found in the cowshed?",
         "names the hand print, never taken, as found"},
    };
    for (const auto& c : cases)
    {
        VornTest::ShownTextsCheck check(manifest, driver.App(), boards);
        driver.App().GetBoard()->ShowPanelMessage(c.message);
        check.Look(driver.Probe(), *driver.Probe().ActiveProfile());
        std::string problems;
        for (const std::string& problem : check.Problems())
            problems += problem + "\n";
        const std::string what = Vorn::Platform::WideToUtf8(c.message);
        if (*c.problem)
            EXPECT_NE(problems.find(c.problem), std::string::npos) << what << "\n" << problems;
        else
            EXPECT_EQ(problems, "") << what;
    }
}

// A message judged again as the state changes under it: once the crow bar is used, a message
// still on the screen that sends the player to use it is stale.
TEST_F(TextStateEndToEndTest, AMessageLeftOnTheScreenAfterItsProblemIsSolvedIsAProblem)
{
    VornTest::Scenario scenario(driver, VORN_SAMPLE_SCENARIO, VORN_SAMPLE_MANIFEST);
    ASSERT_TRUE(scenario.Manifest());
    const Vorn::LintManifest manifest{*scenario.Manifest()};
    const VornTest::StoryBoards boards(manifest, driver.App());
    VornTest::ShownTextsCheck check(manifest, driver.App(), boards);
    driver.App().GetBoard()->ShowPanelMessage(L"The crow bar would force the box open.");
    check.Look(driver.Probe(), *driver.Probe().ActiveProfile());
    EXPECT_EQ(check.Problems(), std::vector<std::string>{});
    driver.App().GetProfileManager()->GetActiveProfile()->RemoveItem("crow_bar");
    check.Look(driver.Probe(), *driver.Probe().ActiveProfile());
    ASSERT_EQ(check.Problems().size(), 1u);
    EXPECT_NE(check.Problems()[0].find("names the crow bar, used, as still to do"),
              std::string::npos)
        << check.Problems()[0];
}

// A watch that goes on from what an earlier watch of the same play saw judges the texts as that
// one would: the crow bar, used up, was held (found, not "never taken"), and the dust hole was
// stood on (met, not "yet to" be met).
TEST_F(TextStateEndToEndTest, AWatchGoingOnFromAnEarlierOneJudgesWhatItSaw)
{
    VornTest::Scenario scenario(driver, VORN_SAMPLE_SCENARIO, VORN_SAMPLE_MANIFEST);
    driver.App().GetProfileManager()->GetActiveProfile()->RemoveItem("crow_bar");
    const std::string dustHole = Vorn::LowerCaseCp1251(kDustHole);
    const struct
    {
        const wchar_t* message;
        VornTest::TextStatesWatched::Memory seen;
        bool faultyWithout; // the problem is found without the memory, not with it
        const char* problem;
    } cases[] = {
        {L"The crow bar found at home forced the box.",
         {{}, {"crow_bar"}, {}},
         true,
         "names the crow bar, never taken, as found"},
        {L"The dust hole is yet to be seen.",
         {{}, {}, {dustHole}},
         false,
         "names the Dust hole, met already, as met later"},
    };
    for (const auto& c : cases)
        for (const bool recalled : {false, true})
        {
            VornTest::TextStatesWatched watch(driver, scenario, false);
            if (recalled)
                watch.Recall(c.seen);
            driver.App().GetBoard()->ShowPanelMessage(c.message);
            driver.Update();
            std::string problems;
            for (const std::string& problem : watch.Problems())
                problems += problem + "\n";
            const bool found = problems.find(c.problem) != std::string::npos;
            EXPECT_EQ(found, recalled != c.faultyWithout)
                << Vorn::Platform::WideToUtf8(c.message) << (recalled ? " recalled\n" : "\n")
                << problems;
        }
}

// Watches of one play share what they read of the story, and a text found to name only places
// in reach is judged again where the ways have changed: the dust hole, down from the road, is in
// reach while the road's way down is on, and out of it for a watch that follows once it is off.
TEST_F(TextStateEndToEndTest, ATextNamingAPlaceInReachIsJudgedAgainOnceTheWayThereIsShut)
{
    VornTest::Scenario scenario(driver, VORN_SAMPLE_SCENARIO, VORN_SAMPLE_MANIFEST);
    Vorn::UserProfile* player = driver.App().GetProfileManager()->GetActiveProfile();
    ASSERT_TRUE(player);
    const auto facts = std::make_shared<const VornTest::StoryFacts>(scenario, driver.App());
    const struct
    {
        const wchar_t* message;
        bool wayOn; // the road's way down to the dust hole
        bool reported;
    } cases[] = {
        {L"Something glints in the dust hole.", true, false},
        {L"Something glints in the dust hole.", false, true},
        {L"Something glints on the road.", false, false},
    };
    for (const auto& c : cases)
    {
        if (c.wayOn)
            player->EnableZone("to_dust_hole");
        VornTest::TextStatesWatched watch(driver, scenario, facts, false,
                                          VornTest::TextStatesWatched::Looks::EveryUpdate);
        driver.App().GetBoard()->ShowPanelMessage(c.message);
        driver.Update();
        std::string problems;
        for (const std::string& problem : watch.Problems())
            problems += problem + "\n";
        EXPECT_EQ(problems.find("names the Dust hole") != std::string::npos, c.reported)
            << Vorn::Platform::WideToUtf8(c.message) << (c.wayOn ? ", way on\n" : "\n") << problems;
        // Shut again by a lock: a way the story switched off would count as used.
        if (c.wayOn)
            player->LockZone("to_dust_hole", 0, L"");
    }
}

// Faults of each kind the checks judge, planted on the road as chapter 2 starts (the crow bar in
// the bar, the letter box it forces not yet forced) in words other than the story's, each beside
// a sound text of the same kind: a message on the panel (ShownTextsCheck), or a note added
// (TextStateCheck). An item held for the case joins the crow bar; a case may use the crow bar
// once the text is read.
TEST_F(TextStateEndToEndTest, PlantedFaultsOfEachKindAreFoundAndSoundTextsPass)
{
    VornTest::Scenario scenario(driver, VORN_SAMPLE_SCENARIO, VORN_SAMPLE_MANIFEST);
    ASSERT_TRUE(scenario.Manifest());
    const Vorn::LintManifest manifest{*scenario.Manifest()};
    const VornTest::StoryBoards boards(manifest, driver.App());
    Vorn::UserProfile* player = driver.App().GetProfileManager()->GetActiveProfile();
    ASSERT_TRUE(player);
    ASSERT_TRUE(player->HasItem("crow_bar"));
    const Vorn::InventoryItemRecord crowBar = *player->Items()[0];
    const struct
    {
        const char* kind;
        const wchar_t* faulty;
        const wchar_t* sound;
        const char* problem;
        const char* held = ""; // an item held besides the crow bar
        bool note = false;
        bool useCrowBar = false;
        const char* opened = ""; // a zone off once the note is read
    } cases[] = {
        {"\"if not taken yet\" covers its own clause only",
         L"A hand print waits in the cowshed, if not taken yet; the crow bar rests on the shelf.",
         L"A hand print waits in the cowshed, if not taken yet; the crow bar is in hand.",
         "names the crow bar, in the bar, as missing or elsewhere"},
        {"an item with no declared use, as missing while held", L"No pills for the sick man.",
         L"Take the pills to the sick man.", "names the pills, in the bar, as missing or elsewhere",
         "drugs"},
        {"an item by its head noun", L"Fetch the tank from the stable first.",
         L"Fit the tank on the mower.", "names the mower tank, in the bar, as missing or elsewhere",
         "lawn_mower_tank"},
        {"a refusal naming a story name, not what opens it",
         L"The letter box is locked: ask at the farm yard.",
         L"The letter box is locked: pry it with the crow bar.",
         "does not name what opens it: the crow bar"},
        {"a shut thing whose refusal says nothing of what opens it", L"The letter box has no slot.",
         L"The letter box has no slot: the crow bar pries it.",
         "does not name what opens it: the crow bar"},
        {"a panel naming as missing what is in the bar", L"Crow bar missing (shelf, at home).",
         L"Crow bar: in hand.", "names the crow bar, in the bar, as missing or elsewhere"},
        {"a message left after its problem is solved", L"Pry the box with the crow bar first.",
         L"The box gave way.", "names the crow bar, used, as still to do", "", false, true},
        {"the newest note asking for what is done", L"Pry the box with the crow bar.",
         L"The box gave way.", "appears when the crow bar it names is already used", "", true,
         true},
        {"the newest note naming a step done elsewhere, its zone by the head noun",
         L"Snip the padlock with the cutting pliers.", L"The way to the lamp is clear now.",
         "tells how the cutting pliers is used at the lamp shelf padlock, done already", "", true,
         false, "to_garage_door"},
        {"the newest note ordering a step done, a place whose finds are done",
         L"Search the photos on the wall for a face.", L"The photos on the wall gave up a face.",
         "a step done already, as still to take", "", true, false, "to_wall_with_photos"},
    };
    int noteId = 6090; // each note planted comes as a note of its own, declaring no ask
    const auto problemsWith = [&](const auto& c, const wchar_t* text)
    {
        VornTest::ShownTextsCheck shown(manifest, driver.App(), boards);
        // A note read once a zone is off declares an ask: the newest note's names are judged.
        Vorn::DataManifest declared = *scenario.Manifest();
        if (*c.opened)
            declared.textStates.push_back({.id = noteId, .done = "flag:planted_ask"});
        VornTest::TextStateCheck states(declared, driver.App());
        if (*c.held)
        {
            auto item = std::make_unique<Vorn::InventoryItemRecord>();
            item->name = c.held;
            player->AddItem(std::move(item), false);
        }
        if (!c.note)
            driver.App().GetBoard()->ShowPanelMessage(text);
        shown.Look(driver.Probe(), *player);
        states.Look(driver.Probe());
        if (c.useCrowBar)
            player->RemoveItem("crow_bar");
        if (*c.opened)
            player->DisableZone(c.opened);
        if (c.note)
        {
            Plant(noteId, text);
            player->AddCpcNote("", noteId++);
        }
        shown.Look(driver.Probe(), *player);
        states.Look(driver.Probe());
        if (*c.held)
            player->RemoveItem(c.held);
        if (*c.opened)
            player->EnableZone(c.opened);
        if (!player->HasItem("crow_bar"))
            player->AddItem(std::make_unique<Vorn::InventoryItemRecord>(crowBar), false);
        // The problems of this text alone.
        std::string problems;
        for (const auto* found : {&shown.Problems(), &states.Problems()})
            for (const std::string& problem : *found)
                if (problem.find(Vorn::Platform::WideToUtf8(text)) != std::string::npos &&
                    problem.find("declares no fact") == std::string::npos)
                    problems += problem + "\n";
        return problems;
    };
    for (const auto& c : cases)
    {
        const std::string faulty = problemsWith(c, c.faulty);
        EXPECT_NE(faulty.find(c.problem), std::string::npos) << c.kind << "\n" << faulty;
        EXPECT_EQ(problemsWith(c, c.sound), "") << c.kind;
    }
}

} // namespace
