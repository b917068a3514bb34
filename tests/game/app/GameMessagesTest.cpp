#include "GameInFolder.h"

#include "framework/graphics/ImageFont.h"
#include "framework/resources/ImageLib.h"
#include "framework/resources/LooseFile.h"
#include "game/app/CGameApp.h"
#include "game/story/ProfileManager.h"
#include "platform/system/MemoryRegistryStore.h"
#include "platform/system/ShutdownRequest.h"
#include "tests/framework/app/FakeWindowSystem.h"
#include "tests/platform/system/FileModes.h"
#include "tests/platform/system/TempFolder.h"
#include "tests/platform/system/WarningCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace Vorn
{
namespace
{

// "нету картинки " in UTF-8, as the lines about missing pictures begin.
const std::string kMissing = "\u043d\u0435\u0442\u0443 \u043a\u0430\u0440\u0442\u0438\u043d"
                             "\u043a\u0438 ";

// Pictures asked for every frame are told once; those asked between two tellings in one line
// for each reason, with how many; with a display the first line of the run is also a box, and
// no other is. The game goes on.
TEST(GameMessages, MissingPicturesAreToldOnceInALinePerReasonAndOnlyTheFirstIsABox)
{
    TempFolder folder;
    folder.MakeFile("images/interface/other.png");
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(folder.Path());
    VornTest::FakeWindowSystem windows;
    windows.showsBoxes = true;
    WarningCapture warnings;
    CGameApp app(&windows);
    for (int frame = 0; frame < 3; ++frame)
    {
        for (const char* path : {"images/interface/bar", "images/interface/track.png"})
            EXPECT_EQ(app.GetImage(path, true), nullptr);
        app.TellMissingPictures();
    }
    EXPECT_EQ(app.GetImage("images/levels/backdrop", true), nullptr);
    app.TellMissingPictures();
    std::filesystem::current_path(previous);
    const std::vector<std::string> lines = {
        kMissing + "images/interface/bar and 1 more: the pictures are missing, each for the same "
                   "reason (there is no file of that name); the game goes on without them",
        kMissing + "images/levels/backdrop: the picture is missing (there is no folder "
                   "images/levels); the game goes on without it"};
    EXPECT_EQ(warnings.lines, lines);
    // The game goes on: its box does not say the error is fatal.
    EXPECT_EQ(windows.boxes, std::vector<std::string>{"Error: " + lines[0]});
    EXPECT_EQ(app.GetReportedMissingImageCount(), 3);
    EXPECT_EQ(app.GetExitStatus(), 0);
}

// A level's pictures load on the main thread: the desktop is answered after each picture
// decoded, so a long load does not leave the window unanswered; a picture held is not decoded
// again. Once the window is closed, the load stops at the next picture and the program is asked
// to end.
TEST(GameMessages, PicturesDecodedOnTheMainThreadAnswerTheDesktopBetweenThem)
{
    const struct
    {
        bool closeAsked;
        int answers;
    } cases[] = {{false, 3}, {true, 1}};
    for (const auto& c : cases)
    {
        TempFolder folder;
        const std::filesystem::path previous = std::filesystem::current_path();
        std::filesystem::current_path(folder.Path());
        VornTest::FakeWindowSystem windows;
        windows.desktopAnswer.closeAsked = c.closeAsked;
        WarningCapture warnings;
        CGameApp app(&windows);
        for (int frame = 0; frame < 2; ++frame)
            for (const char* path : {"images/a", "images/b", "images/c"})
                app.GetImage(path, false);
        std::filesystem::current_path(previous);
        EXPECT_EQ(windows.desktopAnswers, c.answers) << c.closeAsked;
        EXPECT_EQ(Platform::ShutdownRequest::Raised(), c.closeAsked);
        Platform::ShutdownRequest::Clear();
    }
}

// A picture whose file was refused says why in its one line, and its box says the same.
TEST(GameMessages, ARefusedPictureSaysWhyInItsLineAndBox)
{
    VornTest::FakeWindowSystem windows;
    windows.showsBoxes = true;
    WarningCapture warnings;
    CGameApp app(&windows);
    app.ReportMissingImage("images/interface/load_screen/load",
                           " (load.png is a named pipe, not a plain file)", false);
    app.TellMissingPictures();
    const std::string line = kMissing + "images/interface/load_screen/load: the picture is missing "
                                        "(load.png is a named pipe, not a plain file); the game "
                                        "goes on without it";
    EXPECT_EQ(warnings.lines, std::vector<std::string>{line});
    EXPECT_EQ(windows.boxes, std::vector<std::string>{"Error: " + line});
}

// A game in a folder whose pictures are the ones written below images/, with its missing fonts
// and cursors told already.
class PicturesInFolder
{
public:
    PicturesInFolder() { images = game.folder.Path() / "game" / "images"; }

    // A picture of one pixel.
    void Picture(const std::string& relative)
    {
        std::filesystem::create_directories((images / relative).parent_path());
        auto picture = ImageLib::Image::Create(1, 1);
        ASSERT_TRUE(ImageLib::WritePng((images / "one.png").string(), *picture));
        std::filesystem::rename(images / "one.png", images / relative);
    }
    void Start(CGameApp& app)
    {
        app.SetRegistryStore(std::make_unique<Platform::MemoryRegistryStore>());
        game.Start(app);
        app.TellMissingPictures();
    }

    VornTest::GameInFolder game;
    std::filesystem::path images;
};

// The preload reads pictures by the names the file system gives (é, CJK, bytes that are no
// UTF-8), and tells the pictures it cannot read in one line for each reason, with how many: a
// folder flooded with empty files is one line.
TEST(GameMessages, ThePreloadReadsEveryNameAndTellsWhatItCannotReadInALinePerReason)
{
    PicturesInFolder folder;
    const std::string names[] = {"caf\xC3\xA9.png", "\xE6\xBC\xA2\xE5\xAD\x97.png", "bad\xFF.png"};
    for (const std::string& name : names)
        folder.Picture("names/" + name);
    for (int i = 0; i < 40; ++i)
        folder.game.folder.MakeFile("game/images/flood/e" + std::to_string(i) + ".png", "");
    for (const char* name : {"a", "b"})
        folder.game.folder.MakeFile(std::string("game/images/broken/") + name + ".png", "no PNG");
    VornTest::FakeWindowSystem windows;
    CGameApp app(&windows);
    folder.Start(app);
    WarningCapture warnings;
    app.LoadingThreadWork();
    app.TellMissingPictures();
    EXPECT_EQ(warnings.lines,
              (std::vector<std::string>{
                  kMissing + "images/broken/a and 1 more: the pictures are missing, each for the "
                             "same reason (the file is not a picture the game can read); the "
                             "game goes on without them",
                  kMissing + "images/flood/e0 and 39 more: the pictures are missing, each for the "
                             "same reason (the file is empty); the game goes on without them"}));
    for (const std::string& name : names)
        EXPECT_NE(app.GetImage("images/names/" + LooseFile::NarrowName(name), false), nullptr)
            << name;
}

// A folder that cannot be opened (mode 000, as the user's own) is named as the reason in one line
// for the pictures asked in it, once a run: the pictures asked there later are not told again.
// In a process of its own, which may not pass over file modes even when run as root.
TEST(GameMessages, AFolderThatCannotBeOpenedIsOneLineNamingIt)
{
    PicturesInFolder folder;
    folder.Picture("closed/a.png");
    folder.Picture("closed/b.png");
    const std::string line = kMissing +
                             "images/closed/a and 1 more: the pictures are missing, each "
                             "for the same reason (the folder images/closed cannot be "
                             "opened: Permission denied); the game goes on without them";
    EXPECT_EXIT(
        {
            if (!VornTest::ObeyFileModes())
                std::_Exit(2);
            std::filesystem::permissions(folder.images / "closed", std::filesystem::perms::none);
            VornTest::FakeWindowSystem windows;
            CGameApp app(&windows);
            folder.Start(app);
            WarningCapture warnings;
            for (const char* picture : {"images/closed/a", "images/closed/b"})
                app.GetImage(picture, true);
            app.TellMissingPictures();
            app.GetImage("images/closed/c", true);
            app.TellMissingPictures();
            for (const std::string& said : warnings.lines)
                std::fprintf(stderr, "said: %s\n", said.c_str());
            std::_Exit(warnings.lines == std::vector<std::string>{line} ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    std::filesystem::permissions(folder.images / "closed", std::filesystem::perms::owner_all);
}

// A save the game cannot make (here its folder is marked read-only) is shown on the screen once,
// in a box that leads with what happened and what to do, as well as in its one line; the saves
// that follow, the end's among them, say nothing more.
TEST(GameMessages, ASaveThatFailsIsShownOnTheScreenOnce)
{
    namespace fs = std::filesystem;
    VornTest::GameInFolder game;
    fs::create_directories(game.UserFolder());
    VornTest::FakeWindowSystem windows;
    windows.showsBoxes = true;
    WarningCapture warnings;
    const std::string why = (game.UserFolder() / "save.dat").string() +
                            " cannot be written (its folder is marked read-only)";
    const std::string advice =
        "ake it and its folder writable, or free room on its disk, and the next change is saved";
    const std::string line = "progress cannot be saved: " + why +
                             "; changes made now are lost when the program ends; m" + advice;
    const std::string box = "Error: Progress cannot be saved: changes made now are lost when the "
                            "program ends. M" +
                            advice + ".\n\n" + why + ".";
    {
        CGameApp app(&windows);
        app.SetRegistryStore(std::make_unique<Platform::MemoryRegistryStore>());
        game.Start(app);
        windows.boxes.clear(); // the pictures this folder lacks
        fs::permissions(game.UserFolder(), fs::perms::owner_read | fs::perms::owner_exec);
        ASSERT_TRUE(app.Profiles().AddProfile(L"Anna"));
        EXPECT_FALSE(app.Profiles().Save());
        EXPECT_FALSE(app.Profiles().Save());
        EXPECT_EQ(windows.boxes, std::vector<std::string>{box});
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
