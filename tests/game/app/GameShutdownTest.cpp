#include "game/app/CGameApp.h"
#include "game/story/ProfileManager.h"
#include "platform/display/MemoryScreen.h"
#include "platform/system/MemoryRegistryStore.h"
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

TEST(GameShutdown, TheProfilesAreWrittenBeforeTheWindowIsHidden)
{
    TempFolder folder;
    folder.MakeFile("game/data/levels/mainmenu.xml", "<level/>");
    const std::string data = (folder.Path() / "data").string();
    ScopedVariable dataHome("XDG_DATA_HOME", data.c_str());
    const std::filesystem::path previous = std::filesystem::current_path();
    HidingWindows windows;
    Platform::MemoryScreen screen;
    WarningCapture warnings; // the pictures this folder lacks
    {
        CGameApp app(&windows);
        app.SetScreenDevice(&screen);
        app.SetRegistryStore(std::make_unique<Platform::MemoryRegistryStore>());
        app.noSound = true;
        app.SetCommandLine("tavik \"-changedir=" + (folder.Path() / "game").string() + "\"");
        app.Init();
        ProfileManager* profiles = app.GetProfileManager();
        ASSERT_NE(profiles, nullptr);
        windows.profileFile = profiles->FilePath();
        ASSERT_TRUE(profiles->AddProfile(L"Anna"));
        app.RequestShutdown();
    }
    std::filesystem::current_path(previous);
    EXPECT_EQ(windows.activeAtHide, std::optional<std::wstring>(L"Anna"));
}

} // namespace
} // namespace Vorn
