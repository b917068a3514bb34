#include "ClickAnswer.h"
#include "EndToEndFixture.h"
#include "GameDriver.h"

#include "framework/core/RandomGenerator.h"
#include "framework/core/Strings.h"
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/app/CGameApp.h"
#include "game/boards/base/CBaseBoard.h"
#include "game/lint/LintManifest.h"
#include "game/services/GameGlobals.h"
#include "game/story/ProfileManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <set>

namespace
{

using VornTest::ClickAnswer;
using VornTest::GameDriver;

struct Point
{
    int x = 0, y = 0;
    bool operator<(const Point& other) const
    {
        return x != other.x ? x < other.x : y < other.y;
    }
    bool operator==(const Point& other) const { return x == other.x && y == other.y; }
};

// A player who has met everyone: each level shows itself, not the comic of a first visit.
constexpr const char* kMetFlags[] = {"has_dialog_whith_farmer", "farmer_dialog_1",
                                     "dialog_with_farmet_in_cabinet", "dialog_with_scientist",
                                     "goaf_sorted"};
constexpr const wchar_t* kPlayer = L"Quick";
// Updates after the click before its answer is read: a button's release has come and gone.
constexpr int kAnswerUpdates = 20;

class InstantClickTest : public VornTest::EndToEndTest
{
protected:
    void StartGame()
    {
        driver.Start();
        ASSERT_TRUE(driver.WaitForLoading());
        driver.Update();
        ASSERT_TRUE(manifest.Read(VORN_SAMPLE_MANIFEST));
    }

    // The same start for every click: a new player, the game's shared state as at a start.
    void Reset()
    {
        Vorn::CGameApp& app = driver.App();
        while (!app.dialogs.empty())
            app.RemoveDialogById(app.dialogs.begin()->first);
        // What the last board still had in flight lands with the last player.
        app.ChangeLevel(Vorn::CGameApp::kMainMenuLevel);
        app.ProcessDeferredDeletes();
        Vorn::ProfileManager& profiles = *driver.App().GetProfileManager();
        profiles.DeleteProfile(kPlayer);
        profiles.AddProfile(kPlayer);
        profiles.SetActiveUser(kPlayer);
        for (const char* met : kMetFlags)
            driver.App().Story().SetFlag(met, "yes");
        Vorn::gInventoryScroll = 0;
        Vorn::gSkipFrameComics = false;
        Vorn::gAutoStartLevel.clear();
        Vorn::gRememberedFindList.clear();
        Vorn::gHudSlideOffset = 0;
        Vorn::gDialSlideOffset = 0;
        Vorn::GlobalRandom().Seed(Vorn::RandomGenerator::kDefaultSeed);
    }

    // The level comes and takes clicks; false when the story shows another one instead.
    bool Arrive(const std::string& level)
    {
        driver.App().ChangeLevel(level);
        driver.UpdateUntil([&] { return !driver.App().ClicksWait(); }, 1000);
        return driver.Probe().LevelPath() == Vorn::LowerCaseCp1251(level);
    }

    // The pointer rests on one point, then clicks on another: in one instant, or as a careful
    // player does (on the point for a step, pressed, released a step later). The press comes at
    // the same step both ways.
    ClickAnswer Click(Point rest, Point target, bool instant)
    {
        driver.MoveMouse(rest.x, rest.y);
        driver.Update();
        if (instant)
        {
            driver.Update();
            driver.SendPointer(GameDriver::Pointer::Move, target.x, target.y);
            driver.SendPointer(GameDriver::Pointer::LeftDown, target.x, target.y);
            driver.SendPointer(GameDriver::Pointer::LeftUp, target.x, target.y);
            driver.Update();
        }
        else
        {
            driver.MoveMouse(target.x, target.y);
            driver.Update();
            driver.SendPointer(GameDriver::Pointer::LeftDown, target.x, target.y);
            driver.Update();
            driver.SendPointer(GameDriver::Pointer::LeftUp, target.x, target.y);
        }
        for (int i = 0; i < kAnswerUpdates; ++i)
            driver.UpdateWithoutDrawing();
        return ClickAnswer::Of(driver);
    }

    // The visible buttons a click at their centre reaches.
    std::vector<Point> ButtonPoints()
    {
        std::vector<Point> points;
        Vorn::WidgetManager& manager = *driver.App().GetWidgetManager();
        std::vector<const Vorn::WidgetContainer*> pending{&manager};
        while (!pending.empty())
        {
            const Vorn::WidgetContainer* container = pending.back();
            pending.pop_back();
            for (const Vorn::Widget* child : container->Children())
            {
                pending.push_back(child);
                const auto* button = dynamic_cast<const Vorn::ButtonWidget*>(child);
                if (!button || !button->visible)
                    continue;
                const Vorn::WidgetPoint at = button->GetAbsolutePosition();
                const Point centre{at.x + button->width / 2, at.y + button->height / 2};
                if (manager.PickWidget(centre.x, centre.y) == button)
                    points.push_back(centre);
            }
        }
        return points;
    }

    GameDriver& Driver() { return driver; }
    Vorn::LintManifest manifest;
};

// The points of a location a player clicks: its zones and the things written on.
std::vector<Point> LocationPoints(const Vorn::LintManifest& manifest,
                                  const Vorn::LintManifest::Level& level)
{
    std::set<Point> points;
    for (const auto& zone : level.zones)
        points.insert({(zone.x1 + zone.x2) / 2, (zone.y1 + zone.y2) / 2});
    for (const auto& object : level.objects)
        if (!manifest.LabelsOf(object.picture).empty())
            points.insert({object.hitX, object.hitY});
    return {points.begin(), points.end()};
}

TEST_F(InstantClickTest, AClickMadeInOneInstantGetsTheAnswerOfWhatItWasMadeOn)
{
    StartGame();
    const auto started = std::chrono::steady_clock::now();
    int clicks = 0;
    for (const auto& level : manifest.levels)
    {
        if (level.type != "xo")
            continue;
        Reset();
        if (!Arrive(level.path))
            continue;
        std::vector<Point> points = LocationPoints(manifest, level);
        for (const Point& button : ButtonPoints())
            points.push_back(button);
        for (size_t i = 0; i < points.size(); ++i)
        {
            const Point target = points[i];
            const Point rest = points[(i + 1) % points.size()];
            Reset();
            Arrive(level.path);
            const ClickAnswer careful = Click(rest, target, false);
            Reset();
            Arrive(level.path);
            const ClickAnswer quick = Click(rest, target, true);
            ++clicks;
            EXPECT_TRUE(quick == careful)
                << level.path << " clicked at " << target.x << "," << target.y
                << " in one instant, the pointer coming from " << rest.x << "," << rest.y << ":"
                << quick.DifferencesFrom(careful);
        }
    }
    std::cerr << clicks << " clicks in "
              << std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count()
              << " s\n";
}

} // namespace
