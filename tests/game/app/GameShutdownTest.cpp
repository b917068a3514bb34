#include "GameInFolder.h"

#include "game/app/CGameApp.h"
#include "game/story/ProfileManager.h"
#include "platform/system/MemoryRegistryStore.h"
#include "platform/system/ShutdownRequest.h"
#include "tests/framework/app/FakeWindowSystem.h"
#include "tests/platform/system/WarningCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace Vorn
{
namespace
{

// Reads the profile file as the next start would when the main window is hidden: a display
// lost while the window goes ends the process there.
class HidingWindows : public VornTest::FakeWindowSystem
{
public:
    std::string profileFile;
    std::optional<std::wstring> activeAtHide;

    void ShowWindow(WindowHandle window, bool show) override
    {
        if (show || activeAtHide || profileFile.empty())
            return;
        ProfileManager next(nullptr, profileFile);
        activeAtHide = next.GetActiveUserName();
    }
};

TEST(GameShutdown, TheProfilesAreWrittenBeforeTheWindowIsHidden)
{
    VornTest::GameInFolder game;
    HidingWindows windows;
    WarningCapture warnings; // the pictures this folder lacks
    {
        CGameApp app(&windows);
        app.SetRegistryStore(std::make_unique<Platform::MemoryRegistryStore>());
        game.Start(app);
        ProfileManager* profiles = app.GetProfileManager();
        ASSERT_NE(profiles, nullptr);
        windows.profileFile = profiles->FilePath();
        ASSERT_TRUE(profiles->AddProfile(L"Anna"));
        app.RequestShutdown();
    }
    EXPECT_EQ(windows.activeAtHide, std::optional<std::wstring>(L"Anna"));
}

// Asks the program to end, as a signal does, when the window of the given number is made: the
// hidden one (1) while the texts are read, the main one (2) as the display and its 3-D test
// start.
class EndingWindows : public VornTest::FakeWindowSystem
{
public:
    size_t endAtWindow = 0;

    WindowHandle CreateWindow(const Platform::WindowParams& params) override
    {
        const WindowHandle window = FakeWindowSystem::CreateWindow(params);
        if (created.size() == endAtWindow)
            Platform::ShutdownRequest::Raise();
        return window;
    }
};

// A request to end met during start-up ends the start at its next step instead of going on
// to the fonts, the profiles and the first level: the program ends at once.
TEST(GameShutdown, ARequestToEndDuringStartUpEndsTheStartThere)
{
    WarningCapture warnings; // the texts this folder lacks
    for (size_t window : {1, 2})
    {
        SCOPED_TRACE(window);
        EndingWindows windows;
        windows.endAtWindow = window;
        VornTest::GameInFolder game;
        CGameApp app(&windows);
        app.SetRegistryStore(std::make_unique<Platform::MemoryRegistryStore>());
        game.Start(app);
        EXPECT_TRUE(app.shuttingDown);
        EXPECT_EQ(windows.created.size(), window);
        EXPECT_EQ(app.GetProfileManager(), nullptr);
        EXPECT_EQ(app.GetBoard(), nullptr);
        app.Start();
        EXPECT_EQ(app.GetExitStatus(), 0);
        Platform::ShutdownRequest::Clear();
    }
}

// A level left unread because the program is asked to end is no refusal: no line, no switch
// and no failing status, even for the main menu.
TEST(GameShutdown, ALevelLeftUnreadAsTheProgramEndsIsNoRefusal)
{
    VornTest::GameInFolder game;
    VornTest::FakeWindowSystem windows;
    CGameApp app(&windows);
    app.SetRegistryStore(std::make_unique<Platform::MemoryRegistryStore>());
    {
        WarningCapture start; // the pictures and texts this folder lacks
        game.Start(app);
    }
    ASSERT_NE(app.GetBoard(), nullptr);
    const size_t levels = app.LevelHistory().size();
    WarningCapture warnings;
    Platform::ShutdownRequest::Raise();
    app.ChangeLevel(CGameApp::kMainMenuLevel);
    Platform::ShutdownRequest::Clear();
    EXPECT_EQ(warnings.lines, std::vector<std::string>{});
    EXPECT_EQ(app.LevelHistory().size(), levels);
    EXPECT_EQ(app.GetExitStatus(), 0);
}

} // namespace
} // namespace Vorn
