#include "GameDriver.h"
#include "GameProbe.h"

#include "framework/core/DebugOutput.h"
#include "framework/resources/Image.h"
#include "framework/resources/ImageLib.h"
#include "framework/sound/DSoundManager.h"
#include "game/app/CGameApp.h"
#include "game/frontend/COptionsDialog.h"
#include "game/services/GameTexts.h"
#include "platform/system/ShutdownRequest.h"
#include "platform/window/ShutdownSignals.h"
#include "tests/platform/system/EventWait.h"
#include "tests/platform/system/WarningCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

namespace fs = std::filesystem;

// A copy of the generated sample data, damaged for one test, and a home for the game's
// per-user files; both removed after the test.
class DamagedData
{
public:
    explicit DamagedData(const std::function<void(const fs::path& data)>& damage)
        : root(fs::path(testing::TempDir()) / ("tavik_damaged_" + std::to_string(getpid())))
    {
        fs::remove_all(root);
        fs::create_directories(root);
        fs::copy(VORN_SAMPLE_DATA, Data(), fs::copy_options::recursive);
        damage(Data());
    }
    ~DamagedData()
    {
        std::error_code error;
        fs::remove_all(root, error);
    }
    fs::path Data() const { return root / "data"; }
    std::string Home() const { return (root / "home").string(); }

private:
    fs::path root;
};

// A minute of game time (the virtual clock's, whatever the machine): the load screen shows its
// three logos for about 17 s.
constexpr int kStartUpdates = 6000;

// Starts the game without the preload (the tests load what they draw) and runs it to the main
// menu; false when it never shows.
bool StartToTheMainMenu(VornTest::GameDriver& driver)
{
    driver.SetPreload(false);
    driver.Start();
    return driver.UpdateUntil(
        [&] { return driver.App().GetBoardType() == Vorn::LevelType::MainMenu; }, kStartUpdates);
}

void CutInHalf(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    const std::string bytes(std::istreambuf_iterator<char>(in), {});
    in.close();
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes.substr(0, bytes.size() / 2);
}

// What can stand in place of a data file: a named pipe, a link to a device, a file past any
// bound (sparse), each with the reason the game gives.
const struct
{
    const char* what;
    void (*make)(const fs::path& file);
    const char* reason;
} kNoDataFiles[] = {
    {"a named pipe", [](const fs::path& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); },
     "it is a named pipe, not a plain file"},
    {"a link to a device", [](const fs::path& file) { fs::create_symlink("/dev/zero", file); },
     "it is a character device, not a plain file"},
    {"a file past its bound",
     [](const fs::path& file)
     {
         std::ofstream(file).close();
         fs::resize_file(file, std::uintmax_t{5} << 30);
     },
     nullptr},
};

void Replace(const fs::path& file, void (*make)(const fs::path& file))
{
    fs::remove(file);
    make(file);
}

// A main menu that cannot be shown leaves no way on: once the load screen is done, the game
// says so in one line and ends with status 1, instead of keeping the load screen up for good.
TEST(DamagedDataEndToEndTest, AMainMenuThatCannotBeShownEndsTheGameWithStatusOne)
{
    const struct
    {
        std::function<void(const fs::path& file)> damage;
        std::string why;
    } cases[] = {
        {CutInHalf, "it is not a well-formed level file"},
        {[](const fs::path& file) { Replace(file, kNoDataFiles[0].make); }, kNoDataFiles[0].reason},
    };
    for (const auto& c : cases)
    {
        const DamagedData damaged([&](const fs::path& data)
                                  { c.damage(data / Vorn::CGameApp::kMainMenuLevel); });
        VornTest::GameDriver driver(damaged.Data().string(), damaged.Home());
        driver.SetPreload(false);
        WarningCapture warnings;
        driver.Start();
        EXPECT_TRUE(
            driver.UpdateUntil([&] { return driver.App().shuttingDown.load(); }, kStartUpdates));
        EXPECT_EQ(driver.App().GetExitStatus(), 1);
        EXPECT_EQ(driver.Probe().LevelHistory(),
                  std::vector<std::string>{"data/levels/loadscreen.xml"});
        EXPECT_EQ(warnings.lines,
                  std::vector<std::string>{"the main menu data/levels/mainmenu.xml cannot be "
                                           "shown: " +
                                           c.why + "; the game ends"});
    }
}

