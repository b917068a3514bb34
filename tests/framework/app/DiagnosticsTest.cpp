/*
 * Checks the developer tools: the image dump page and its thumbnails, screenshots, overlays, speed
 * and step keys, and the message boxes with statistics. The first tests call ImageDump directly
 * with pictures held in memory. The others use a fixture that opens a window on the memory screen
 * and points the per-user folder at a temporary one, where the tests look for the files a key
 * produced. Press hands a key directly to the debug handler, while the last test sends window
 * messages, because it is about when those keys get through. Frame rates depend on the fake clock,
 * which the tests advance by hand.
 */
#include "AppFixture.h"

#include "framework/app/ImageDump.h"
#include "framework/core/Paths.h"
#include "framework/graphics/DDImage.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/resources/ImageLib.h"
#include "platform/window/VirtualKeys.h"
#include "tests/platform/system/TempFolder.h"
#include "tests/platform/system/WarningCapture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace VornTest
{
namespace
{

using namespace Vorn;
using namespace Vorn::Platform;
using ::testing::Contains;
using ::testing::HasSubstr;

// Returns the file's lines without their ends and fails the test for each line that does not end
// in CR LF. The check does not stop the reading, so the remaining lines are still compared.
std::vector<std::string> Lines(const std::filesystem::path& file)
{
    // Binary mode keeps the CR in place on platforms that would otherwise translate line ends.
    std::ifstream in(file, std::ios::binary);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line))
    {
        // The empty test comes first because back() may not be called on an empty string.
        EXPECT_FALSE(line.empty() || line.back() != '\r') << "no CR LF: " << line;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// A PNG file read back (picture files are read as data: relative to the working folder).
std::unique_ptr<ImageLib::Image> ReadPicture(const std::filesystem::path& file)
{
    // The working folder belongs to the whole process, so it is put back before returning; later
    // relative paths would otherwise resolve in the picture's folder.
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(file.parent_path());
    auto picture = ImageLib::ReadPng(file.filename().string());
    std::filesystem::current_path(previous);
    return picture;
}

// A picture of its own, not on any display.
std::unique_ptr<MemoryImage> Picture(int width, int height, uint32_t color)
{
    auto image = std::make_unique<MemoryImage>(nullptr);
    // With a zero width or height the image never receives pixels, which is how the tests get an
    // empty one.
    if (width > 0 && height > 0)
    {
        std::vector<uint32_t> pixels(size_t(width) * height, color);
        image->ReplacePixels(pixels.data(), width, height, true);
    }
    return image;
}

TEST(ImageDumpTest, PageListsImagesLargestFirstWithTheirPictures)
{
    TempFolder folder;
    auto small = Picture(1, 1, 0xFFFF0000);
    auto large = Picture(3, 2, 0xFF00FF00);
    // Holds each character that HTML needs escaped, to show that the page does so.
    large->filePath = "images/a<b>&\"c";
    auto empty = Picture(0, 0, 0);
    // Passed in neither ascending nor descending order, with the empty image in the middle, so the
    // order on the page must come from sorting.
    ASSERT_TRUE(ImageDump::Write(folder.Path().string(), {small.get(), empty.get(), large.get()},
                                 "Mon Dec 14 10:00:00 2026"));

    const auto lines = Lines(folder.Path() / "imagelist.html");
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[0],
              "<HTML><BODY BGCOLOR=EEEEFF><CENTER><FONT SIZE=+2><B>Mon Dec 14 10:00:00 2026");
    EXPECT_EQ(lines[1], "</B></FONT><BR>");
    // Four bytes a pixel: 3 x 2 gives 24, 1 x 1 gives 4, together 28.
    EXPECT_EQ(lines[2], "Total Image Allocation: 28 bytes<BR>");
    EXPECT_EQ(lines[4], "<TR>");
    // Files are numbered after sorting, so number 0 is the 3 x 2 picture although it was passed
    // last.
    EXPECT_EQ(lines[5],
              "<TD><A HREF=img0000.png><IMG SRC=thumb0000.jpg WIDTH=64 HEIGHT=64></A></TD>");
    EXPECT_EQ(lines[6], "<TD ALIGN=RIGHT>3 x 2<BR>24 bytes</TD>");
    EXPECT_EQ(lines[7], "<TD>mBits<BR>24</TD>");
    EXPECT_EQ(lines[8], "<TD>&nbsp;</TD>");
    EXPECT_THAT(lines, Contains("<TD>images/a&lt;b&gt;&amp;&quot;c</TD>"));
    EXPECT_THAT(lines, Contains("<TD ALIGN=RIGHT>1 x 1<BR>4 bytes</TD>"));
    EXPECT_THAT(lines, Contains("<TD>Totals</TD>"));
    EXPECT_EQ(lines.back(), "</TABLE></CENTER></BODY></HTML>");
    // The empty image has no row: two rows of 16 lines.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "<TR>"), 2);

    for (const char* name : {"img0000.png", "thumb0000.jpg", "img0001.png", "thumb0001.jpg"})
        EXPECT_TRUE(std::filesystem::exists(folder.Path() / name)) << name;
    // The empty image takes no number either, so the two others use 0 and 1 without a gap.
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "img0002.png"));
    // Number 1 is the smaller picture; its red pixel must survive the way through the PNG file.
    const auto picture = ReadPicture(folder.Path() / "img0001.png");
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->GetBits()[0], 0xFFFF0000u);
    // The images keep their own forms.
    EXPECT_TRUE(small->bits);
}

