#include "EndToEndFixture.h"
#include "GameDriver.h"
#include "Scenario.h"
#include "TextLayoutCheck.h"

#include "framework/graphics/Graphics.h"
#include "framework/widgets/Widget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/app/CGameApp.h"
#include "game/story/ProfileManager.h"
#include "platform/system/TextEncoding.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{

using VornTest::EndToEndTest;

constexpr const char* kMenu = "data/levels/mainmenu.xml";

// Over the whole screen, on a backing of its own, texts drawn with the game's font as layout
// faults draw them: one running off the screen, one cut by its clip, one covered by a later
// drawing, two overprinting each other; and one drawn well.
class PlantedTexts : public Vorn::Widget
{
public:
    explicit PlantedTexts(Vorn::Font* font) : font(font) { Resize(0, 0, 1024, 768); }

    void Update() override
    {
        Widget::Update();
        MarkDirty();
    }

    void Draw(Vorn::Graphics& g) override
    {
        g.SetDrawColor(Vorn::Color(20, 30, 90));
        g.FillRectangle(0, 0, width, height);
        g.SetTextFont(font);
        g.SetDrawColor(Vorn::Color(255, 255, 255));
        g.DrawText(L"Planted off", 990, 100);
        Vorn::Graphics clipped(g);
        clipped.SetClip(100, 180, 30, 60);
        clipped.DrawText(L"Planted clip", 100, 220);
        g.DrawText(L"Planted covered", 100, 320);
        g.DrawText(L"Planted one", 100, 420);
        g.DrawText(L"Planted two", 130, 425);
        g.DrawText(L"Planted well", 100, 520);
        g.SetDrawColor(Vorn::Color(200, 0, 0));
        g.FillRectangle(90, 280, 300, 60);
    }

private:
    Vorn::Font* font;
};

// The problems the check reported about the planted texts.
std::vector<std::string> AboutPlanted(const std::vector<std::string>& problems)
{
    std::vector<std::string> planted;
    for (const std::string& problem : problems)
        if (problem.rfind(std::string(kMenu) + ": \"Planted", 0) == 0)
            planted.push_back(problem);
    return planted;
}

// The layout check on the game's own screen, read as the walkthroughs read it: while the
// logos show it checks no text (and says so); over the main menu it reports each text a
// widget draws wrongly, and checks the one drawn well.
TEST_F(EndToEndTest, TheLayoutCheckFindsTextsDrawnWronglyOnTheGamesScreen)
{
    using testing::AllOf;
    using testing::EndsWith;
    using testing::HasSubstr;
    using testing::StartsWith;
    setenv("VORN_E2E_SCREENSHOTS", VORN_STORY_SCREENSHOTS, 0);
    driver.Start();
    const auto layout = VornTest::WatchTextLayout(driver);
    ASSERT_TRUE(driver.WaitForLoading());
    for (int i = 0; i < 200; ++i)
        driver.Update();
    EXPECT_EQ(layout->Findings(),
              std::vector<std::string>{VornTest::TextLayoutCheck::kNothingChecked});

    ASSERT_TRUE(driver.App().GetProfileManager()->AddProfile(L"Tester"));
    driver.App().ChangeLevel(kMenu);
    ASSERT_TRUE(driver.UpdateUntil([&] { return driver.Probe().BoardShown(); }, 3000));
    // As after a review picture: the screen's pixels have been read back once.
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
    ASSERT_TRUE(driver.ScreenPixels(pixels, width, height));
    PlantedTexts planted(driver.App().SimpleFont());
    driver.App().GetWidgetManager()->AddWidget(&planted);
    const auto seen = [&]
    {
        return AboutPlanted(layout->Problems()).size() >= 5 &&
               layout->TextsChecked().count(L"Planted well") > 0;
    };
    EXPECT_TRUE(driver.UpdateUntil(seen, 2000));
    const std::string menu = std::string(kMenu) + ": ";
    EXPECT_THAT(
        AboutPlanted(layout->Problems()),
        testing::UnorderedElementsAre(
            AllOf(StartsWith(menu + "\"Planted off\""), EndsWith("runs off the screen")),
            AllOf(StartsWith(menu + "\"Planted clip\""), HasSubstr("is cut by its clip")),
            AllOf(StartsWith(menu + "\"Planted covered\""),
                  EndsWith("is covered by a later drawing")),
            AllOf(StartsWith(menu + "\"Planted one\""), EndsWith("is covered by a later drawing")),
            AllOf(StartsWith(menu + "\"Planted one\""), HasSubstr("and \"Planted two\""),
                  EndsWith("overlap"))));
}

// A copy of the sample data in which one text reads otherwise (a later line of the texts file
// replaces an earlier one of the same id); removed after the test.
class DataWithText
{
public:
    DataWithText(const std::string& root, int id, const std::wstring& text) : root(root)
    {
        std::filesystem::remove_all(root);
        std::filesystem::copy(VORN_SAMPLE_DATA, root, std::filesystem::copy_options::recursive);
        std::ofstream texts(std::filesystem::path(root) / "data" / "gametexts.txt",
                            std::ios::binary | std::ios::app);
        for (wchar_t c : L"\n" + std::to_wstring(id) + L" " + text + L"\n")
            texts.put(static_cast<char>(c & 0xff)).put(static_cast<char>((c >> 8) & 0xff));
    }
    ~DataWithText()
    {
        std::error_code error;
        std::filesystem::remove_all(root, error);
    }

private:
    std::string root;
};

// A locked zone's answer too long for the help panel, as the bar's outfit once had, shown by
// the walkthrough with expect_panel and at once replaced by the next click's answer: the
// layout check reports it running off the screen.
TEST_F(EndToEndTest, TheLayoutCheckFindsAPanelMessageRunningOffTheScreenInTheWalkthrough)
{
    const std::wstring tooLong =
        L"The attendant wants something shiny for it, such as the car mirror the scarecrow in "
        L"the alley wears as an eye: hand it over from the item bar.";
    const DataWithText data(home + "_data", 3314, tooLong);
    setenv("VORN_E2E_SCREENSHOTS", VORN_STORY_SCREENSHOTS, 0);
    SeedSave("chapter_5_bar");
    VornTest::GameDriver game(home + "_data", home);
    game.Start();
    ASSERT_EQ(game.App().GetText(3314), tooLong);
    const auto layout = VornTest::WatchTextLayout(game);
    VornTest::Scenario scenario(game, VORN_SAMPLE_SCENARIO, VORN_SAMPLE_MANIFEST);
    EXPECT_EQ(scenario.Run({"resume_chapter_5_bar", "chapter_5_bar"}), "");
    EXPECT_THAT(layout->Problems(),
                testing::Contains(testing::AllOf(
                    testing::HasSubstr("\"" + Vorn::Platform::WideToUtf8(tooLong) + "\""),
                    testing::EndsWith("runs off the screen"))));
    game.Quit();
}

} // namespace