// Without its texts file, or with one it refuses, the game says so and why in one line and goes
// on to the main menu with an empty table.
TEST(DamagedDataEndToEndTest, TextsThatCannotBeReadAreOneLineSayingWhyAndTheGameGoesOn)
{
    const struct
    {
        void (*make)(const fs::path& file);
        const char* reason;
    } cases[] = {
        {[](const fs::path&) {}, "it is missing"},
        {kNoDataFiles[0].make, kNoDataFiles[0].reason},
        {kNoDataFiles[1].make, kNoDataFiles[1].reason},
        {kNoDataFiles[2].make, "it is larger than 16 MiB"},
    };
    for (const auto& c : cases)
    {
        const DamagedData damaged([&](const fs::path& data)
                                  { Replace(data / Vorn::GameTexts::kPath, c.make); });
        VornTest::GameDriver driver(damaged.Data().string(), damaged.Home());
        WarningCapture warnings;
        EXPECT_TRUE(StartToTheMainMenu(driver)) << c.reason;
        EXPECT_FALSE(driver.App().shuttingDown);
        EXPECT_EQ(driver.App().GetText(-1), L"");
        EXPECT_EQ(warnings.lines,
                  std::vector<std::string>{"data/gametexts.txt cannot be read (" +
                                           std::string(c.reason) +
                                           "): the game goes on without its texts (window title, "
                                           "names, prompts and notes are empty)"});
        driver.Quit();
    }
}

// In place of each kind of file the boards read (a level's part, its music, a sound, an animation,
// the credits): no wait and no endless read, one line naming the file and why, and the game goes
// on from the main menu to a location and the credits.
TEST(DamagedDataEndToEndTest, BoardFilesThatAreNoPlainFilesAreOneLineEachAndTheGameGoesOn)
{
    // As the game names them.
    const struct
    {
        const char* file;
        const char* outcome;
    } files[] = {
        {"data/levels/mainmenu_background.xml", "the file is not read"},
        {"music\\menu.ogg", "the file is not read"},
        {"sounds\\levels\\level_1_flat\\door.wav", "the file is not read"},
        {"data/animations/level_1_flat/flag.anm", "the animation is not played"},
        {"data/credits.txt", "the file is not read"},
    };
    for (const auto& replacement : kNoDataFiles)
    {
        const DamagedData damaged(
            [&](const fs::path& data)
            {
                for (const auto& file : files)
                {
                    std::string path = file.file;
                    std::replace(path.begin(), path.end(), '\\', '/');
                    Replace(data / path, replacement.make);
                }
            });
        VornTest::GameDriver driver(damaged.Data().string(), damaged.Home());
        WarningCapture warnings;
        EXPECT_TRUE(StartToTheMainMenu(driver)) << replacement.what;
        Vorn::CGameApp& app = driver.App();
        const auto shows = [&](Vorn::LevelType type) { return app.GetBoardType() == type; };
        app.ChangeLevel(Vorn::CGameApp::kFlatLevel);
        EXPECT_TRUE(driver.UpdateUntil([&] { return shows(Vorn::LevelType::Xo); }, 100))
            << replacement.what;
        app.ChangeLevel(Vorn::COptionsDialog::kCreditsLevel);
        EXPECT_TRUE(driver.UpdateUntil([&] { return shows(Vorn::LevelType::Credits); }, 100))
            << replacement.what;
        EXPECT_FALSE(app.shuttingDown);

        ASSERT_EQ(warnings.lines.size(), std::size(files))
            << replacement.what << ": " << testing::PrintToString(warnings.lines);
        for (const auto& file : files)
        {
            const std::string start = std::string(file.file) + ": ";
            const auto line =
                std::find_if(warnings.lines.begin(), warnings.lines.end(),
                             [&](const std::string& told) { return told.rfind(start, 0) == 0; });
            ASSERT_NE(line, warnings.lines.end()) << replacement.what << " at " << file.file << ": "
                                                  << testing::PrintToString(warnings.lines);
            const std::string why = line->substr(start.size());
            if (replacement.reason)
                EXPECT_EQ(why, std::string(replacement.reason) + "; " + file.outcome);
            else
                EXPECT_EQ(why.rfind("it is larger than ", 0), 0u) << why;
        }
        driver.Quit();
    }
}

