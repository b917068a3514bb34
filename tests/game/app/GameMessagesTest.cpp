#include "GameInFolder.h"

#include "framework/graphics/ImageFont.h"
#include "game/app/CGameApp.h"
#include "game/story/ProfileManager.h"
#include "platform/system/MemoryRegistryStore.h"
#include "tests/framework/app/FakeWindowSystem.h"
#include "tests/platform/system/TempFolder.h"
#include "tests/platform/system/WarningCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace Vorn
{
namespace
{

// Without a display every picture is missing. Pictures asked for every frame are told about
// once each, on the terminal; with a display the first of the run also shows a box, and no
// other does.
TEST(GameMessages, AMissingPictureIsOneLineOnceAndOnlyTheFirstIsABox)
{
    VornTest::FakeWindowSystem windows;
    windows.showsBoxes = true;
    WarningCapture warnings;
    CGameApp app(&windows);
    for (int frame = 0; frame < 3; ++frame)
        for (const char* path : {"images/interface/bar", "images/interface/track.png"})
            EXPECT_EQ(app.GetImage(path, true), nullptr);
    const std::string missing = "\u043d\u0435\u0442\u0443 \u043a\u0430\u0440\u0442\u0438\u043d"
                                "\u043a\u0438 ";
    const std::string outcome = ": the picture is missing; the game goes on without it";
    EXPECT_EQ(warnings.lines,
              (std::vector<std::string>{missing + "images/interface/bar" + outcome,
                                        missing + "images/interface/track.png" + outcome}));
    // The game goes on: its box does not say the error is fatal.
    EXPECT_EQ(windows.boxes,
              std::vector<std::string>{"Error: " + missing + "images/interface/bar" + outcome});
    EXPECT_EQ(app.GetReportedMissingImageCount(), 2);
    EXPECT_EQ(app.GetExitStatus(), 0);
}

// A picture whose file was refused says why in its one line, and its box says the same.
TEST(GameMessages, ARefusedPictureSaysWhyInItsLineAndBox)
{
    VornTest::FakeWindowSystem windows;
    windows.showsBoxes = true;
    WarningCapture warnings;
    CGameApp app(&windows);
    app.ReportMissingImage("images/interface/load_screen/load",
                           " (load.png is a named pipe, not a plain file)");
    const std::string line =
        "\u043d\u0435\u0442\u0443 \u043a\u0430\u0440\u0442\u0438\u043d\u043a\u0438 "
        "images/interface/load_screen/load: the picture is missing (load.png "
        "is a named pipe, not a plain file); the game goes on without it";
    EXPECT_EQ(warnings.lines, std::vector<std::string>{line});
    EXPECT_EQ(windows.boxes, std::vector<std::string>{"Error: " + line});
}

// A save the game cannot make (here its folder is marked read-only) is shown on the screen once,
// in a box as well as in its one line; the saves that follow, the end's among them, say nothing
// more.
TEST(GameMessages, ASaveThatFailsIsShownOnTheScreenOnce)
{
    namespace fs = std::filesystem;
    VornTest::GameInFolder game;
    fs::create_directories(game.UserFolder());
    VornTest::FakeWindowSystem windows;
    windows.showsBoxes = true;
    WarningCapture warnings;
    const std::string line =
        "progress cannot be saved: " + (game.UserFolder() / "save.dat").string() +
        " cannot be written (its folder is marked read-only); changes made "
        "now are lost when the program ends";
    {
        CGameApp app(&windows);
        app.SetRegistryStore(std::make_unique<Platform::MemoryRegistryStore>());
        game.Start(app);
        windows.boxes.clear(); // the pictures this folder lacks
        fs::permissions(game.UserFolder(), fs::perms::owner_read | fs::perms::owner_exec);
        ASSERT_TRUE(app.Profiles().AddProfile(L"Anna"));
        EXPECT_FALSE(app.Profiles().Save());
        EXPECT_FALSE(app.Profiles().Save());
        EXPECT_EQ(windows.boxes, std::vector<std::string>{"Error: " + line});
        app.RequestShutdown();
    }
    fs::permissions(game.UserFolder(), fs::perms::owner_all);
    EXPECT_EQ(std::count(warnings.lines.begin(), warnings.lines.end(), line), 1);
    EXPECT_EQ(windows.boxes.size(), 1u);
}

// A damaged font descriptor (here with CR LF line ends) is one line naming the file, the line
// and the command, and saying that the game goes on without the font; it ends nothing.
TEST(GameMessages, ADamagedFontIsOneLineAndTheGameGoesOn)
{
    TempFolder folder;
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(folder.Path());
    folder.MakeFile("fonts/bad.txt", "CreateLayer Main;\r\nLayerSetImage Main\r\n 1 2;\r\n");
    VornTest::FakeWindowSystem windows;
    WarningCapture warnings;
    {
        CGameApp app(&windows);
        const ImageFont font(&app, "fonts/bad.txt");
        EXPECT_FALSE(font.IsLoaded());
        EXPECT_EQ(app.GetExitStatus(), 0);
    }
    std::filesystem::current_path(previous);
    EXPECT_EQ(warnings.lines,
              std::vector<std::string>{
                  "Font Descriptor Error in fonts/bad.txt: Invalid Number of Parameters on Line 2: "
                  "LayerSetImage Main\\n1 2; the game goes on without this font, whose texts "
                  "are not drawn"});
}

} // namespace
} // namespace Vorn