TEST(ImageDumpTest, ThumbnailsSampleCellCentres)
{
    const uint32_t one = 0xFF123456;
    const auto single = ImageDump::Thumbnail(&one, 1, 1);
    // A single pixel is stretched over the whole 64 x 64 thumbnail.
    EXPECT_EQ(std::count(single.begin(), single.end(), one), 64 * 64);

    // Each pixel holds its own index, y * 128 + x, so a sampled value tells where it was taken
    // from.
    std::vector<uint32_t> wide(128 * 2);
    for (size_t i = 0; i < wide.size(); ++i)
        wide[i] = uint32_t(i);
    const auto thumbnail = ImageDump::Thumbnail(wide.data(), 128, 2);
    // Cell c of 64 samples at (2c + 1) * size / 128, rounded down. Across 128 pixels, cell 5 reads
    // column 11; across two rows, cell 31 reads 63 * 2 / 128 = row 0 and cell 32 reads 65 * 2 /
    // 128 = row 1, where index 128 + 11 is 139.
    EXPECT_EQ(thumbnail[0], 1u);             // (1, 0)
    EXPECT_EQ(thumbnail[63], 127u);          // (127, 0)
    EXPECT_EQ(thumbnail[31 * 64 + 5], 11u);  // (11, 0)
    EXPECT_EQ(thumbnail[32 * 64 + 5], 139u); // (11, 1)
}

// An application with a display on the memory screen and its per-user folder in a
// temporary folder.
class Diagnostics : public AppFixture
{
protected:
    // The per-user folder is a global setting, so the old one is saved before the body replaces
    // it.
    Diagnostics() : previous(GetAppDataFolder())
    {
        app->windowed = true;
        app->fullScreenBits = 32;
        app->CreateMainWindow();
        SetAppDataFolder(folder.Path().string());
    }
    // The body runs before the members are destroyed, so the setting no longer names the temporary
    // folder when that goes away.
    ~Diagnostics() override { SetAppDataFolder(previous); }

    // Calls the debug handler directly, so developerKeys plays no part. The modifier is held in
    // the widgets' key state just for the call; 0 means none.
    void Press(uint32_t key, uint32_t modifier = 0)
    {
        if (modifier)
            widgets->KeyDown(modifier);
        app->HandleDebugKey(key);
        if (modifier)
            widgets->KeyUp(modifier);
    }

    TempFolder folder;
    std::string previous;
};

TEST_F(Diagnostics, ScreenshotsAreNumberedAfterTheHighest)
{
    app->display->ScreenImage()->FillRectangle(Rect(0, 0, 640, 480), Color(0, 0, 255),
                                               BlendMode::Normal);
    Press(VKey::F11);
    const auto shots = folder.Path() / "_screenshots";
    ASSERT_TRUE(std::filesystem::exists(shots / "image1.png"));
    const auto picture = ReadPicture(shots / "image1.png");
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->mWidth, 640);
    // The pixel in the middle of the screen, row 240 and column 320.
    EXPECT_EQ(picture->GetBits()[640 * 240 + 320], 0xFF0000FFu);

    // The next number follows the highest one present, not the first gap: with 1, 7 and 12 there
    // it is 13. "image40x" is no plain number and does not count, or the result would be 41.
    folder.MakeFile("_screenshots/image7.png");
    folder.MakeFile("_screenshots/image12.png");
    folder.MakeFile("_screenshots/image40x.png");
    app->SaveScreenshot();
    EXPECT_TRUE(std::filesystem::exists(shots / "image13.png"));
}

