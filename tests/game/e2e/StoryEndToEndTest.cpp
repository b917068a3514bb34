#include "CoverageReport.h"
#include "DemoReplay.h"
#include "EndToEndFixture.h"
#include "GameDriver.h"
#include "ReviewPicture.h"
#include "Scenario.h"
#include "StoryLeadCheck.h"
#include "TextLayoutCheck.h"
#include "TextStateCheck.h"
#include "WayBackCheck.h"

#include "game/app/CGameApp.h"
#include "game/lint/LintManifest.h"
#include "game/services/CDialog.h"
#include "game/story/InventoryItemRecord.h"
#include "game/story/UserProfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace
{

using VornTest::EndToEndTest;

const std::vector<std::string>& kChapters = VornTest::Scenario::Chapters();

// The levels switched to from the given point of the game's history on.
std::vector<std::string> HistoryFrom(const VornTest::GameProbe& probe, size_t start)
{
    const std::vector<std::string> history = probe.LevelHistory();
    return start >= history.size()
               ? std::vector<std::string>{}
               : std::vector<std::string>(history.begin() + start, history.end());
}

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

Vorn::LintManifest SampleManifest()
{
    Vorn::LintManifest manifest;
    std::string problem;
    EXPECT_TRUE(manifest.Read(VORN_SAMPLE_MANIFEST, &problem)) << problem;
    return manifest;
}

void Append(std::vector<std::string>& to, const std::vector<std::string>& levels)
{
    to.insert(to.end(), levels.begin(), levels.end());
}

// The story's texts agree with its state: while a game is played, no object shows a text the
// sample data ties to a span of the story outside that span (a text written for a state the
// story has left or not reached yet), the newest note asks for nothing done, and every
// inventory label is the text of its item's text id, as it reads once the game is started again
// (TextStateCheck). With leads on (a game played from its start, whose every text the watch
// has seen), each item is used where it is meant to be only after a text the player has read
// has named it and the place, and used anywhere else it is answered with words (StoryLeadCheck).
struct TextStatesWatched
{
    TextStatesWatched(VornTest::GameDriver& driver, VornTest::Scenario& scenario, bool leads)
        : driver(driver), manifest(SampleManifest()), check(manifest, driver.App()), lead(manifest)
    {
        driver.SetFrameObserver([this](bool) { Look(); });
        if (leads)
            scenario.SetStepObserver([this](const Vorn::XmlNode& step, bool done)
                                     { Step(step, done); });
        this->scenario = leads ? &scenario : nullptr;
    }
    ~TextStatesWatched()
    {
        driver.SetFrameObserver(nullptr);
        if (scenario)
            scenario->SetStepObserver(nullptr);
    }

    void Look()
    {
        check.Look(driver.Probe());
        if (scenario)
            waysBack.Look(driver.Probe());
        const Vorn::UserProfile* profile = driver.Probe().ActiveProfile();
        if (profile)
            for (const auto& item : profile->Items())
                lead.Held(item->name);
        std::set<std::pair<std::string, std::wstring>> shown;
        for (const auto& text : driver.Probe().ShownTexts())
            if (text.message)
            {
                shown.emplace(text.source, text.text);
                lead.Read(text.text, text.source == kFoundItemDialog);
                answered = answered || !messages.count({text.source, text.text});
            }
        messages = std::move(shown);
        if (profile)
            for (const auto& note : profile->GetCpcNotes())
                lead.Read(driver.App().GetText(note.noteId));
    }

    // The zone a used item goes to: the step's zone, or the one whose close-up it is used in.
    void Step(const Vorn::XmlNode& step, bool done)
    {
        const std::string kind = step.AttributeValue("do");
        if (kind == "click_zone" && done)
            lastZone = step.AttributeValue("name");
        if (kind != "use_item")
            return;
        const std::string item = step.AttributeValue("item");
        const std::string zone = step.AttributeValue("zone", lastZone);
        if (!done)
        {
            lead.BeforeUse(item, zone);
            answered = false;
            dialogsBefore = driver.Probe().OpenDialogIds();
            itemsBefore = Items();
            return;
        }
        driver.UpdateUntil([&] { return answered || !GivenBack(item); }, kAnswerUpdates);
        lead.AfterUse(item, zone, answered, GivenBack(item));
    }

    std::set<std::string> Items() const
    {
        std::set<std::string> names;
        if (const Vorn::UserProfile* profile = driver.Probe().ActiveProfile())
            for (const auto& held : profile->Items())
                names.insert(held->name);
        return names;
    }

    // The inventory is as it was, the item in hand again, and no dialog (a game, a found item)
    // has opened for it.
    bool GivenBack(const std::string& item) const
    {
        const std::vector<int> dialogs = driver.Probe().OpenDialogIds();
        const bool opened = std::any_of(
            dialogs.begin(), dialogs.end(),
            [this](int id) { return !std::count(dialogsBefore.begin(), dialogsBefore.end(), id); });
        const std::set<std::string> items = Items();
        return items == itemsBefore && items.count(item) && !opened;
    }

    // Updates a refusal may take to show its words, or a use to take its item or open a dialog.
    static constexpr int kAnswerUpdates = 300;
    // The source of the found-item dialog's text (GameProbe::ShownTexts).
    static inline const std::string kFoundItemDialog =
        "dialog " + std::to_string(Vorn::CDialog::kFoundItemDialog);

    VornTest::GameDriver& driver;
    VornTest::Scenario* scenario = nullptr;
    Vorn::LintManifest manifest;
    VornTest::TextStateCheck check;
    VornTest::StoryLeadCheck lead;
    VornTest::WayBackCheck waysBack; // with leads: the game's whole history is known
    std::set<std::pair<std::string, std::wstring>> messages; // shown at the last look
    std::string lastZone;
    bool answered = false;
    std::vector<int> dialogsBefore;    // open as the item was about to be used
    std::set<std::string> itemsBefore; // held then
};

// Each chapter from its own save.dat fixture, in a process of its own: the walkthrough's steps
// pass, its level switches are exactly the ones it waits for, it ends in the chapter's end
// state (the walkthrough's last check), its texts agree with the story's state, and the texts
// it shows at rest are laid out well on the screen (and some were seen). The script rows it
// fired are printed.
class ChapterPlayTest : public EndToEndTest, public ::testing::WithParamInterface<std::string>
{
};

TEST_P(ChapterPlayTest, IsPlayedFromItsSaveToItsEndState)
{
    const std::string chapter = GetParam();
    VornTest::Scenario scenario(driver, VORN_SAMPLE_SCENARIO, VORN_SAMPLE_MANIFEST);
    if (!scenario.Has("resume_" + chapter))
        GTEST_SKIP() << chapter << " has no play yet";
    const CoverageOnExit coverage;
    // The text check reads the software screen, chosen at the start.
    setenv("VORN_E2E_SCREENSHOTS", VORN_STORY_SCREENSHOTS, 0);
    SeedSave(chapter);
    driver.Start();
    const auto layout = VornTest::WatchTextLayout(driver);
    const std::string resumed = scenario.Run({"resume_" + chapter});
    ASSERT_TRUE(resumed.empty()) << resumed;
    const size_t start = driver.Probe().LevelHistory().size();
    const TextStatesWatched texts(driver, scenario, false);
    const std::string played = scenario.Run({chapter});
    EXPECT_TRUE(played.empty()) << played;
    EXPECT_EQ(texts.check.Problems(), std::vector<std::string>{});
    EXPECT_EQ(scenario.Skipped(), std::vector<std::string>{});
    EXPECT_EQ(HistoryFrom(driver.Probe(), start), scenario.WaitedLevels(chapter));
    EXPECT_EQ(layout->Findings(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Story, ChapterPlayTest, ::testing::ValuesIn(kChapters),
                         [](const auto& info) { return info.param; });

// The whole walkthrough in one game from a fresh start, to the credits and the main menu after
// them: the level switches are the walkthrough's, each chapter ends in its end state, the texts
// agree with the story's state and are laid out well (some being seen), and a review picture of
// each chapter's start is kept (ReviewPicture). The game is recorded as a demo, and its replay by
// a second game ends with the same level switches and the same save.dat. The script coverage is
// printed; once every chapter has a play, every script row fires but the unreachable ones.
TEST_F(EndToEndTest, TheWholeStoryIsPlayedFromAFreshStart)
{
    const CoverageOnExit coverage;
    // Screenshots need the software screen, chosen at the start; this test runs alone.
    setenv("VORN_E2E_SCREENSHOTS", VORN_STORY_SCREENSHOTS, 0);
    const std::string demo = home + "/story.dmo";
    driver.SetPreload(true);
    driver.Start(VornTest::DemoReplay::RecordArguments(demo));
    VornTest::Scenario scenario(driver, VORN_SAMPLE_SCENARIO, VORN_SAMPLE_MANIFEST);
    auto texts = std::make_unique<TextStatesWatched>(driver, scenario, true);
    auto layout = VornTest::WatchTextLayout(driver);
    const std::string started = scenario.Run({"story_start"});
    ASSERT_TRUE(started.empty()) << started;
    std::vector<std::string> expected = scenario.WaitedLevels("story_start");
    bool wholeStory = true;
    for (const std::string& chapter : kChapters)
    {
        if (!scenario.Has("resume_" + chapter))
        {
            std::cout << "the story is played up to " << chapter << "\n";
            wholeStory = false;
            break;
        }
        EXPECT_EQ(VornTest::ReviewPicture::Take(driver, VORN_STORY_SCREENSHOTS, "story_" + chapter),
                  "");
        const std::string played = scenario.Run({chapter});
        ASSERT_TRUE(played.empty()) << played;
        Append(expected, scenario.WaitedLevels(chapter));
    }
    EXPECT_EQ(scenario.Skipped(), std::vector<std::string>{});
    EXPECT_EQ(driver.Probe().LevelHistory(), expected);
    EXPECT_EQ(texts->check.Problems(), std::vector<std::string>{});
    EXPECT_EQ(texts->lead.Problems(), std::vector<std::string>{});
    EXPECT_EQ(texts->waysBack.Problems(), std::vector<std::string>{});
    texts.reset();
    EXPECT_EQ(layout->Findings(), std::vector<std::string>{});
    layout.reset();
    if (wholeStory)
    {
        EXPECT_EQ(VornTest::UnfiredRows(Vorn::ScriptCoverage::Tables()), kUnreachableRows);
    }

    const VornTest::GameOutcome recorded = VornTest::DemoReplay::Finish(driver);
    std::string problems;
    const VornTest::GameOutcome replayed = VornTest::DemoReplay::PlayInNewProcess(
        VORN_DEMO_PLAYER, kDataFolder, home + "/replay", demo, problems);
    EXPECT_EQ(problems, "");
    EXPECT_EQ(replayed.levels, recorded.levels);
    EXPECT_FALSE(recorded.save.empty());
    EXPECT_TRUE(replayed.save == recorded.save) << "the replay's save.dat differs";
}

} // namespace
