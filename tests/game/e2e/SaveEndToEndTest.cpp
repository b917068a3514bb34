#include "EndToEndFixture.h"
#include "GameDriver.h"
#include "Scenario.h"

#include "framework/core/Strings.h"
#include "game/app/BoardFactory.h"
#include "game/app/CGameApp.h"
#include "game/boards/base/CBaseBoard.h"
#include "game/story/ProfileManager.h"
#include "game/story/UserProfile.h"
#include "tests/game/story/UserToolCopies.h"
#include "tests/platform/system/WarningCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/file.h>
#include <sys/inotify.h>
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

// The players of a save file and their flag "saves_test", as lines; "missing" without a file.
std::vector<std::wstring> PlayersIn(const fs::path& save)
{
    if (!fs::exists(save))
        return {L"missing"};
    Vorn::ProfileManager store(nullptr, "");
    EXPECT_EQ(store.Deserialize(ReadFile(save)), "") << save;
    std::vector<std::wstring> names = Players(store);
    for (int i = 0; i < store.GetProfileCount(); ++i)
        names.push_back(
            store.GetProfileName(i) + L": " +
            Vorn::WidenString(store.FindProfile(store.GetProfileName(i))->GetFlag("saves_test")));
    return names;
}

// A save file holding one other player, Zed, as a backup or another copy may leave it.
std::string ZedsSave()
{
    Vorn::ProfileManager store(nullptr, "");
    store.AddProfile(L"Zed");
    return store.Serialize();
}

// Puts the bytes in the file's place as a sync or backup tool does: written beside it, renamed
// over it.
void PutBack(const fs::path& save, const std::string& bytes)
{
    WriteFile(save.string() + ".sync", bytes);
    fs::rename(save.string() + ".sync", save);
}

// A save.dat that another program put in the save's place after the game's last save (an
// older one of the same player, one holding another player) is kept aside, readable, with one
// line, at the next save, also when the game's own bytes did not change since (the end of the
// game, a story change that changes nothing): the game's players and progress are saved in its
// place. A save.dat deleted meanwhile is simply saved again.
TEST_F(SaveEndToEndTest, ASaveDatPutBackAfterTheLastSaveLosesNoPlayer)
{
    const struct
    {
        const char* what;
        bool older; // the game's own earlier save, else one of Zed alone
        bool deleted;
        bool atEnd; // else at a story change that changes nothing
    } cases[] = {
        {"another player's save put back, then the game ends", false, false, true},
        {"the game's earlier save put back, then the game ends", true, false, true},
        {"another player's save put back, then a change of nothing", false, false, false},
        {"the save deleted, then the game ends", false, true, true},
    };
    for (const auto& c : cases)
    {
        SeedSave(kChapter);
        const std::string earlier = ReadFile(SavePath());
        const fs::path aside = SavePath().string() + ".changed";
        VornTest::Scenario scenario(driver, VORN_SAMPLE_SCENARIO, VORN_SAMPLE_MANIFEST);
        StartChapter(scenario);
        driver.App().Story().SetFlag("saves_test", "played");
        const std::vector<std::wstring> played = PlayersIn(SavePath());
        ASSERT_NE(std::find(played.begin(), played.end(), played[0].substr(8) + L": played"),
                  played.end())
            << c.what;
        const std::string other = c.older ? earlier : ZedsSave();
        if (c.deleted)
            fs::remove(SavePath());
        else
            PutBack(SavePath(), other);
        WarningCapture warnings;
        if (c.atEnd)
            driver.Quit();
        else
            driver.App().Story().SetFlag("saves_test", "played");
        EXPECT_EQ(PlayersIn(SavePath()), played) << c.what;
        if (c.deleted)
        {
            EXPECT_FALSE(fs::exists(aside)) << c.what;
            EXPECT_EQ(LinesWith(warnings, "progress"), 0) << c.what;
        }
        else
        {
            EXPECT_TRUE(ReadFile(aside) == other) << c.what;
            EXPECT_EQ(LinesWith(warnings, "progress file " + SavePath().string() +
                                              " was changed by another program"),
                      1)
                << c.what;
        }
        driver.Quit();
        fs::remove_all(SavePath().parent_path());
    }
}

