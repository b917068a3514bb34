#include "GameInFolder.h"

#include "game/app/CGameApp.h"
#include "game/story/ProfileManager.h"
#include "tests/framework/app/FakeWindowSystem.h"
#include "tests/platform/system/WarningCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace Vorn
{
namespace
{

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// No demo is recorded over a file the game keeps (the players' progress, the settings, the
// lock, their writers' temporaries and the copies set aside), whatever the letter case of its
// name: the start is refused in one line, with status 2, and the file stays as it was.
TEST(GameCommandLine, NoDemoIsRecordedOverAFileTheGameKeeps)
{
    VornTest::GameInFolder game;
    const std::filesystem::path save = game.folder.MakeFile("data/Tavik/save.dat", "players");
    const std::filesystem::path settings =
        game.folder.MakeFile("config/Tavik/registry", "VornRegistry 1\n");
    const std::string user = game.UserFolder().string();
    const struct
    {
        const char* demo;
        std::string own; // the file it would go over
    } cases[] = {
        {"save.dat", save.string()},
        {"SAVE.DAT", save.string()},
        {"save.dat.unreadable.2", save.string()},
        {"save.dat.tmp4242", save.string()},
        {"../../config/Tavik/registry", settings.string()},
        {"../../config/Tavik/Registry.tmp7", settings.string()},
        {"Tavik.lock", user + "/Tavik.lock"},
    };
    for (const auto& c : cases)
    {
        VornTest::FakeWindowSystem windows;
        int status = -1;
        {
            CGameApp app(&windows);
            try
            {
                game.Start(app, std::string("-record -demofile=") + c.demo);
            }
            catch (const VornTest::ExitCalled& exit)
            {
                status = exit.code;
            }
        }
        EXPECT_EQ(status, 2) << c.demo;
        ASSERT_EQ(windows.boxes.size(), 1u) << c.demo;
        EXPECT_NE(windows.boxes[0].find(" is one of the game's own files (" + c.own + " and"),
                  std::string::npos)
            << windows.boxes[0];
        EXPECT_EQ(ReadFile(save), "players") << c.demo;
        EXPECT_EQ(ReadFile(settings).rfind("VornRegistry 1\n", 0), 0u) << c.demo;
    }
}

// A demo name longer than the system takes is refused at the start in one line that says so,
// the name shortened in it saying so too, and so is a link; a demo recorded outside the
// per-user folder is said in one line, and one inside it is not.
TEST(GameCommandLine, ADemoFileIsToldAboutWhenTooLongOrOutsideTheGamesFolder)
{
    VornTest::GameInFolder game;
    const std::string outside = (game.folder.Path() / "outside.dmo").string();
    const struct
    {
        std::string options;
        int status;          // -1: the game starts
        std::string warning; // "" for none
    } cases[] = {
        {"-record -demofile=" + std::string(100000, 'a'), 2,
         "... (" + std::to_string(game.UserFolder().string().size() + 100001) +
             " bytes in all, shortened here) cannot be used: it is "},
        {"-play -demofile=" + std::string(300, 'b'), 2,
         "cannot be used: a name in it is 300 bytes long, more than the 255 a file's name may "
         "have"},
        {"-record \"-demofile=my run.dmo\"", -1, ""},
        {"-record -demofile=" + outside, -1,
         "the demo is written to " + outside + ", outside the game's folder " +
             game.UserFolder().string()},
        // A link in the folder lies there, whatever it points to: not outside; the recording
        // is never written through it, which the start says.
        {"-record -demofile=" + (game.UserFolder() / "link.dmo").string(), 2,
         "link.dmo is a link, which is not followed: no demo is written through it"},
    };
    std::filesystem::create_directories(game.UserFolder());
    std::filesystem::create_symlink(outside, game.UserFolder() / "link.dmo");
    for (const auto& c : cases)
    {
        VornTest::FakeWindowSystem windows;
        WarningCapture warnings;
        int status = -1;
        {
            CGameApp app(&windows);
            try
            {
                game.Start(app, c.options);
            }
            catch (const VornTest::ExitCalled& exit)
            {
                status = exit.code;
            }
        }
        EXPECT_EQ(status, c.status) << c.options.substr(0, 40);
        std::vector<std::string> said = windows.boxes;
        std::copy_if(warnings.lines.begin(), warnings.lines.end(), std::back_inserter(said),
                     [](const std::string& line)
                     { return line.find("demo") != std::string::npos; });
        if (c.warning.empty())
        {
            EXPECT_TRUE(said.empty()) << said.front();
            continue;
        }
        ASSERT_EQ(said.size(), 1u) << c.options.substr(0, 40);
        EXPECT_NE(said[0].find(c.warning), std::string::npos) << said[0];
        EXPECT_LT(said[0].size(), 1024u) << "a line too long to read";
    }
}

// A demo played over a player's save.dat reads it and leaves it as it was, saying so in one line;
// what the played run makes is not written.
TEST(GameCommandLine, ADemoPlayedOverAPlayersSaveLeavesItAsItWas)
{
    VornTest::GameInFolder game;
    const std::string demo = (game.UserFolder() / "run.dmo").string();
    const std::filesystem::path save = game.UserFolder() / ProfileManager::kFileName;
    {
        VornTest::FakeWindowSystem windows;
        CGameApp app(&windows);
        game.Start(app, "-record -demofile=" + demo);
    }
    ASSERT_TRUE(std::filesystem::exists(demo));
    ProfileManager(nullptr, save.string()).AddProfile(L"Ann");
    const std::string saved = ReadFile(save);
    ASSERT_FALSE(saved.empty());
    WarningCapture warnings;
    {
        VornTest::FakeWindowSystem windows;
        CGameApp app(&windows);
        game.Start(app, "-play -demofile=" + demo);
        EXPECT_NE(app.Profiles().FindProfile(L"Ann"), nullptr) << "the save was not read";
        app.Profiles().AddProfile(L"Zed");
    }
    EXPECT_TRUE(ReadFile(save) == saved) << "the played demo wrote over save.dat";
    EXPECT_EQ(std::count_if(warnings.lines.begin(), warnings.lines.end(),
                            [&](const std::string& line)
                            {
                                return line == "a demo plays: " + save.string() +
                                                   " is read but not written, and stays as it was";
                            }),
              1);
}

} // namespace
} // namespace Vorn
