#include "game/app/CGameApp.h"
#include "game/story/ProfileManager.h"
#include "platform/display/MemoryScreen.h"
#include "platform/system/MemoryRegistryStore.h"
#include "platform/system/ShutdownRequest.h"
#include "tests/framework/app/FakeWindowSystem.h"
#include "tests/platform/system/ScopedVariable.h"
#include "tests/platform/system/TempFolder.h"
#include "tests/platform/system/WarningCapture.h"

#include <gtest/gtest.h>

#include <filesystem>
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

// A game folder holding only a main menu level, with the per-user files beside it; the working
// folder is put back when it goes.
class GameFolder
{
public:
    GameFolder() { folder.MakeFile("game/data/levels/mainmenu.xml", "<level/>"); }
    ~GameFolder() { std::filesystem::current_path(previous); }

    // The game set up to start there, headless and silent.
    void SetUp(CGameApp& app, Platform::MemoryScreen& screen) const
    {
        app.SetScreenDevice(&screen);
        app.SetRegistryStore(std::make_unique<Platform::MemoryRegistryStore>());
        app.noSound = true;
        app.SetCommandLine("tavik \"-changedir=" + (folder.Path() / "game").string() + "\"");
    }

private:
    TempFolder folder;
    const std::string data = (folder.Path() / "data").string();
    ScopedVariable dataHome{"XDG_DATA_HOME", data.c_str()};
    const std::filesystem::path previous = std::filesystem::current_path();
};

TEST(GameShutdown, TheProfilesAreWrittenBeforeTheWindowIsHidden)
{
    const GameFolder folder;
    HidingWindows windows;
    Platform::MemoryScreen screen;
    WarningCapture warnings; // the pictures this folder lacks
    {
        CGameApp app(&windows);
        folder.SetUp(app, screen);
        app.Init();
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
    const GameFolder folder;
    WarningCapture warnings; // the texts this folder lacks
    for (size_t window : {1, 2})
    {
        SCOPED_TRACE(window);
        EndingWindows windows;
        windows.endAtWindow = window;
        Platform::MemoryScreen screen;
        CGameApp app(&windows);
        folder.SetUp(app, screen);
        app.Init();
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
    const GameFolder folder;
    VornTest::FakeWindowSystem windows;
    Platform::MemoryScreen screen;
    CGameApp app(&windows);
    folder.SetUp(app, screen);
    {
        WarningCapture start; // the pictures and texts this folder lacks
        app.Init();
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
