// What lies where on screens a player found crowded: the load screen's logos alone on black,
// the torn photo's tears inside its border, the tooltips between the bars, and the message bar's
// words about a close-up gone with it.
#include "EndToEndFixture.h"
#include "GameDriver.h"
#include "GameProbe.h"
#include "QuickPlayer.h"
#include "Scenario.h"

#include "framework/core/Rect.h"
#include "game/app/CGameApp.h"
#include "game/boards/base/PanelMessage.h"
#include "game/boards/location/CXoBoard.h"
#include "game/dialogs/CInGameDialog.h"
#include "game/frontend/CLoadScreen.h"
#include "game/services/CDialog.h"
#include "game/services/GameGlobals.h"
#include "game/services/ParseXmlFile.h"
#include "game/services/ReadingTime.h"
#include "game/services/XmlNode.h"
#include "game/story/InventoryItemRecord.h"
#include "game/story/LevelNames.h"
#include "game/story/ProfileManager.h"
#include "game/story/UserProfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace
{

using VornTest::GameProbe;
using VornTest::QuickPlayer;
using Point = QuickPlayer::Point;
using namespace Vorn::LevelNames;

class ScreenLayoutTest : public VornTest::EndToEndTest
{
public:
    void StartGame()
    {
        // The software screen is chosen at the start; each case runs in a process of its own.
        setenv("VORN_E2E_SCREENSHOTS", VORN_STORY_SCREENSHOTS, 0);
        driver.Start();
    }
    std::string Do(const std::string& stepXml)
    {
        const std::unique_ptr<Vorn::XmlNode> step = Vorn::ParseXmlText(stepXml);
        if (!step)
            return "the step does not parse: " + stepXml;
        return VornTest::Scenario::Steps().at(step->AttributeValue("do"))(scenario, *step);
    }

    const Vorn::PanelMessage* Panel() { return driver.App().GetBoard()->GetPanelMessage(); }

    VornTest::Scenario scenario{driver, VORN_SAMPLE_SCENARIO, VORN_SAMPLE_MANIFEST};
    QuickPlayer player{driver};
};

// Each logo shows alone, fully faded in, on black: where its picture leaves the screen clear
// (round the "Vorn" diamond) nothing of the load screen behind it shows, neither the title at
// the top nor the load bar and its line of text.
TEST_F(ScreenLayoutTest, TheLogosShowAloneOnBlack)
{
    StartGame();
    const struct
    {
        const char* what;
        int x, y;
    } clear[] = {
        {"the title's left", 200, 40},
        {"the title's right", 824, 40},
        {"the bar's left end", 230, Vorn::CLoadScreen::kBarY + 8},
        {"the bar's right end", 794, Vorn::CLoadScreen::kBarY + 8},
        {"the text's line", 300, Vorn::CLoadScreen::kTextY - 4},
    };
    Vorn::Image* diamond = driver.App().GetImage("images/logo/logo_2", false);
    ASSERT_NE(diamond, nullptr);
    const auto shown = [&]
    {
        const auto* screen = dynamic_cast<const Vorn::CLoadScreen*>(driver.App().GetBoard());
        return screen && screen->CurrentLogo() == diamond && screen->FadeAlpha() == 0;
    };
    ASSERT_TRUE(driver.UpdateUntil(shown, 3000)) << "the diamond logo never showed";
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
    ASSERT_TRUE(driver.ScreenPixels(pixels, width, height));
    for (const auto& point : clear)
        EXPECT_EQ(pixels[static_cast<size_t>(point.y * width + point.x)], 0xFF000000u)
            << point.what << " shows the load screen behind the logo";
}

// The torn photo's tears, ends and all, lie inside the photo's border, clear of it.
TEST_F(ScreenLayoutTest, TheTornPhotosTearsLieInsideItsBorder)
{
    StartGame();
    ASSERT_EQ(Do(R"(<step do="wait_loading"/>)"), "");
    ASSERT_EQ(
        Do(R"(<step do="change_level" level="data/levels/level_8_photo_glue/level_8_photo_glue.xml"/>)"),
        "");
    ASSERT_EQ(Do(R"(<step do="close_message" updates="100"/>)"), "");
    const GameProbe::BoardObject* photo = driver.Probe().FindObject("torn_photo");
    ASSERT_NE(photo, nullptr);
    // The photo's border and a clear gap inside it.
    constexpr int kBorder = 2, kGap = 4;
    const Vorn::Rect inside(photo->x + kBorder + kGap, photo->y + kBorder + kGap,
                            photo->width - 2 * (kBorder + kGap),
                            photo->height - 2 * (kBorder + kGap));
    for (const char* name : {"way_1", "way_2", "way_3"})
    {
        const GameProbe::BoardObject* tear = driver.Probe().FindObject(name);
        ASSERT_NE(tear, nullptr) << name;
        const Vorn::Rect box(tear->x, tear->y, tear->width, tear->height);
        EXPECT_EQ(box.Intersection(inside), box)
            << name << " at " << box.x << "," << box.y << " " << box.width << "x" << box.height
            << " runs into the photo's border";
    }
}

// On every location, with a message on the bar at its top, the tooltip of each zone with the
// pointer at its corners and middle lies on the screen, clear of the message bar and of the bar
// at the foot.
TEST_F(ScreenLayoutTest, TooltipsShowBetweenTheBars)
{
    StartGame();
    ASSERT_TRUE(driver.WaitForLoading());
    driver.Update();
    int tooltips = 0;
    for (const std::string& level : QuickPlayer::Locations())
    {
        Vorn::CXoBoard* board = player.ShowLocation(level);
        ASSERT_NE(board, nullptr) << level << " shows no location";
        const std::string shown = driver.Probe().LevelPath();
        // The message shows in full, said again before it slides out.
        const auto barShows = [&]
        {
            if (board->GetPanelMessage() && board->GetPanelMessage()->progress < 4.0f)
                return true;
            board->ShowPanelMessage(L"A message");
            return player.UpdateUntil([&] { return board->GetPanelMessage()->Shown() >= 1.0f; });
        };
        for (const GameProbe::Zone& zone : driver.Probe().Zones())
        {
            if (!zone.enabled || !zone.tooltip)
                continue;
            const int inset = 6;
            const std::pair<int, int> points[] = {
                {zone.x + zone.width / 2, zone.y + zone.height / 2},
                {zone.x + inset, zone.y + inset},
                {zone.x + zone.width - inset, zone.y + inset},
                {zone.x + inset, zone.y + zone.height - inset},
                {zone.x + zone.width - inset, zone.y + zone.height - inset},
            };
            for (const auto& [x, y] : points)
            {
                ASSERT_TRUE(barShows()) << shown;
                const Vorn::Rect room = board->TooltipRoom();
                if (y < room.y || y >= room.y + room.height)
                    continue; // the pointer on a bar shows no tooltip of the zone
                driver.MoveMouse(x, y);
                for (int i = 0; i < 40; ++i)
                    driver.Update();
                ASSERT_EQ(board->TooltipRoom(), room) << "the bar moved";
                const Vorn::Rect back = board->ShownTooltip();
                if (back.width == 0)
                    continue; // another zone or a picture over this one answers here
                ++tooltips;
                const std::string where = shown + " zone " + zone.name + " at " +
                                          std::to_string(x) + "," + std::to_string(y);
                EXPECT_EQ(back.Intersection(room), back)
                    << where << ": the tooltip lies over a bar or off the screen";
            }
        }
    }
    EXPECT_GT(tooltips, 0);
}

// A close-up's words on the bar (a refusal naming the item in the bar, the mower's parts) go as
// the close-up closes, by its close button: the bar has slid out before they would have been
// read through. The words a close-up says as it closes (the lens put into the telescope) are
// the location's: they stay the whole of their time.
TEST_F(ScreenLayoutTest, WhatACloseUpSaysGoesWhenItCloses)
{
    StartGame();
    ASSERT_TRUE(driver.WaitForLoading());
    driver.Update();
    const struct
    {
        const char* what;
        const char* level;
        const char* zone;
        int dialog;
        const char* item; // in the bar
        int label;
        const char* said; // the step that makes the close-up speak
        bool closesItself;
    } cases[] = {
        {"a refusal naming the item in the bar", kAttic, "telescope",
         Vorn::CDialog::kIncreaseDialog, "telescope_lens", 3208,
         R"(<step do="click" at="512 384"/>)", false},
        {"the mower's parts", kHouseSteps, "to_repair_lown_mower",
         Vorn::CDialog::kRepairLawnMowerDialog, "bicycle_chain", 3227,
         R"(<step do="click" at="512 384"/>)", false},
        {"the lens put in, said as the close-up closes", kAttic, "telescope",
         Vorn::CDialog::kIncreaseDialog, "telescope_lens", 3208,
         R"(<step do="use_item" item="telescope_lens" closeup="1"/>)", true},
    };
    // The least time a message stays, from its start to the start of its slide out.
    const int shortestUpdates = static_cast<int>(
        (Vorn::PanelMessage::kSlideIn + Vorn::ReadingTime::kShortest) / Vorn::gUpdateStep);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        player.Reset();
        auto item = std::make_unique<Vorn::InventoryItemRecord>(c.label);
        item->name = c.item;
        item->text = driver.App().GetText(c.label);
        driver.App().GetProfileManager()->GetActiveProfile()->AddItem(std::move(item), false);
        ASSERT_TRUE(player.Arrive(c.level));
        ASSERT_EQ(Do(std::string("<step do=\"click_zone\" name=\"") + c.zone + "\"/>"), "");
        ASSERT_TRUE(player.UpdateUntil(
            [&]
            {
                const auto* closeUp =
                    dynamic_cast<const Vorn::CInGameDialog*>(driver.App().FindDialog(c.dialog));
                return closeUp && closeUp->IsOpen();
            }));
        ASSERT_TRUE(player.Settle());
        ASSERT_EQ(Do(c.said), "");
        ASSERT_TRUE(Panel()) << "nothing said";
        const std::wstring said = Panel()->text;
        if (!c.closesItself)
        {
            Point close;
            ASSERT_TRUE(player.ButtonCentre(c.dialog, Vorn::CInGameDialog::kCloseButtonId, close));
            driver.Click(close.x, close.y);
        }
        ASSERT_TRUE(player.UpdateUntil([&] { return !driver.App().FindDialog(c.dialog); }));
        // Well inside the time a message stays: by then the close-up's words have slid out.
        const int closed = static_cast<int>(Panel() ? Panel()->progress / Vorn::gUpdateStep : 0);
        for (int i = closed; i < shortestUpdates - 50; ++i)
            driver.Update();
        const bool stays = Panel() && Panel()->text == said && Panel()->Shown() >= 1.0f;
        EXPECT_EQ(stays, c.closesItself)
            << (c.closesItself ? "the words said as it closed went with it"
                               : "the close-up's words stay after it closed");
    }
}

} // namespace
