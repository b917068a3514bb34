#include "EndToEndFixture.h"
#include "GameDriver.h"
#include "Scenario.h"

#include "game/app/BoardFactory.h"
#include "game/app/CGameApp.h"
#include "game/boards/base/CBaseBoard.h"
#include "game/story/ProfileManager.h"
#include "game/story/UserProfile.h"
#include "tests/game/story/UserToolCopies.h"
#include "tests/platform/system/WarningCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

namespace fs = std::filesystem;
using VornTest::EndToEndTest;

constexpr const char* kChapter = "chapter_1_flat";

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

int LinesWith(const WarningCapture& warnings, const std::string& text)
{
    return static_cast<int>(std::count_if(warnings.lines.begin(), warnings.lines.end(),
                                          [&](const std::string& line)
                                          { return line.find(text) != std::string::npos; }));
}

// The players of a store and its active player, as one line each.
std::vector<std::wstring> Players(const Vorn::ProfileManager& store)
{
    std::vector<std::wstring> names = {L"active: " + store.GetActiveUserName()};
    for (int i = 0; i < store.GetProfileCount(); ++i)
        names.push_back(store.GetProfileName(i));
    return names;
}

class SaveEndToEndTest : public EndToEndTest
{
protected:
    // The game started on the chapter's save, at the level the chapter starts from.
    void StartChapter(VornTest::Scenario& scenario)
    {
        driver.Start();
        const std::string resumed = scenario.Run({std::string("resume_") + kChapter});
        ASSERT_TRUE(resumed.empty()) << resumed;
    }
};

// The chapter's save as a user's tools may have left it: the chapter plays to its end state
// (the walkthrough's last check) with the same players, and nothing is kept aside.
class ConvertedSaveTest : public SaveEndToEndTest, public ::testing::WithParamInterface<const char*>
{
};

TEST_P(ConvertedSaveTest, PlaysChapterOneToTheSameProgress)
{
    const std::string conversion = GetParam();
    const std::function<std::string(const std::string&)> convert =
        conversion == "crlf" ? VornTest::UserToolCopies::CrLfUnits : VornTest::UserToolCopies::Utf8;
    SeedSave(kChapter);
    const std::string original = ReadFile(SavePath());
    WriteFile(SavePath(), convert(original));
    Vorn::ProfileManager expected(nullptr, "");
    ASSERT_EQ(expected.Deserialize(original), "");

    WarningCapture warnings;
    VornTest::Scenario scenario(driver, VORN_SAMPLE_SCENARIO, VORN_SAMPLE_MANIFEST);
    StartChapter(scenario);
    EXPECT_EQ(Players(*driver.App().GetProfileManager()), Players(expected));
    const std::string played = scenario.Run({kChapter});
    EXPECT_TRUE(played.empty()) << played;
    EXPECT_EQ(Players(*driver.App().GetProfileManager()), Players(expected));
    EXPECT_EQ(LinesWith(warnings, "progress"), 0);
    EXPECT_FALSE(fs::exists(SavePath().string() + ".unreadable"));
}

INSTANTIATE_TEST_SUITE_P(Save, ConvertedSaveTest, ::testing::Values("crlf", "utf8"),
                         [](const auto& info) { return std::string(info.param); });

// With the per-user folder made read-only, story changes in play say once that progress
// cannot be saved, and the save file stays as it was.
TEST_F(SaveEndToEndTest, AReadOnlyUserFolderIsReportedOnceInPlay)
{
    SeedSave(kChapter);
    VornTest::Scenario scenario(driver, VORN_SAMPLE_SCENARIO, VORN_SAMPLE_MANIFEST);
    StartChapter(scenario);
    const std::string before = ReadFile(SavePath());
    const fs::path folder = SavePath().parent_path();
    fs::permissions(folder,
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    WarningCapture warnings;
    driver.App().Story().SetFlag("read_only_test", "yes");
    driver.App().Story().SetFlag("read_only_test", "again");
    driver.Update();
    EXPECT_EQ(LinesWith(warnings, "progress cannot be saved: " + SavePath().string()), 1);
    EXPECT_EQ(warnings.lines.size(), 1u);
    EXPECT_TRUE(ReadFile(SavePath()) == before);
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add);
}

