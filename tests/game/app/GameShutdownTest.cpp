#include "GameInFolder.h"

#include "game/app/CGameApp.h"
#include "game/story/ProfileManager.h"
#include "platform/system/MemoryRegistryStore.h"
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

} // namespace
} // namespace Vorn
