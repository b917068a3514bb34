#include "CoverageReport.h"
#include "DemoReplay.h"
#include "EndToEndFixture.h"
#include "GameDriver.h"
#include "ProfileState.h"
#include "ReviewPicture.h"
#include "Scenario.h"
#include "TextLayoutCheck.h"
#include "TextStatesWatched.h"

#include "game/app/CGameApp.h"
#include "game/lint/LintManifest.h"
#include "game/services/CDialog.h"
#include "game/story/InventoryItemRecord.h"
#include "game/story/ProfileStoreReader.h"
#include "game/story/UserProfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace
{

using VornTest::EndToEndTest;

const std::vector<std::string>& kChapters = VornTest::Scenario::Chapters();

// Script rows no data of the story can reach, as "table / row".
const std::vector<std::string> kUnreachableRows = {
    // The detector is the flat's find-list reward, handed over at once with its help dialog;
    // nothing ever flies it to the bar, so its arrival script (and the found-item dialog's
    // (900, 700) flight target) never runs.
    "arrival / special: universal_detector",
    // No board creates a simple emitter; the boards' particles are the library's.
    "effect / simple emitter",
};

// Prints the script coverage of the run when it goes out of scope, whatever ended the test.
struct CoverageOnExit
{
    CoverageOnExit() { Vorn::ScriptCoverage::Reset(); }
    ~CoverageOnExit() { std::cout << VornTest::CoverageReport(Vorn::ScriptCoverage::Tables()); }
};

// "" when the player's state equals the one the chapter's save.dat fixture holds (their lines
// in any order), else the lines that differ. The first chapter's fixture is the state before
// the flat's first arrival (the start help, the detector), which the story has run here: there
// the play may hold more.
std::string SameAsSaveFixture(const Vorn::UserProfile& player, const std::string& chapter)
{
    const bool first = chapter == VornTest::Scenario::Chapters().front();
    const std::filesystem::path save =
        std::filesystem::path(VORN_SAMPLE_SCENARIO).parent_path() / "saves" / chapter / "save.dat";
    std::ifstream file(save, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), {});
    Vorn::ProfileStoreReader reader(bytes, false, nullptr);
    const auto& profiles = reader.Result().profiles;
    if (profiles.size() != 1)
        return save.string() + ": not one player";
    const std::multiset<std::string> fixture = VornTest::ProfileState::Of(*profiles[0]);
    const std::multiset<std::string> reached = VornTest::ProfileState::Of(player);
    std::string differ;
    for (const std::string& line : fixture)
        if (!reached.count(line))
            differ += "  only in the fixture: " + line + "\n";
    for (const std::string& line : reached)
        if (!first && !fixture.count(line))
            differ += "  only in the play: " + line + "\n";
    return differ;
}

void Append(std::vector<std::string>& to, const std::vector<std::string>& levels)
{
    to.insert(to.end(), levels.begin(), levels.end());
}