// A folder link that leads back up is walked once: the preload of every picture ends and the
// game reaches the main menu without a word.
TEST(DamagedDataEndToEndTest, AFolderLinkLoopUnderThePicturesStillReachesTheMainMenu)
{
    const DamagedData damaged([](const fs::path& data)
                              { fs::create_directory_symlink("..", data / "images/levels/up"); });
    int pictures = 0;
    for (const auto& entry : fs::recursive_directory_iterator(damaged.Data() / "images"))
        pictures += entry.is_regular_file() ? 1 : 0;
    VornTest::GameDriver driver(damaged.Data().string(), damaged.Home());
    WarningCapture warnings;
    driver.Start();
    Vorn::CGameApp& app = driver.App();
    // A walk that met the same pictures again and again would fill the memory: it is stopped
    // once it has loaded more pictures than there are.
    VornTest::WaitFor([&] { return app.loadingDone || app.GetLoadedImageCount() > pictures; });
    app.shutdownFromOtherThread = !app.loadingDone;
    ASSERT_TRUE(driver.WaitForLoading());
    EXPECT_LE(app.GetLoadedImageCount(), pictures);
    EXPECT_TRUE(driver.UpdateUntil([&] { return app.GetBoardType() == Vorn::LevelType::MainMenu; },
                                   kStartUpdates));
    EXPECT_EQ(warnings.lines, std::vector<std::string>{});
    driver.Quit();
}

// A level naming sixty sounds of 64 MiB each (sparse, one file under sixty names): the sounds
// loaded stay within their bound, one line says which sound is left out, and the game goes on.
TEST(DamagedDataEndToEndTest, ALevelsLargeSoundsStayWithinTheirBoundInOneLine)
{
    const DamagedData damaged(
        [](const fs::path& data)
        {
            fs::create_directories(data / "sounds/large");
            const uint32_t size = (64u << 20) - 64;
            const auto le = [](uint32_t value, int bytes)
            {
                std::string out;
                for (int i = 0; i < bytes; ++i)
                    out += char(value >> (8 * i));
                return out;
            };
            std::ofstream(data / "sounds/large/one.wav", std::ios::binary)
                << "RIFF" << le(size + 36, 4) << "WAVEfmt " << le(16, 4) << le(1, 2) << le(2, 2)
                << le(44100, 4) << le(176400, 4) << le(4, 2) << le(16, 2) << "data" << le(size, 4);
            fs::resize_file(data / "sounds/large/one.wav", size + 44);
            std::ofstream sounds(data / "data/levels/large_sounds.xml");
            sounds << "<sounds>";
            for (int i = 0; i < 60; ++i)
            {
                const std::string name = "sounds/large/s" + std::to_string(i);
                fs::create_hard_link(data / "sounds/large/one.wav", data / (name + ".wav"));
                sounds << "<Sound path='" << name << "' looped='1'/>";
            }
            sounds << "</sounds>";
            std::ofstream(data / Vorn::CGameApp::kMainMenuLevel, std::ios::trunc)
                << "<level level_type='main_menu' sounds='data/levels/large_sounds.xml' "
                   "background='data/levels/mainmenu_background.xml'/>";
        });
    VornTest::GameDriver driver(damaged.Data().string(), damaged.Home());
    WarningCapture warnings;
    ASSERT_TRUE(StartToTheMainMenu(driver));
    Vorn::CGameApp& app = driver.App();
    auto* sounds = dynamic_cast<Vorn::DSoundManager*>(app.GetSoundManager());
    ASSERT_NE(sounds, nullptr);
    EXPECT_LE(sounds->LoadedBytes(), Vorn::DSoundManager::kBounds.loaded);
    EXPECT_GE(sounds->LoadedBytes(), uint64_t{64} << 20) << "the first of them plays";
    ASSERT_EQ(warnings.lines.size(), 1u) << testing::PrintToString(warnings.lines);
    EXPECT_NE(warnings.lines[0].find(": left out, as is any later sound that does not fit: the "
                                     "sounds loaded would pass 128 MiB"),
              std::string::npos)
        << warnings.lines[0];

    app.ChangeLevel(Vorn::CGameApp::kFlatLevel);
    EXPECT_TRUE(driver.UpdateUntil([&] { return app.GetBoardType() == Vorn::LevelType::Xo; }, 100));
    EXPECT_FALSE(app.shuttingDown);
    driver.Quit();
}

