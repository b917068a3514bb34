#include "GameDriver.h"
#include "GameProbe.h"

#include "game/app/CGameApp.h"
#include "game/services/GameTexts.h"
#include "tests/platform/system/WarningCapture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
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

void CutInHalf(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    const std::string bytes(std::istreambuf_iterator<char>(in), {});
    in.close();
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes.substr(0, bytes.size() / 2);
}

// A main menu that cannot be shown leaves no way on: once the load screen is done, the game
// says so in one line and ends with status 1, instead of keeping the load screen up for good.
TEST(DamagedDataEndToEndTest, AMainMenuThatCannotBeShownEndsTheGameWithStatusOne)
{
    const DamagedData damaged([](const fs::path& data)
                              { CutInHalf(data / Vorn::CGameApp::kMainMenuLevel); });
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
              std::vector<std::string>{
                  "the main menu data/levels/mainmenu.xml cannot be shown: it is not a "
                  "well-formed level file; the game ends"});
}

// Without its texts file the game says so in one line and goes on to the main menu with an
// empty table.
TEST(DamagedDataEndToEndTest, MissingTextsAreOneLineAndTheGameGoesOn)
{
    const DamagedData damaged([](const fs::path& data)
                              { fs::remove(data / Vorn::GameTexts::kPath); });
    VornTest::GameDriver driver(damaged.Data().string(), damaged.Home());
    driver.SetPreload(false);
    WarningCapture warnings;
    driver.Start();
    EXPECT_TRUE(driver.UpdateUntil(
        [&] { return driver.App().GetBoardType() == Vorn::LevelType::MainMenu; }, kStartUpdates));
    EXPECT_FALSE(driver.App().shuttingDown);
    EXPECT_EQ(driver.App().GetText(-1), L"");
    EXPECT_EQ(warnings.lines,
              std::vector<std::string>{"data/gametexts.txt cannot be read: the game goes on "
                                       "without its texts (window title, names, prompts and "
                                       "notes are empty)"});
    driver.Quit();
}

} // namespace
