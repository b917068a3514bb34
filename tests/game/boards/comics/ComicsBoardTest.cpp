/*
 * Checks comic scenes at two levels: a ComicsPhrase stepped by hand, and a CComicsBoard built from
 * a scene file. A phrase keeps one clock, progress, that runs from a wait below zero through
 * typing to a hold, while its alpha fades in steps; a click moves that clock and the next step
 * acts on it. The board reads its phrases in order, applies the story changes tied to its path and
 * adds the file's notes while it is constructed, then moves on in Update. The fake host logs story
 * changes and sounds as strings, which the tests compare.
 */
#include "tests/framework/graphics/RecordingImage.h"
#include "tests/game/boards/base/DataFolder.h"
#include "tests/game/boards/base/FakeBoardHost.h"
#include "tests/game/boards/base/FakeObjectHost.h"

#include "framework/graphics/Graphics.h"
#include "game/boards/comics/CComicsBoard.h"
#include "game/boards/comics/ComicsPhrase.h"
#include "game/story/ScriptCoverage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

namespace
{

using testing::ElementsAre;
using Vorn::CComicsBoard;
using Vorn::ComicsPhrase;
using VornTest::DataFolder;
using VornTest::FakeBoardHost;

constexpr const char* kScene = "data/comics/scene/scene.xml";
constexpr const char* kComicsNext = "data/levels/next/next.xml";
constexpr const char* kIcon = "images/interface/comics_icons/hero";

// A host whose texts the test chooses.
class TextHost : public FakeBoardHost
{
public:
    std::wstring GetText(int id) override
    {
        const auto found = texts.find(id);
        return found == texts.end() ? L"" : found->second;
    }
    std::map<int, std::wstring> texts;
};

// Phrases of a list stepped together, as a board steps them; answers whether the current
// phrase ended.
bool Step(std::vector<ComicsPhrase>& phrases, int& current)
{
    bool ended = false;
    // PhraseFade runs for each phrase because it stands first in the condition; the index test
    // only picks out the current one. When the phrase at index 0 ends, current becomes 1 before
    // the loop reaches phrase 1, so that phrase already fades in during the same step.
    for (int index = 0; index < static_cast<int>(phrases.size()); ++index)
        if (PhraseFade(phrases[static_cast<size_t>(index)], index, current) && index == current)
        {
            ++current;
            ended = true;
        }
    return ended;
}

TEST(ComicsPhraseTest, ALineWaitsTypesAtTwentyFiveCharactersAndHoldsTenSeconds)
{
    TextHost host;
    host.texts[1] = std::wstring(50, L'x');
    std::vector<ComicsPhrase> phrases{{host, 1, kIcon}};
    // 50 characters at 25 a second take 2 s. At 100 steps a second, step 150 ends the 1.5 s wait
    // and step 250 is 1 s into the typing, so half the line shows.
    ASSERT_FLOAT_EQ(phrases[0].duration, 2.0f);
    int current = 0, updates = 0;
    while (!Step(phrases, current) && updates < 5000)
    {
        ++updates;
        if (updates == 150)
        {
            EXPECT_NEAR(phrases[0].TypedPercent(), 0, 1) << "typing begins after 1.5 s";
        }
        if (updates == 250)
        {
            EXPECT_NEAR(phrases[0].TypedPercent(), 50, 1);
        }
    }
    EXPECT_NEAR(updates + 1, 1350, 1) << "1.5 s wait + 2 s typing + 10 s hold";
}

TEST(ComicsPhraseTest, TheFirstPhraseShowsAtOnceAndLaterOnesCrossFade)
{
    TextHost host;
    std::vector<ComicsPhrase> phrases{{host, 1, kIcon}, {host, 2, kIcon}, {host, 3, kIcon}};
    int current = 0;
    Step(phrases, current);
    EXPECT_EQ(phrases[0].alpha, 255);
    EXPECT_EQ(phrases[1].alpha, 0) << "a later phrase waits at 0";
    // The text is empty, so the first click jumps to the end of a line of length 0 and the second
    // past the hold.
    phrases[0].OnClick();
    phrases[0].OnClick(); // ends the empty line
    EXPECT_TRUE(Step(phrases, current));
    EXPECT_EQ(current, 1);
    EXPECT_EQ(phrases[1].alpha, 5) << "the new current phrase fades in the same step";
    for (int step = 0; step < 60; ++step)
        Step(phrases, current);
    EXPECT_EQ(phrases[0].alpha, 0);
    EXPECT_EQ(phrases[1].alpha, 255);
    EXPECT_EQ(phrases[2].alpha, 0);
}

TEST(ComicsPhraseTest, ClicksCompleteTheLineThenEndIt)
{
    TextHost host;
    host.texts[1] = L"0123456789";
    // Ten characters take 0.4 s, the full line's place on the clock. From 0.4 on, a click sets the
    // clock to 0.4 + 115 wherever the hold stood, so 0.4 and 5.0 both give 115.4, far beyond the
    // hold's end at 10.4.
    struct Case
    {
        float progress;
        float after;
    };
    // Waiting and typing jump to the full line; the hold jumps past its end.
    for (const Case& c :
         {Case{-1.5f, 0.4f}, Case{0.1f, 0.4f}, Case{0.4f, 115.4f}, Case{5.0f, 115.4f}})
    {
        ComicsPhrase phrase(host, 1, kIcon);
        phrase.progress = c.progress;
        phrase.OnClick();
        EXPECT_FLOAT_EQ(phrase.progress, c.after) << "from " << c.progress;
    }
}

TEST(ComicsPhraseTest, TheTypedShareStaysWithinRangeEvenForAnEmptyLine)
{
    TextHost host;
    host.texts[1] = L"0123456789";
    ComicsPhrase phrase(host, 1, kIcon);
    // A new phrase starts below zero, in its wait, and the share is held at 0; at 99 s it is held
    // at 100.
    EXPECT_EQ(phrase.TypedPercent(), 0) << "not begun";
    phrase.progress = 99;
    EXPECT_EQ(phrase.TypedPercent(), 100);
    ComicsPhrase empty(host, 404, "");
    EXPECT_EQ(empty.duration, 0);
    EXPECT_EQ(empty.TypedPercent(), 100) << "nothing to type: no division by zero";
    EXPECT_EQ(empty.icon, nullptr);
}

// A scene file in a data folder of its own, and the board on a fake host.
class ComicsBoardTest : public testing::Test
{
protected:
    ComicsBoardTest() : data("comics_board")
    {
        // The current object host is global state. It is set here before a test makes a board and
        // cleared in the destructor, whose body runs before the objects member it points to is
        // destroyed.
        Vorn::ObjectHost::SetCurrent(&objects);
        host.texts[1] = L"first line";
        host.texts[2] = L"second";
        data.Write("data/comics/scene/back.xml",
                   "<b><Object image='images/comics/farmer' pos='10 10'/></b>");
    }
    ~ComicsBoardTest() override { Vorn::ObjectHost::SetCurrent(nullptr); }