// A location of count pictures of 2048 x 2048 (16 MiB each, decoded): one file, made here,
// under count names, so that each is a picture of its own to the game.
constexpr const char* kLargeLevel = "data/levels/large/large.xml";
constexpr int kLargeSide = 2048;

void AddLargeLevel(const fs::path& data, int count)
{
    fs::create_directories(data / "images/large");
    fs::create_directories(data / "data/levels/large");
    auto picture = ImageLib::Image::CreateUnset(kLargeSide, kLargeSide);
    ASSERT_TRUE(picture);
    for (size_t i = 0; i < picture->PixelCount(); ++i)
        picture->GetBits()[i] = 0xFF000000u | uint32_t(i / kLargeSide % 256) << 16 | 0x5AA0;
    ASSERT_TRUE(ImageLib::WritePng((data / "images/large/p0.png").string(), *picture));
    std::ofstream background(data / "data/levels/large/large_background.xml");
    background << "<background>";
    for (int i = 0; i < count; ++i)
    {
        if (i > 0)
            fs::create_hard_link(data / "images/large/p0.png",
                                 data / ("images/large/p" + std::to_string(i) + ".png"));
        background << "<Object image='images/large/p" << i << "' pos='" << i % 8 << " " << i / 8
                   << "' render_queue='1'/>";
    }
    background << "</background>";
    std::ofstream(data / kLargeLevel)
        << "<level level_type='xo' background='data/levels/large/large_background.xml'/>";
}

// The game's debug lines, in order, while it lives.
class DebugLines
{
public:
    DebugLines()
    {
        previous = Vorn::DebugOutput::SetSink(
            [this](const std::string& text)
            {
                const std::lock_guard<std::mutex> guard(mutex);
                lines.push_back(text.substr(0, text.find_first_of("\r\n")));
            });
    }
    ~DebugLines() { Vorn::DebugOutput::SetSink(std::move(previous)); }
    DebugLines(const DebugLines&) = delete;
    DebugLines& operator=(const DebugLines&) = delete;

    void Add(const std::string& event)
    {
        const std::lock_guard<std::mutex> guard(mutex);
        lines.push_back(event);
    }
    // From the first line that begins with the first start on, the lines that begin with one
    // of the starts, in order, each cut to the start it has.
    std::vector<std::string> Starting(const std::vector<std::string>& starts)
    {
        const std::lock_guard<std::mutex> guard(mutex);
        std::vector<std::string> found;
        for (const std::string& line : lines)
            for (const std::string& start : starts)
                if (line.rfind(start, 0) == 0 && (!found.empty() || start == starts.front()))
                {
                    found.push_back(start);
                    break;
                }
        return found;
    }

private:
    std::mutex mutex;
    std::vector<std::string> lines;
    Vorn::DebugOutput::Sink previous;
};