// The save folder moved, replaced or deleted while the game runs: the game's players and
// progress are saved at its path when no other copy holds the folder there (what another
// program put there kept aside), else in the folder it locked, where that now is, else in a
// new folder beside the path; one line says where. Nothing at the path that another copy holds
// is touched.
TEST_F(SaveEndToEndTest, ASaveFolderMovedReplacedOrDeletedInPlayLosesNothing)
{
    const fs::path folder = SavePath().parent_path();
    const fs::path moved = folder.string() + ".moved";
    const fs::path rescued = folder.string() + ".rescued";
    const std::string heldThere = " cannot be used (another copy of the game plays on the folder "
                                  "now there), so this run's players and progress are saved in ";
    const struct
    {
        const char* what;
        bool movedAway; // else deleted
        bool replaced;  // a folder with Zed's save put at the path
        bool held;      // that folder held by another copy
        fs::path savedIn;
        std::string told;
    } cases[] = {
        {"moved", true, false, false, folder,
         " was moved to " + moved.string() +
             " while the game ran; this run's players and progress are saved in " +
             folder.string() + ", made again"},
        {"deleted", false, false, false, folder,
         " was deleted while the game ran; this run's players and progress are saved in " +
             folder.string() + ", made again"},
        {"moved and replaced", true, true, false, folder,
         " was moved to " + moved.string() +
             " while the game ran; this run's players and progress are saved in the folder now "
             "at " +
             folder.string()},
        {"moved and replaced by another copy's", true, true, true, moved,
         " was moved to " + moved.string() + " while the game ran; " + folder.string() + heldThere +
             moved.string()},
        {"deleted and replaced by another copy's", false, true, true, rescued,
         " was deleted while the game ran; " + folder.string() + heldThere + rescued.string() +
             " (put its files in " + folder.string() + " to play on with them)"},
    };
    for (const auto& c : cases)
    {
        SeedSave(kChapter);
        VornTest::Scenario scenario(driver, VORN_SAMPLE_SCENARIO, VORN_SAMPLE_MANIFEST);
        StartChapter(scenario);
        driver.App().Story().SetFlag("saves_test", "before");
        if (c.movedAway)
            fs::rename(folder, moved);
        else
            fs::remove_all(folder);
        int other = -1;
        if (c.replaced)
        {
            fs::create_directories(folder);
            WriteFile(SavePath(), ZedsSave());
            if (c.held)
            {
                other = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
                ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0) << c.what;
            }
        }
        WarningCapture warnings;
        driver.App().Story().SetFlag("saves_test", "after");
        const std::vector<std::wstring> played = PlayersIn(c.savedIn / "save.dat");
        driver.Quit();
        EXPECT_EQ(PlayersIn(c.savedIn / "save.dat"), played) << c.what;
        EXPECT_NE(std::find(played.begin(), played.end(), played[0].substr(8) + L": after"),
                  played.end())
            << c.what;
        EXPECT_TRUE(fs::exists(c.savedIn / "kept.dat")) << c.what;
        EXPECT_EQ(LinesWith(warnings, "save folder " + folder.string() + c.told), 1)
            << c.what << "\n"
            << (warnings.lines.empty() ? "" : warnings.lines[0]);
        if (c.replaced)
        {
            const std::string zed = ZedsSave();
            const fs::path zedsNow =
                c.held ? SavePath() : fs::path(SavePath().string() + ".changed");
            EXPECT_TRUE(ReadFile(zedsNow) == zed) << c.what;
            EXPECT_EQ(warnings.lines.size(), c.held ? 1u : 2u) << c.what;
        }
        else
            EXPECT_EQ(warnings.lines.size(), 1u) << c.what;
        if (c.movedAway && c.savedIn != moved)
        {
            EXPECT_EQ(PlayersIn(moved / "save.dat")[1], played[1]) << "left as it was";
        }
        if (other >= 0)
            ::close(other);
        for (const fs::path& made : {folder, moved, rescued})
            fs::remove_all(made);
    }
}

// The settings file is written once at a first start, with every value the start sets, and
// once at the end, with every value (each write makes one temporary file beside it).
TEST_F(SaveEndToEndTest, TheSettingsFileIsWrittenOnceAtAFirstStartAndOnceAtTheEnd)
{
    const fs::path folder = fs::path(home) / "config" / "Tavik";
    fs::create_directories(folder);
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, folder.c_str(), IN_CREATE), 0);
    const auto writes = [&]
    {
        int count = 0;
        alignas(inotify_event) char events[4096];
        for (ssize_t got; (got = ::read(watch, events, sizeof(events))) > 0;)
            for (char* at = events; at < events + got;
                 at += sizeof(inotify_event) + reinterpret_cast<inotify_event*>(at)->len)
                count += std::string(reinterpret_cast<inotify_event*>(at)->name)
                             .starts_with("registry.tmp");
        return count;
    };
    driver.Start();
    driver.Update();
    EXPECT_EQ(writes(), 1) << "at the start";
    EXPECT_NE(ReadFile(folder / "registry").find("InProgress\t4\t01000000"), std::string::npos);
    driver.Quit();
    EXPECT_EQ(writes(), 1) << "at the end";
    const std::string settings = ReadFile(folder / "registry");
    for (const char* value :
         {"MusicVolume", "SfxVolume", "Muted", "ScreenMode", "PreferredX", "PreferredY",
          "CustomCursors", "InProgress\t4\t00000000", "WaitForVSync"})
        EXPECT_NE(settings.find(value), std::string::npos) << value;
    ::close(watch);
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