    std::unique_ptr<CComicsBoard> Make(const std::string& phrases, const char* level = kScene)
    {
        data.Write(level, std::string("<level level_type='comics' ") +
                              "background='data/comics/scene/back.xml' next_level='" + kComicsNext +
                              "'>" + phrases + "</level>");
        auto board = std::make_unique<CComicsBoard>(level, std::vector<std::string>());
        // Building the board may already log story changes, so the log is emptied here and
        // Switches counts only what happens afterwards.
        host.story.log.clear();
        return board;
    }
    int Switches() const
    {
        return static_cast<int>(std::count(host.story.log.begin(), host.story.log.end(),
                                           std::string("switch ") + kComicsNext));
    }

    DataFolder data;
    TextHost host;
    VornTest::FakeObjectHost objects;
};

TEST_F(ComicsBoardTest, ReadsPhrasesInOrderAndSkipsOtherChildren)
{
    // The lower-case "phrase" is skipped like any other tag: if taken, it would make three phrases
    // and put "second" in second place.
    auto board =
        Make("<Phrase text='1' icon='i/a'/><phrase text='2'/><Other/><Phrase icon='i/b'/>");
    ASSERT_EQ(board->Phrases().size(), 2u);
    EXPECT_EQ(board->Phrases()[0].text, L"first line");
    EXPECT_EQ(board->Phrases()[1].text, L"") << "no text id reads id -1";
    EXPECT_EQ(board->GetNextLevelPath(), kComicsNext);
    EXPECT_EQ(board->Objects().size(), 1u);
    EXPECT_EQ(host.story.profile.GetCurrentLevel(), kScene) << "the scene is the player's level";
}

TEST_F(ComicsBoardTest, OneClickCompletesTheLineTheNextMovesOnAndTheLastEndsTheScene)
{
    auto board = Make("<Phrase text='1' icon='i/a'/><Phrase text='2' icon='i/b'/>");
    board->Update();
    board->MouseDown(0, 0, -1); // right button: the same
    board->Update();
    EXPECT_EQ(board->CurrentPhrase(), 0) << "completed, not advanced";
    board->MouseDown(0, 0, 3);
    board->Update();
    EXPECT_EQ(board->CurrentPhrase(), 1);
    // Two clicks complete and end the last line, but the switch waits for the next Update, which
    // does the moving on.
    board->MouseDown(0, 0, 1);
    board->MouseDown(0, 0, 1);
    EXPECT_EQ(Switches(), 0);
    board->Update();
    EXPECT_EQ(Switches(), 1);
    EXPECT_EQ(board->CurrentPhrase(), 1) << "stays on the last phrase";
    EXPECT_EQ(std::count(host.sounds.log.begin(), host.sounds.log.end(),
                         std::string("play ") + CComicsBoard::kClickSound),
              4);
}

TEST_F(ComicsBoardTest, ASceneWithoutPhrasesWaitsForAClick)
{
    auto board = Make("");
    // 2000 steps are 20 s, well beyond the 11.5 s after which an empty phrase would have ended by
    // itself. With no phrase, the click switches directly, without an Update.
    for (int step = 0; step < 2000; ++step)
        board->Update();
    EXPECT_EQ(Switches(), 0);
    board->MouseDown(0, 0, 1);
    EXPECT_EQ(Switches(), 1);
}

TEST_F(ComicsBoardTest, NothingMovesWhilePausedOrInactive)
{
    auto board = Make("<Phrase text='2'/><Phrase text='1'/>");
    // The two clicks put the first phrase past its hold, so the next step that runs will advance.
    // Alpha still at 0 shows that not even the first phrase's instant appearance happened in the
    // blocked steps.
    board->MouseDown(0, 0, 1);
    board->MouseDown(0, 0, 1);
    board->SetPaused(true);
    board->Update();
    host.focus = false;
    board->SetPaused(false);
    board->Update();
    EXPECT_EQ(board->CurrentPhrase(), 0);
    EXPECT_EQ(board->Phrases()[0].alpha, 0);
    host.focus = true;
    board->Update();
    EXPECT_EQ(board->CurrentPhrase(), 1);
}

TEST_F(ComicsBoardTest, ScenesChangeTheStoryAsTheyOpen)
{
    struct Case
    {
        const char* level;
        std::vector<std::string> log;
    };
    // Paths are matched with their case, folder included: the last row repeats the cow shed with
    // its folder in capitals and changes nothing. A scene under data/levels can have changes of
    // its own as well as one under data/comics.
    const Case cases[] = {
        {"data/levels/level_8_bar_telescope_view/level_8_bar_telescope_view.xml",
         {"flag need_telescope_message=true", "note 6017", "disable telescope",
          "unlock road_to_bar"}},
        {"data/comics/level_12_bar_table_and_farmer_dialog_3/"
         "level_12_bar_table_and_farmer_dialog_3.xml",
         {"enable to_bar_counter_thin_whisky_bottle", "enable to_scarecrow_copper_mirror",
          "unlock to_farmer_house", "delete images/persons/farmer_siting"}},
        {"data/comics/level_14_farmer_house_cabinet_comics_3/"
         "level_14_farmer_house_cabinet_comics_3.xml",
         {"disable farmer_help_zone"}},
        {"data/comics/level_20_cow_shed/level_20_cow_shed.xml",
         {"enable to_farm_yard_from_cow_shed", "flag farmer_end_eat_combicorm=yes", "note 6015",
          "delete images/levels/level_20_cow_shed/farmer_eating"}},
        {"data/comics/LEVEL_20_COW_SHED/level_20_cow_shed.xml", {}},
    };
    // Coverage is kept globally; without the reset, rows fired by earlier tests would be counted
    // as this test's.
    Vorn::ScriptCoverage::Reset();
    for (const Case& c : cases)
    {
        host.story.log.clear();
        data.Write(c.level, "<level/>");
        CComicsBoard board(c.level, {});
        EXPECT_EQ(host.story.log, c.log) << c.level;
    }
    // The log is emptied for each row but the profile lives on, so the deletions add up. The first
    // is the sitting farmer's, recorded for the bar's own level and not for the comic scene that
    // makes it.
    const auto& deleted = host.story.profile.DeletedObjects();
    ASSERT_FALSE(deleted.empty());
    EXPECT_EQ(deleted[0].level,
              "data/levels/level_12_bar_table_and_farmer/level_12_bar_table_and_farmer.xml");
    EXPECT_EQ(deleted[0].layer, 254);
    EXPECT_EQ(Vorn::ScriptCoverage::FiredRows("level script"),
              (std::set<std::string>{"scene: level_8_bar_telescope_view",
                                     "scene: level_12_bar_table_and_farmer_dialog_3",
                                     "scene: level_14_farmer_house_cabinet_comics_3",
                                     "scene: level_20_cow_shed"}));
}

// The fan stopped before the farmer has eaten: the cow shed's scene leaves out the note that
// sends the player to stop it.
TEST_F(ComicsBoardTest, TheCowShedSceneSendsNoMoreToTheFanOnceItStands)
{
    const char* scene = "data/comics/level_20_cow_shed/level_20_cow_shed.xml";
    host.story.profile.SetFlag("air_trunc_fun_broken", "yes");
    data.Write(scene, "<level/>");
    CComicsBoard board(scene, {});
    EXPECT_EQ(host.story.log,
              (std::vector<std::string>{"enable to_farm_yard_from_cow_shed",
                                        "flag farmer_end_eat_combicorm=yes",
                                        "delete images/levels/level_20_cow_shed/farmer_eating"}));
}

// A scene file's "Note" children add their notes as the scene opens, after the changes the
// scene table makes; they are no phrases, and a misspelt or empty one adds nothing.
TEST_F(ComicsBoardTest, AScenesOwnNotesAreAddedAsItOpens)
{
    struct Case
    {
        const char* level;
        const char* children;
        std::vector<std::string> log;
        size_t phrases;
    };
    // The last row tries a lower-case tag, a note without attributes and one with id in place of
    // text.
    const Case cases[] = {
        {kScene,
         "<Phrase text='1'/><Note text='6020'/><Phrase text='2'/><Note text='6021'/>",
         {"note 6020", "note 6021"},
         2},
        {"data/comics/level_14_farmer_house_cabinet_comics_3/"
         "level_14_farmer_house_cabinet_comics_3.xml",
         "<Note text='6022'/>",
         {"disable farmer_help_zone", "note 6022"},
         0},
        {kScene, "<note text='6020'/><Note/><Note id='6021'/>", {}, 0},
    };
    for (const Case& c : cases)
    {
        data.Write(c.level, std::string("<level>") + c.children + "</level>");
        host.story.log.clear();
        CComicsBoard board(c.level, {});
        EXPECT_EQ(host.story.log, c.log) << c.children;
        EXPECT_EQ(board.Phrases().size(), c.phrases) << c.children;
    }
}

TEST_F(ComicsBoardTest, DrawsIconsThenThePanelOfTheCurrentPhrase)
{
    // Each picture has its own size, so the size of a recorded call tells which picture was drawn.
    Vorn::MemoryImage& icon = objects.Picture("i/a", 30, 30);
    Vorn::MemoryImage& back = objects.Picture(ComicsPhrase::kIconBackImage, 40, 40);
    Vorn::MemoryImage& panel = objects.Picture(ComicsPhrase::kPanelImage, 1024, 160);
    host.images = {
        {"i/a", &icon}, {ComicsPhrase::kIconBackImage, &back}, {ComicsPhrase::kPanelImage, &panel}};
    // The second phrase has no icon: it draws its panel all the same.
    auto board = Make("<Phrase text='1' icon='i/a'/><Phrase text='2'/>");
    // The first step raises the first phrase from alpha 0 to 255 at once; the second phrase stays
    // at 0 and draws nothing.
    board->Update();
    Vorn::RecordingImage screen(1024, 768);
    Vorn::Graphics graphics(&screen);
    board->Draw(graphics);
    std::vector<std::pair<int, int>> sizes;
    for (const auto& call : screen.calls)
        if (call.name == "at")
            sizes.emplace_back(call.dest.width, call.dest.height);
    EXPECT_THAT(sizes, ElementsAre(std::pair(40, 40), std::pair(30, 30), std::pair(1024, 160)));
    // The first phrase now fades out and still draws its backing and icon, while its panel gives
    // way to the second phrase's. The second, without an icon, draws no backing either, so one 40
    // x 40 call remains.
    board->MouseDown(0, 0, 1);
    board->MouseDown(0, 0, 1);
    board->Update();
    screen.calls.clear();
    board->Draw(graphics);
    sizes.clear();
    for (const auto& call : screen.calls)
        if (call.name == "at")
            sizes.emplace_back(call.dest.width, call.dest.height);
    EXPECT_THAT(sizes, ElementsAre(std::pair(40, 40), std::pair(30, 30), std::pair(1024, 160)))
        << "the fading icon of the previous phrase, then the current panel";
}

} // namespace