// Level files written into the data folder for one test, removed after it.
class LevelFiles
{
public:
    explicit LevelFiles(const std::string& dataFolder) : data(dataFolder) {}
    ~LevelFiles()
    {
        for (const std::string& level : written)
            fs::remove(fs::path(data) / level);
    }
    // Writes the level file and returns its level path.
    std::string Write(const std::string& name, const std::string& text)
    {
        const std::string level =
            "data/levels/e2e_" + std::to_string(getpid()) + "_" + name + ".xml";
        WriteFile(fs::path(data) / level, text);
        written.push_back(level);
        return level;
    }
    // Makes a named pipe in a level file's place and returns its level path.
    std::string Pipe(const std::string& name)
    {
        const std::string level = PathOf(name);
        EXPECT_EQ(::mkfifo((fs::path(data) / level).c_str(), 0600), 0);
        written.push_back(level);
        return level;
    }
    std::string Comic(const std::string& name, const std::string& next)
    {
        return Write(name, "<level level_type=\"comics\" next_level=\"" + next + "\"/>");
    }
    std::string PathOf(const std::string& name) const
    {
        return "data/levels/e2e_" + std::to_string(getpid()) + "_" + name + ".xml";
    }

private:
    std::string data;
    std::vector<std::string> written;
};

// A switch to a level file that cannot be read, or round a loop of next levels, is refused
// with one line naming the level, and the player is taken to the main menu (a refusal there
// keeps it); the player's level stays where it was, and the front end's levels never become
// the player's level.
TEST_F(SaveEndToEndTest, UnreadableLevelsAndNextLevelLoopsAreRefused)
{
    SeedSave(kChapter);
    VornTest::Scenario scenario(driver, VORN_SAMPLE_SCENARIO, VORN_SAMPLE_MANIFEST);
    StartChapter(scenario);
    Vorn::CGameApp& app = driver.App();
    const Vorn::UserProfile& player = *app.GetProfileManager()->GetActiveProfile();
    const std::string level = player.GetCurrentLevel();
    LevelFiles files(kDataFolder);
    const std::string menu = ReadFile(fs::path(kDataFolder) / Vorn::CGameApp::kMainMenuLevel);
    const auto onMainMenu = [&]
    {
        return app.GetBoardType() == Vorn::LevelType::MainMenu &&
               driver.Probe().LevelHistory().back() == Vorn::CGameApp::kMainMenuLevel;
    };
    const auto expectOneLine = [](const WarningCapture& warnings, const std::string& text)
    {
        ASSERT_EQ(warnings.lines.size(), 1u) << text;
        EXPECT_NE(warnings.lines[0].find(text), std::string::npos) << warnings.lines[0];
        EXPECT_NE(warnings.lines[0].find("; the game shows the main menu"), std::string::npos)
            << warnings.lines[0];
    };
    const struct
    {
        std::string level;
        const char* why;
    } refused[] = {
        {files.PathOf("missing"), "it is missing"},
        {files.Write("cut", menu.substr(0, menu.size() / 2)), "it is not a well-formed level file"},
        {files.Pipe("pipe"), "it is a named pipe, not a plain file"},
    };
    for (const auto& c : refused)
    {
        app.ChangeLevel(level);
        driver.Update();
        WarningCapture warnings;
        const size_t switches = driver.Probe().LevelHistory().size();
        app.ChangeLevel(c.level);
        driver.Update();
        EXPECT_TRUE(onMainMenu()) << c.level;
        // Asked again from the main menu (as Play does): the menu stays, nothing more is said.
        app.ChangeLevel(c.level);
        driver.Update();
        EXPECT_EQ(driver.Probe().LevelHistory().size(), switches + 1) << c.level;
        EXPECT_EQ(player.GetCurrentLevel(), level);
        expectOneLine(warnings, "level " + c.level + " cannot be shown: " + c.why);
    }

    // A menu built as a location board does not record itself.
    Vorn::BoardFactory::Make(Vorn::LevelType::Xo, Vorn::CGameApp::kMainMenuLevel, {}).reset();
    EXPECT_EQ(player.GetCurrentLevel(), level);

    const std::string itself = files.Comic("itself", files.PathOf("itself"));
    const std::string second = files.Comic("second", files.PathOf("first"));
    const std::string first = files.Comic("first", second);
    const struct
    {
        std::string start;
        int pages; // shown before the loop is found
    } loops[] = {{itself, 1}, {first, 2}};
    for (const auto& c : loops)
    {
        WarningCapture warnings;
        const size_t switches = driver.Probe().LevelHistory().size();
        app.ChangeLevel(c.start);
        for (int i = 0; i < 4 && !onMainMenu(); ++i)
        {
            driver.Update();
            app.GetBoard()->Finish();
        }
        driver.Update();
        EXPECT_TRUE(onMainMenu()) << c.start;
        EXPECT_EQ(driver.Probe().LevelHistory().size(), switches + static_cast<size_t>(c.pages) + 1)
            << c.start;
        expectOneLine(warnings, "level " + c.start + " cannot be shown: the \"next_level\"");
    }
    EXPECT_FALSE(app.shuttingDown);
}

} // namespace