// A level whose pictures pass the bound (40 x 16 MiB, the bound 512 MiB): what the game counts
// for its pictures, decoded and copied to be drawn, never passes the bound, though the pictures
// are drawn; the copies made to draw them count; the pictures past the bound are left out in
// one line, and the game goes on.
TEST(DamagedDataEndToEndTest, ALevelOfManyLargePicturesStaysWithinTheBoundAsItIsDrawn)
{
    const DamagedData damaged([](const fs::path& data) { AddLargeLevel(data, 40); });
    VornTest::GameDriver driver(damaged.Data().string(), damaged.Home());
    WarningCapture warnings;
    ASSERT_TRUE(StartToTheMainMenu(driver));
    Vorn::CGameApp& app = driver.App();
    app.ChangeLevel(kLargeLevel);
    ASSERT_EQ(app.GetBoardType(), Vorn::LevelType::Xo);
    const uint64_t built = app.GetImageCache().HeldBytes();
    EXPECT_GE(built, uint64_t{384} << 20) << "most of the pictures are held";
    for (int frame = 0; frame < 3; ++frame)
        for (int update = 0; update < VornTest::GameDriver::kUpdatesPerDraw; ++update)
            driver.Update();
    EXPECT_GT(app.GetImageCache().HeldBytes(), built) << "the copies drawn from count";
    EXPECT_LE(app.GetImageCache().PeakBytes(), Vorn::ImageCache::kBounds.total);
    EXPECT_FALSE(app.shuttingDown);
    const auto leftOut = [](const std::string& line)
    {
        return line.find(": left out, as is any later picture that does not fit: the pictures "
                         "the game holds would pass 512 MiB") != std::string::npos;
    };
    EXPECT_EQ(std::count_if(warnings.lines.begin(), warnings.lines.end(), leftOut), 1)
        << testing::PrintToString(warnings.lines);
    driver.Quit();
}

// SIGTERM while a level's pictures load, after the first picture or halfway: the load stops at
// the next picture (none is decoded after the signal), the level is built without the rest, the
// game ends as every end does, and it tells when the loading stopped and when it ended, each
// after how long since the signal.
TEST(DamagedDataEndToEndTest, SigtermWhileALevelsPicturesLoadStopsTheLoadAtTheNextPicture)
{
    const DamagedData damaged([](const fs::path& data) { AddLargeLevel(data, 12); });
    for (const int signalAfter : {1, 6})
    {
        VornTest::GameDriver driver(damaged.Data().string(), damaged.Home());
        driver.SetPreload(false);
        DebugLines events;
        bool switching = false;
        int decoded = 0;
        driver.SetPictureObserver(
            [&]
            {
                if (!switching)
                    return;
                events.Add("picture");
                if (++decoded == signalAfter)
                {
                    events.Add("SIGTERM");
                    std::raise(SIGTERM);
                }
            });
        driver.Start();
        Vorn::CGameApp& app = driver.App();
        ASSERT_TRUE(driver.UpdateUntil(
            [&] { return app.GetBoardType() == Vorn::LevelType::MainMenu; }, kStartUpdates));
        switching = true;
        app.ChangeLevel(kLargeLevel);
        switching = false;
        EXPECT_EQ(decoded, signalAfter);
        for (int update = 0; update < 100 && !app.shuttingDown; ++update)
            driver.RunMainLoopUntilUpdate();
        EXPECT_TRUE(app.shuttingDown) << signalAfter;
        driver.Quit();

        std::vector<std::string> expected = {"Level switch  = " + std::string(kLargeLevel)};
        expected.insert(expected.end(), size_t(signalAfter), "picture");
        expected.insert(expected.end(), {"SIGTERM", "Pictures stop loading ",
                                         "Level built   = ", "Ended         = "});
        const std::vector<std::string> starts = {"Level switch  = " + std::string(kLargeLevel),
                                                 "picture",
                                                 "SIGTERM",
                                                 "Pictures stop loading ",
                                                 "Level built   = ",
                                                 "Ended         = "};
        EXPECT_EQ(events.Starting(starts), expected) << signalAfter;
        Vorn::Platform::ShutdownSignals::Clear();
        Vorn::Platform::ShutdownRequest::Clear();
    }
}

} // namespace