// A screenshot that cannot be written is said in one line, and nothing is written elsewhere.
TEST_F(Diagnostics, AScreenshotThatCannotBeWrittenIsOneLine)
{
    TempFolder outside;
    const auto shots = folder.Path() / "_screenshots";
    const struct
    {
        const char* name;
        std::function<void()> plant;
        std::string why;
    } cases[] = {
        {"a link for the folder",
         [&] { std::filesystem::create_directory_symlink(outside.Path(), shots); },
         shots.string() + " is a link, which is not followed"},
        {"a file for the folder", [&] { std::ofstream{shots}; },
         shots.string() + " is not a folder"},
    };
    for (const auto& c : cases)
    {
        // Removes what the previous case planted. For a link this takes away the link itself and
        // leaves its target alone; in the first round there is nothing to remove.
        std::filesystem::remove(shots);
        c.plant();
        WarningCapture warnings;
        Press(VKey::F11);
        EXPECT_EQ(warnings.lines, std::vector<std::string>{"the screenshot cannot be saved (" +
                                                           c.why + "): none is kept"})
            << c.name;
        // Shows that the picture was not written through the link into the other folder.
        EXPECT_TRUE(std::filesystem::is_empty(outside.Path())) << c.name;
    }
}

TEST_F(Diagnostics, DumpReplacesItsFolderWithoutFollowingLinks)
{
    TempFolder outside;
    outside.MakeFile("keep.txt");
    folder.MakeFile("_dump/old.txt");
    // A link inside the old dump: clearing the folder must delete the link and not descend into
    // the folder it points to, where keep.txt lies.
    std::filesystem::create_directory_symlink(outside.Path(), folder.Path() / "_dump" / "link");
    auto image = std::make_unique<DDImage>(&app->display->Display());
    image->Allocate(4, 4);
    Press(VKey::F11, VKey::Shift);
    EXPECT_TRUE(std::filesystem::exists(outside.Path() / "keep.txt"));
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "_dump" / "old.txt"));
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / "_dump" / "imagelist.html"));
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / "_dump" / "img0000.png"));
}

TEST_F(Diagnostics, KeysForOverlaysSpeedAndStepping)
{
    app->overlayKind = 1;
    std::vector<int> kinds;
    for (int i = 0; i < 3; ++i)
    {
        Press(VKey::F3, VKey::Shift);
        kinds.push_back(app->overlayKind);
    }
    // Shift+F3 alternates between the two kinds, 0 and 1, and leaves the overlay switched on; F3
    // alone then turns it off.
    EXPECT_EQ(kinds, (std::vector<int>{0, 1, 0}));
    EXPECT_TRUE(app->statisticsOverlay);
    Press(VKey::F3);
    EXPECT_FALSE(app->statisticsOverlay);

    Press(VKey::F10, VKey::Control);
    EXPECT_EQ(app->speed, 0.25);
    Press(VKey::F10, VKey::Control);
    EXPECT_EQ(app->speed, 1.0);
    // From any speed other than the slow one the key goes to 0.25, so 1.5 is not treated as
    // already changed.
    app->speed = 1.5;
    Press(VKey::F10, VKey::Control);
    EXPECT_EQ(app->speed, 0.25);
    app->speed = 1.0;

    // F10 three times: three updates, then frozen.
    app->loopState = 1;
    const int before = app->updateCount;
    for (int i = 0; i < 3; ++i)
    {
        Press(VKey::F10);
        // More loop steps than needed: the first update uses up the key press, and the remaining
        // steps must add none.
        for (int step = 0; step < 5; ++step)
            app->StepLoop(nullptr);
    }
    EXPECT_EQ(app->updateCount, before + 3);
    // A press sets 1, one update allowed; once that has run, 2 keeps the game frozen until the
    // next press. Shift+F10 returns to 0, normal running.
    EXPECT_EQ(app->stepMode, 2);
    Press(VKey::F10, VKey::Shift);
    EXPECT_EQ(app->stepMode, 0);
}