// The whole walkthrough in one game from a fresh start, to the credits and the main menu after
// them: the level switches are the walkthrough's, each chapter ends in its end state, the texts
// agree with the story's state and are laid out well (some being seen), and a review picture of
// each chapter's start is kept (ReviewPicture). The game is recorded as a demo, and its replay by
// a second game ends with the same level switches and the same save.dat. The script coverage is
// printed; every script row fires but the unreachable ones.
TEST_F(EndToEndTest, TheWholeStoryIsPlayedFromAFreshStart)
{
    const CoverageOnExit coverage;
    // Screenshots need the software screen, chosen at the start; this test runs alone.
    setenv("VORN_E2E_SCREENSHOTS", VORN_STORY_SCREENSHOTS, 0);
    const std::string demo = home + "/story.dmo";
    driver.SetPreload(true);
    driver.Start(VornTest::DemoReplay::RecordArguments(demo));
    VornTest::Scenario scenario(driver, VORN_SAMPLE_SCENARIO, VORN_SAMPLE_MANIFEST);
    auto texts = std::make_unique<VornTest::TextStatesWatched>(driver, scenario, true);
    auto layout = VornTest::WatchTextLayout(driver);
    const std::string started = scenario.Run({"story_start"});
    ASSERT_TRUE(started.empty()) << started;
    std::vector<std::string> expected = scenario.WaitedLevels("story_start");
    for (const std::string& chapter : kChapters)
    {
        ASSERT_TRUE(scenario.Has("resume_" + chapter)) << chapter << " has no play";
        // The chapter's own plays start from its fixture: the state the story reaches here.
        EXPECT_EQ(SameAsSaveFixture(*driver.Probe().ActiveProfile(), chapter), "") << chapter;
        EXPECT_EQ(VornTest::ReviewPicture::Take(driver, VORN_STORY_SCREENSHOTS, "story_" + chapter),
                  "");
        const std::string played = scenario.Run({chapter});
        ASSERT_TRUE(played.empty()) << played;
        Append(expected, scenario.WaitedLevels(chapter));
    }
    EXPECT_EQ(scenario.Skipped(), std::vector<std::string>{});
    EXPECT_EQ(driver.Probe().LevelHistory(), expected);
    EXPECT_EQ(texts->Problems(), std::vector<std::string>{});
    EXPECT_EQ(texts->lead.Problems(), std::vector<std::string>{});
    EXPECT_EQ(texts->waysBack.Problems(), std::vector<std::string>{});
    texts.reset();
    EXPECT_EQ(layout->Findings(), std::vector<std::string>{});
    layout.reset();
    EXPECT_EQ(VornTest::UnfiredRows(Vorn::ScriptCoverage::Tables()), kUnreachableRows);

    const VornTest::GameOutcome recorded = VornTest::DemoReplay::Finish(driver);
    std::string problems;
    const VornTest::GameOutcome replayed = VornTest::DemoReplay::PlayInNewProcess(
        VORN_DEMO_PLAYER, kDataFolder, home + "/replay", demo, problems);
    EXPECT_EQ(problems, "");
    EXPECT_EQ(replayed.levels, recorded.levels);
    EXPECT_FALSE(recorded.save.empty());
    EXPECT_TRUE(replayed.save == recorded.save) << "the replay's save.dat differs";
}

// The plays of one world in a player's own order, from a fresh start: a chapter's one-world play
// leaves the items that cross chapters lying until the story needs them, and takes its steps in
// another order than the chapter's walkthrough; a chapter the play takes as its walkthrough does
// plays that.
const std::vector<std::string> kOneWorldPlays = {"chapter_1_flat",
                                                 "one_world_chapter_2_farm",
                                                 "one_world_chapter_3_stable",
                                                 "one_world_chapter_4_garage",
                                                 "one_world_chapter_5_bar",
                                                 "one_world_chapter_6_farmer_house",
                                                 "one_world_chapter_7_underground",
                                                 "chapter_7_underground",
                                                 "chapter_8_laboratory"};

// The story from a fresh profile to the credits in one world, in a player's own order: every
// play's steps pass, the level switches are the plays' own, the texts agree with the story's
// state at every step, lead the player, leave a way back, and are laid out well.
TEST_F(EndToEndTest, OneWorldIsPlayedToTheCreditsInAPlayersOrder)
{
    setenv("VORN_E2E_SCREENSHOTS", VORN_STORY_SCREENSHOTS, 0);
    driver.SetPreload(true);
    driver.Start();
    VornTest::Scenario scenario(driver, VORN_SAMPLE_SCENARIO, VORN_SAMPLE_MANIFEST);
    auto texts = std::make_unique<VornTest::TextStatesWatched>(driver, scenario, true);
    auto layout = VornTest::WatchTextLayout(driver);
    const std::string started = scenario.Run({"story_start"});
    ASSERT_TRUE(started.empty()) << started;
    std::vector<std::string> expected = scenario.WaitedLevels("story_start");
    for (const std::string& play : kOneWorldPlays)
    {
        ASSERT_TRUE(scenario.Has(play)) << play << " has no steps";
        const std::string played = scenario.Run({play});
        ASSERT_TRUE(played.empty()) << played;
        // The first play whose texts went wrong is the one to look at.
        ASSERT_EQ(texts->Problems(), std::vector<std::string>{}) << "by the end of " << play;
        ASSERT_EQ(texts->lead.Problems(), std::vector<std::string>{}) << "by the end of " << play;
        ASSERT_EQ(texts->waysBack.Problems(), std::vector<std::string>{})
            << "by the end of " << play;
        Append(expected, scenario.WaitedLevels(play));
    }
    EXPECT_EQ(scenario.Skipped(), std::vector<std::string>{});
    EXPECT_EQ(driver.Probe().LevelHistory(), expected);
    texts.reset();
    EXPECT_EQ(layout->Findings(), std::vector<std::string>{});
}

} // namespace