TEST_F(Diagnostics, OverlaysShowTheFrameRateAndTheMousePositionAtTheBottomRight)
{
    DDImage* screen = app->display->ScreenImage();
    auto drawFrame = [&]
    {
        app->forceDraw = true;
        app->Draw();
    };
    // The local variable screen hides the fixture's member of the same name, hence the explicit
    // this.
    auto pixel = [&](int x, int y) { return this->screen.FramePixel(x, y); };
    screen->FillRectangle(Rect(0, 0, 640, 480), Color(0, 0, 255), BlendMode::Normal);
    drawFrame();
    EXPECT_EQ(app->statsOverlay.Image(), nullptr); // off: nothing drawn

    Press(VKey::F3);
    drawFrame();
    EXPECT_EQ(app->statsOverlay.Text(), L"FPS: 0"); // just switched on
    DDImage* overlay = app->statsOverlay.Image();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->width, 50);
    // Opaque black at the bottom right, 10 pixels in from the edges.
    EXPECT_EQ(pixel(640 - 11, 480 - 11), 0xFF000000u);
    // The overlay covers columns 580 to 629. These are its first and last column in the bottom
    // row, followed by blue samples outside it at 631 and 579.
    EXPECT_EQ(pixel(640 - 10 - 50, 480 - 11), 0xFF000000u);
    EXPECT_EQ(pixel(640 - 9, 480 - 11), 0xFF0000FFu);
    EXPECT_EQ(pixel(640 - 10 - 51, 480 - 11), 0xFF0000FFu);
    int lit = 0; // the text, in white (almost, after the screen's format)
    for (int y = 480 - 10 - overlay->height; y < 480 - 10; ++y)
        for (int x = 640 - 10 - 50; x < 640 - 10; ++x)
            lit += (pixel(x, y) & 0xF0F0F0u) == 0xF0F0F0u;
    EXPECT_GT(lit, 10);

    // 20 frames in 1.2 s, measured once a second has passed: 16.7 rounds to 17.
    for (int i = 0; i < 19; ++i)
    {
        // 19 frames of 50 ms are 950 ms, just short of the second after which the rate is
        // measured, so the text still says 0. The 20th frame comes at 1200 ms.
        clock.Advance(50);
        drawFrame();
    }
    EXPECT_EQ(app->statsOverlay.Text(), L"FPS: 0");
    clock.Advance(250);
    drawFrame();
    EXPECT_EQ(app->statsOverlay.Text(), L"FPS: 17");

    widgets->MouseMove(123, 45);
    Press(VKey::F3, VKey::Shift);
    drawFrame();
    EXPECT_EQ(app->statsOverlay.Text(), L"123,45");
}

TEST_F(Diagnostics, StatisticsAndModeSwitchAreShown)
{
    Press(VKey::F8);
    ASSERT_EQ(windows.boxes.size(), 1u);
    EXPECT_THAT(windows.boxes[0], HasSubstr("Video Stats: 3D-Mode is Off (3D is Unsupported on "
                                            "this system)\r\n\r\nNum Images: "));
    EXPECT_THAT(windows.boxes[0], HasSubstr("Palette8: 0 - 0 KB\r\n"));
    Press(VKey::F8, VKey::Shift);
    ASSERT_EQ(windows.boxes.size(), 2u);
    EXPECT_EQ(windows.boxes[1], "Mode Switch: 3D-Mode: OFF");
    clock.SetCounterReadCost(1000000); // the profiler's speed measurement waits on the counter
    Press(VKey::F2);
    // The two presses together give one box: the profiler runs between them and its results
    // follow.
    Press(VKey::F2);
    ASSERT_EQ(windows.boxes.size(), 3u);
    EXPECT_EQ(windows.boxes[2].rfind("Perf Results: ", 0), 0u);
}

TEST_F(Diagnostics, EveryMessageBoxBelongsToTheMainWindow)
{
    // Alt+R finds no changed tuning file and warns; F8 shows the statistics. An ownerless box
    // leaves the focus elsewhere when it closes, and the next Alt+F4 reaches no window.
    Press('R', VKey::Menu);
    Press(VKey::F8);
    ASSERT_EQ(windows.boxes.size(), 2u);
    EXPECT_THAT(windows.boxes[0], HasSubstr("MODVAL WARNING!"));
    EXPECT_EQ(windows.boxOwners, (std::vector<WindowHandle>{app->mainWindow, app->mainWindow}));
}

TEST_F(Diagnostics, DeveloperKeysAreReachableLiveAfterCtrlAltDAndAlwaysInPlayback)
{
    // Sent as a window message, so unlike with Press the developerKeys switch decides whether it
    // gets through.
    Send(Msg::KeyDown, VKey::F10);
    EXPECT_EQ(app->stepMode, 0); // off until switched on
    Send(Msg::KeyDown, VKey::Control);
    Send(Msg::KeyDown, VKey::Menu);
    Send(Msg::KeyDown, 'D');
    // All three keys are released before F10 is tried again; with Control still down it would
    // change the speed instead of stepping.
    Send(Msg::KeyUp, 'D');
    Send(Msg::KeyUp, VKey::Menu);
    Send(Msg::KeyUp, VKey::Control);
    Send(Msg::KeyDown, VKey::F10);
    EXPECT_EQ(app->stepMode, 1);
    app->stepMode = 0;
    // Switched off again, so that in the second half playback alone lets the key through.
    app->developerKeys = false;

    app->playing = true;
    app->MainWindowProc({kMain, Msg::KeyDown, VKey::F10, 0});
    EXPECT_EQ(app->stepMode, 1);
    app->playing = false;
}

} // namespace
} // namespace VornTest
