/*
 * Runs the display object against a fake screen: starting and failing to start, picking a mode and
 * refresh rate, and bringing frames with their cursor to the player. Drawing goes into the screen
 * image, a present carries it to the primary and from there to the fake screen, and the cursor is
 * added on that way without entering the drawing. Cursor moves between frames are only noted at
 * first and shown by a separate call. The presenting tests run both windowed and full screen, and
 * the longest of them compares the visible frame with a model over 400 pseudo-random steps. The
 * remaining tests cover the images a display keeps track of, through a restart and after its end.
 */
#include "DisplayTestHost.h"
#include "FakeDevice3D.h"

#include "framework/graphics/Graphics.h"

#include "platform/display/MemoryScreen.h"
#include "platform/system/FakeClock.h"

#include <gtest/gtest.h>

namespace Vorn
{
namespace
{

using Platform::PixelFormat;

// Installs a fake clock for one scope. The destructor removes it even when a fatal check returns
// early, so no later test is left with a pointer to a dead clock. The clock must be declared
// before this object so that it outlives it.
struct FakeClockInUse
{
    explicit FakeClockInUse(Platform::FakeClock& clock) { Platform::SetClock(&clock); }
    ~FakeClockInUse() { Platform::SetClock(nullptr); }
};

TEST(DDInterface, ResultNames)
{
    EXPECT_EQ(DisplayResultName(DisplayInitResult::Ok), "RESULT_OK");
    EXPECT_EQ(DisplayResultName(DisplayInitResult::InvalidColorDepth), "RESULT_INVALID_COLORDEPTH");
    EXPECT_EQ(DisplayResultName(DisplayInitResult::Unknown), "RESULT_UNKNOWN");
    // A value outside the enumeration gets the name of the unknown result, so the text is usable
    // for any number.
    EXPECT_EQ(DisplayResultName(DisplayInitResult(42)), "RESULT_UNKNOWN");
}

// Each case breaks one step of the start and expects the result and the error text of that very
// step. Afterwards the display must not count as ready and a present must report failure instead
// of drawing.
TEST(DDInterface, InjectedStartFailures)
{
    struct Case
    {
        const char* name;
        // A plain function pointer is enough because the lambdas below capture nothing; whatever
        // they change is reached through the host they are given.
        void (*arrange)(DisplayTestHost&);
        bool windowed;
        DisplayInitResult result;
        const char* error;
    };
    const Case cases[] = {
        {"no screen", [](DisplayTestHost& h) { h.screen.failCreate = true; }, true,
         DisplayInitResult::CreateFail, "DirectDrawCreate: GENERIC"},
        {"full screen refused", [](DisplayTestHost& h) { h.screen.refuseFullScreen = true; }, false,
         DisplayInitResult::ExclusiveFail, "SetCooperativeLevel FullScreen: GENERIC"},
        {"mode refused", [](DisplayTestHost& h) { h.screen.refuseMode = true; }, false,
         DisplayInitResult::DisplayChangeFail, "SetDisplayMode FullScreen: GENERIC"},
        {"24-bit window",
         [](DisplayTestHost& h) {
             // The same 24-bit format is refused in both modes but reported differently: as a bad
             // colour depth in a window and as a surface failure in full screen.
             h.screen.forcedFormat = {24, 0xFF0000, 0xFF00, 0xFF};
         },
         true, DisplayInitResult::InvalidColorDepth,
         "CreateSurface Windowed Primary: INVALIDPIXELFORMAT"},
        {"24-bit full screen",
         [](DisplayTestHost& h) {
             h.screen.forcedFormat = {24, 0xFF0000, 0xFF00, 0xFF};
         },
         false, DisplayInitResult::SurfaceFail,
         "CreateSurface FullScreen Primary: INVALIDPIXELFORMAT"},
        {"3-D without a device", [](DisplayTestHost& h) { h.display.is3D = true; }, true,
         DisplayInitResult::Unknown,
         "3D init error: CreateDevice IID_IDirect3DHALDevice: UNSUPPORTED"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new host for each case, so that a fault set up for one cannot leak into the next. The
        // fault has to be arranged before the start, which is where it takes effect.
        DisplayTestHost host;
        c.arrange(host);
        EXPECT_EQ(host.display.StartDisplay(1, c.windowed), c.result);
        EXPECT_FALSE(host.display.ready);
        EXPECT_EQ(host.display.errorText, c.error);
        EXPECT_FALSE(host.display.Present());
    }
}

// Rates are held between 60 and 100, and an unknown rate or a failed query counts as 60. The
// period is 1000 divided by the rate, rounded down: 75 gives 13 ms and 60 gives 16 ms.
TEST(DDInterface, RefreshRateIsClamped)
{
    struct Case
    {
        int hertz;
        bool fails;
        int rate;
        int ms;
        // True whenever the reported rate could not be used as it was, so 120 sets it as well,
        // though that rate is too high and not too low.
        bool slow;
    };
    const Case cases[] = {{0, false, 60, 16, true},   {56, false, 60, 16, true},
                          {75, true, 60, 16, true},   {120, false, 100, 10, true},
                          {75, false, 75, 13, false}, {60, false, 60, 16, false}};
    for (const Case& c : cases)
    {
        DisplayTestHost host;
        host.screen.refreshHertz = c.hertz;
        host.screen.refreshFails = c.fails;
        ASSERT_EQ(host.Start(PixelFormat::Xrgb8888()), DisplayInitResult::Ok);
        EXPECT_EQ(host.display.refreshRate, c.rate) << c.hertz;
        EXPECT_EQ(host.display.msPerRefresh, c.ms) << c.hertz;
        EXPECT_EQ(host.tooSlow, c.slow) << c.hertz;
    }
}

TEST(DDInterface, PixelFormatTables)
{
    DisplayTestHost host;
    ASSERT_EQ(host.Start(PixelFormat::Rgb565()), DisplayInitResult::Ok);
    const DDInterface& d = host.display;
    EXPECT_EQ(d.rgbBitCount, 16);
    EXPECT_EQ(d.redShift, 11);
    EXPECT_EQ(d.greenShift, 5);
    EXPECT_EQ(d.blueShift, 0);
    EXPECT_EQ(d.redBits, 5);
    EXPECT_EQ(d.greenBits, 6);
    EXPECT_EQ(d.blueBits, 5);
    // The table is indexed by the sum of two channel values. Two five-bit values add up to at most
    // 31 + 31 = 62, which needs 63 entries; six-bit green needs 63 + 63 + 1 = 127. A sum of 40 is
    // held at 31.
    EXPECT_EQ(d.redSaturate.size(), 63u);
    EXPECT_EQ(d.greenSaturate.size(), 127u);
    EXPECT_EQ(d.redSaturate[40], 31);
    EXPECT_EQ(d.redTable[255], 0xF800);
    // The eight-bit value is scaled to the channel's range and not just shifted: 128 * 63 / 255
    // rounds down to 31, and 31<<5 is 0x03E0. A shift would give 32 and so 0x0400.
    EXPECT_EQ(d.greenTable[128], 0x03E0);
    EXPECT_TRUE(DDInterface::primaryMasksStandardOrder);
    DisplayTestHost bgr;
    ASSERT_EQ(bgr.Start(PixelFormat::Xbgr8888()), DisplayInitResult::Ok);
    EXPECT_FALSE(DDInterface::primaryMasksStandardOrder);
    // The mask order flag is static and shared by all displays, and each start sets it again. This
    // last start puts the standard order back for the tests that follow.
    DisplayTestHost restore;
    ASSERT_EQ(restore.Start(PixelFormat::Xrgb8888()), DisplayInitResult::Ok);
}

// With 3-D and a desktop wider than 4:3 the desktop's own mode is kept and the picture is centred
// in it: 1080 * 4 / 3 is 1440 wide, leaving (1920 - 1440) / 2 = 240 on each side. Without 3-D, or
// on a 5:4 desktop, the requested mode is set and filled whole.
TEST(DDInterface, AspectCorrectionOnlyWithAWiderDesktopAnd3D)
{
    struct Case
    {
        int desktopW;
        int desktopH;
        bool is3D;
        int modeW;
        Rect present;
    };
    const Case cases[] = {{1920, 1080, true, 1920, Rect(240, 0, 1440, 1080)},
                          {1920, 1080, false, 1024, Rect(0, 0, 1024, 768)},
                          {1280, 1024, true, 1024, Rect(0, 0, 1024, 768)}};
    for (const Case& c : cases)
    {
        FakeDevice3D device;
        DisplayTestHost host(&device);
        host.options.width = 1024;
        host.options.height = 768;
        host.screen.desktop = {c.desktopW, c.desktopH};
        host.display.is3D = c.is3D;
        ASSERT_EQ(host.Start(PixelFormat::Xrgb8888(), false), DisplayInitResult::Ok);
        EXPECT_EQ(host.screen.modeWidth, c.modeW);
        EXPECT_EQ(host.display.presentRect, c.present);
        // With correction this corner lies in the side bar, which must be black from the start
        // because the picture never covers it.
        EXPECT_EQ(host.display.primary->PixelAt(0, 0), 0u);
    }
    EXPECT_TRUE(AspectWiderThan(Ratio(16, 9), Ratio(4, 3)));
    EXPECT_FALSE(AspectWiderThan(Ratio(5, 4), Ratio(4, 3)));
    // Equal shapes do not count as wider, so a 4:3 desktop needs no bars.
    EXPECT_FALSE(AspectWiderThan(Ratio(4, 3), Ratio(4, 3)));
}

// The parameter is true for a window and false for full screen.
class Presenting : public ::testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        // The options are set before the start. With the wait on and its timed form off, presents
        // ask for the vertical blank in both modes.
        host.options.waitForVSync = true;
        host.options.timedVSyncInWindow = false;
        ASSERT_EQ(host.Start(PixelFormat::Xrgb8888(), GetParam()), DisplayInitResult::Ok);
        screen = host.display.ScreenImage();
        // A blue ground with a red square in columns and rows 10 to 14. The green cursor differs
        // from both, so any pixel on the screen tells where it came from.
        screen->FillRectangle(Rect(0, 0, 64, 48), Color(0, 0, 128), BlendMode::Normal);
        screen->FillRectangle(Rect(10, 10, 5, 5), Color(255, 0, 0), BlendMode::Normal);
        cursor = host.MakeFilled(4, 4, 0xFF00FF00);
    }

    DisplayTestHost host;
    DDImage* screen = nullptr;
    // Declared after the host and so destroyed before it, while the display it belongs to still
    // exists.
    std::unique_ptr<DDImage> cursor;
};

TEST_P(Presenting, FrameReachesTheScreen)
{
    ASSERT_TRUE(host.display.Present());
    EXPECT_EQ(host.screen.frameWidth, 64);
    EXPECT_EQ(host.screen.FramePixel(0, 0), 0xFF000080u);
    EXPECT_EQ(host.screen.FramePixel(12, 12), 0xFFFF0000u);
    EXPECT_TRUE(host.screen.lastVsync);
    host.screen.failShow = true;
    // A screen that cannot show the frame makes the present fail and leaves a text that says why.
    EXPECT_FALSE(host.display.Present());
    EXPECT_FALSE(host.display.errorText.empty());
}

TEST_P(Presenting, CursorIsCentredOnTheFrameAndNotLeftInTheDrawing)
{
    EXPECT_TRUE(host.display.ChangeCursorImage(cursor.get()));
    // Setting the image that is already set reports no change.
    EXPECT_FALSE(host.display.ChangeCursorImage(cursor.get()));
    host.display.SetPendingCursor(30, 20);
    ASSERT_TRUE(host.display.Present());
    // A 4x4 image at (30, 20) covers 28..31 x 18..21.
    EXPECT_EQ(host.screen.FramePixel(28, 18), 0xFF00FF00u);
    EXPECT_EQ(host.screen.FramePixel(31, 21), 0xFF00FF00u);
    EXPECT_EQ(host.screen.FramePixel(32, 21), 0xFF000080u);
    EXPECT_EQ(host.screen.FramePixel(27, 18), 0xFF000080u);
    // The drawing itself still has its blue under the cursor. If the cursor were painted into it,
    // each move would leave a copy behind.
    EXPECT_EQ(screen->ArgbPixels()[20 * 64 + 30] & 0xFFFFFF, 0x000080u);
}

TEST_P(Presenting, CursorMovesBetweenFramesOnTheMainLoop)
{
    host.display.ChangeCursorImage(cursor.get());
    host.display.SetPendingCursor(30, 20);
    ASSERT_TRUE(host.display.Present());
    const int shows = host.screen.shows;
    host.display.MoveCursor(33, 22);
    EXPECT_TRUE(host.display.CursorMoveWanted());
    // The move alone must show nothing; it only marks that a move is waiting. The next call shows
    // it once and clears the mark, so a second call finds nothing to do.
    EXPECT_EQ(host.screen.shows, shows);
    ASSERT_TRUE(host.display.ShowCursorMove());
    EXPECT_FALSE(host.display.ShowCursorMove());
    EXPECT_EQ(host.screen.shows, shows + 1);
    // The range takes in both the old square from (28, 18) and the new one from (31, 20) with a
    // margin, so green left at the old place fails the test.
    for (int y = 16; y < 26; ++y)
        for (int x = 26; x < 38; ++x)
        {
            const bool on = x >= 31 && x <= 34 && y >= 20 && y <= 23;
            EXPECT_EQ(host.screen.FramePixel(x, y), on ? 0xFF00FF00u : 0xFF000080u)
                << x << "," << y;
        }
}

// Half of the cursor hangs over the edge: at (0, 0) it covers -2 to 1 and shows two columns, at
// (63, 47) it covers 61 to 64 and shows three. The move must also restore the corner it left,
// although part of that square was never on the screen.
TEST_P(Presenting, CursorAtTheEdgeShowsOnlyItsVisiblePart)
{
    host.display.ChangeCursorImage(cursor.get());
    host.display.SetPendingCursor(0, 0);
    ASSERT_TRUE(host.display.Present());
    EXPECT_EQ(host.screen.FramePixel(0, 0), 0xFF00FF00u);
    EXPECT_EQ(host.screen.FramePixel(1, 1), 0xFF00FF00u);
    EXPECT_EQ(host.screen.FramePixel(2, 2), 0xFF000080u);
    host.display.MoveCursor(63, 47);
    ASSERT_TRUE(host.display.ShowCursorMove());
    EXPECT_EQ(host.screen.FramePixel(0, 0), 0xFF000080u);
    EXPECT_EQ(host.screen.FramePixel(62, 46), 0xFF00FF00u);
    EXPECT_EQ(host.screen.FramePixel(61, 45), 0xFF00FF00u);
    EXPECT_EQ(host.screen.FramePixel(60, 46), 0xFF000080u);
}

TEST_P(Presenting, AMoveDuringAPresentOnlyRecordsThePosition)
{
    host.display.ChangeCursorImage(cursor.get());
    // Set by hand to stand for a move that arrives in the middle of a present. Such a move must
    // not ask for a show of its own; the next present picks up the stored position.
    host.display.presenting = true;
    host.display.MoveCursor(40, 30);
    host.display.presenting = false;
    EXPECT_FALSE(host.display.CursorMoveWanted());
    ASSERT_TRUE(host.display.Present());
    EXPECT_EQ(host.screen.FramePixel(38, 28), 0xFF00FF00u);
    EXPECT_EQ(host.screen.FramePixel(37, 28), 0xFF000080u);
}

// The cursor area is 256 pixels square, 128 to each side of the position. At (10, 10) it still
// reaches column 137, so the far corner of the 64x48 screen stays covered after the move, and only
// removing the image uncovers the frame.
TEST_P(Presenting, ACursorLargerThanItsAreaIsCutToIt)
{
    auto big = host.MakeFilled(300, 300, 0xFF00FF00);
    host.display.ChangeCursorImage(big.get());
    host.display.SetPendingCursor(32, 24);
    ASSERT_TRUE(host.display.Present());
    EXPECT_EQ(host.screen.FramePixel(0, 0), 0xFF00FF00u);
    EXPECT_EQ(host.screen.FramePixel(63, 47), 0xFF00FF00u);
    host.display.MoveCursor(10, 10);
    ASSERT_TRUE(host.display.ShowCursorMove());
    EXPECT_EQ(host.screen.FramePixel(63, 47), 0xFF00FF00u);
    host.display.ChangeCursorImage(nullptr);
    ASSERT_TRUE(host.display.Present());
    EXPECT_EQ(host.screen.FramePixel(0, 0), 0xFF000080u);
}

TEST_P(Presenting, AStillFrameIsNotPresentedAndACursorMoveUploadsOnlyItsSquares)
{
    host.display.ChangeCursorImage(cursor.get());
    host.display.SetPendingCursor(30, 20);
    ASSERT_TRUE(host.display.Present());
    EXPECT_TRUE(host.display.framePresented);
    const int shows = host.screen.shows;
    ASSERT_TRUE(host.display.Present());
    EXPECT_FALSE(host.display.framePresented);
    EXPECT_EQ(host.screen.shows, shows);
    // The 4x4 image leaves 28..31 x 18..21 for 31..34 x 20..23.
    host.display.MoveCursor(33, 22);
    ASSERT_TRUE(host.display.ShowCursorMove());
    EXPECT_EQ(host.screen.shows, shows + 1);
    // Rectangles are given as left, top, right and bottom, with right and bottom just outside. The
    // old and the new square are sent separately although they overlap at column 31, and the old
    // one comes first.
    EXPECT_EQ(host.screen.uploads,
              (std::vector<Platform::SurfaceRect>{{28, 18, 32, 22}, {31, 20, 35, 24}}));
    // The next frame puts the cursor where it is: nothing new.
    ASSERT_TRUE(host.display.Present());
    EXPECT_FALSE(host.display.framePresented);
    EXPECT_EQ(host.screen.FramePixel(33, 22), 0xFF00FF00u);
    EXPECT_EQ(host.screen.FramePixel(30, 19), 0xFF000080u);
}

// A frame that is not presented still takes the refresh period that a wait for the
// vertical blank would have taken, so that a loop paced by its presents keeps its pace.
TEST_P(Presenting, AStillFrameTakesARefreshPeriodWhenItWasToWait)
{
    Platform::FakeClock clock;
    Platform::SetClock(&clock);
    ASSERT_TRUE(host.display.Present());
    const uint32_t start = clock.Milliseconds();
    ASSERT_TRUE(host.display.Present());
    EXPECT_EQ(clock.Milliseconds() - start, uint32_t(host.display.msPerRefresh));
    // A hundred milliseconds is longer than any refresh period used here, so the period has
    // already passed and the next still frame must not wait at all.
    clock.Advance(100);
    const uint32_t later = clock.Milliseconds();
    ASSERT_TRUE(host.display.Present());
    EXPECT_EQ(clock.Milliseconds(), later);
    Platform::SetClock(nullptr);
}

// Frames drawn, still frames, cursor moves and new cursor images, popups, lost pictures:
// after every present the player sees the picture on the primary, which is the frame last
// drawn with the cursor on it (but after a popup, whose frame shows without the cursor and
// whose cursor moves put back what the cursor hid before it).
TEST_P(Presenting, ThePlayerAlwaysSeesTheLastFrameWithItsCursor)
{
    // Odd sizes on purpose: they cannot be centred exactly, so the rounding in the display and in
    // this test must agree.
    auto wide = host.MakeFilled(7, 5, 0xFFFF00FF);
    const std::vector<DDImage*> cursors = {cursor.get(), wide.get(), nullptr};
    DDImage* shownCursor = nullptr;
    std::vector<uint32_t> drawn; // the last frame presented
    uint32_t seed = 4321;
    // A fixed seed makes each run take the same steps, so a failure can be repeated. The sum wraps
    // in 32 bits by design, and the upper bits are used because the low bits of such a generator
    // repeat quickly.
    const auto next = [&](uint32_t n)
    {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    const auto pixel = [](const Platform::Surface& surface, int x, int y)
    { return Platform::SurfacePixelToArgb(surface.PixelAt(x, y), surface.Format()); };
    bool stale = false; // a popup's present left the cursor's square, which its moves put back
    Platform::FakeClock clock; // still frames wait out their refresh period on it
    const FakeClockInUse inUse(clock);
    for (int step = 0; step < 400; ++step)
    {
        SCOPED_TRACE(step);
        bool present = true;
        // Two of the eight values fall to the default and present without a change, which mixes
        // still frames in among the others.
        switch (next(8))
        {
        case 0:
        {
            const int x = int(next(64));
            const int y = int(next(48));
            screen->FillRectangle(Rect(x, y, 1 + int(next(20)), 1 + int(next(12))),
                                  Color(int(next(256)), int(next(256)), 90), BlendMode::Normal);
            break;
        }
        case 1:
            host.display.ChangeCursorImage(cursors[next(3)]);
            [[fallthrough]];
        case 2:
            // Positions run from -10 to 73 across and -10 to 57 down, so the cursor also goes
            // partly or wholly off each edge of the 64x48 screen.
            host.display.MoveCursor(int(next(84)) - 10, int(next(68)) - 10);
            present = false;
            break;
        case 3:
            host.display.ChangeCursorImage(cursors[next(3)]);
            break;
        case 4:
            host.popup = !host.popup;
            break;
        case 5:
            host.display.PictureLost();
            // The fake screen forgets its picture as well. A later present that sent only the
            // changed parts would leave zeros around them and fail the comparison below.
            std::fill(host.screen.frame.begin(), host.screen.frame.end(), 0u);
            break;
        default:
            break;
        }
        if (present)
        {
            ASSERT_TRUE(host.display.Present());
            drawn.clear();
            // Taken from the surface that is drawn into, which never holds the cursor, so it can
            // stand for what lies beneath it.
            for (int y = 0; y < 48; ++y)
                for (int x = 0; x < 64; ++x)
                    drawn.push_back(pixel(*host.display.drawSurface, x, y));
            // A popup keeps the cursor out of the presented frame only in full screen; a window
            // shows it either way.
            const bool withCursor = GetParam() || !host.popup;
            // After such a frame the square saved beneath the cursor is older than the frame, so
            // the model does not fit until the next present. Only the comparison with the primary
            // goes on meanwhile.
            stale = !withCursor && host.display.cursorShown;
            if (withCursor)
                shownCursor = static_cast<DDImage*>(host.display.cursorImage);
        }
        else if (host.display.CursorMoveWanted())
        {
            ASSERT_TRUE(host.display.ShowCursorMove());
            // With no image set, the last shown cursor stays in the model until a present replaces
            // it.
            if (host.display.cursorImage)
                shownCursor = static_cast<DDImage*>(host.display.cursorImage);
        }
        const bool check = !stale && host.display.cursorShown && shownCursor;
        // The image is centred in a 256 square that is itself centred on the position. Width 4
        // gives 126 - 128, so it starts 2 to the left; width 7 gives 249 / 2 = 124, so it starts 4
        // to the left and not 3. Simplifying the sum to half the width would break odd sizes.
        const int left =
            check ? host.display.drawnCursorX + (256 - shownCursor->width) / 2 - 128 : 0;
        const int top =
            check ? host.display.drawnCursorY + (256 - shownCursor->height) / 2 - 128 : 0;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x)
            {
                const uint32_t seen = host.screen.FramePixel(x, y);
                if (seen != pixel(*host.display.primary, x, y))
                    FAIL() << "not the primary at " << x << "," << y;
                if (!check)
                    continue;
                const bool under = x >= left && x < left + shownCursor->width && y >= top &&
                                   y < top + shownCursor->height;
                // Each cursor here is of one colour, so its first pixel stands for all of them.
                if (seen != (under ? shownCursor->ArgbPixels()[0] : drawn[size_t(y * 64 + x)]))
                    FAIL() << "not the frame with its cursor at " << x << "," << y;
            }
    }
}

// As a board draws: black first, then its backdrop. Where the backdrop leaves a gap the
// player sees black, never the frame before; where it covers, the backdrop.
TEST_P(Presenting, AFrameDrawnOverBlackShowsNothingOfTheFrameBefore)
{
    struct Case
    {
        const char* name;
        Rect backdrop;
        // Differs from the backdrop's width in one case, so that the picture has to be stretched
        // and takes another way to the screen.
        int pictureWidth;
    };
    const Case cases[] = {
        {"a backdrop over all", Rect(0, 0, 64, 48), 64},
        {"a backdrop stretched over all", Rect(0, 0, 64, 48), 32},
        {"a backdrop with a gap", Rect(0, 0, 40, 48), 40},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(host.display.Present()); // the frame before: blue with a red square
        auto picture = host.MakeFilled(c.pictureWidth, 48, 0xFF30A050);
        Graphics graphics(screen);
        // Nearest sampling repeats source pixels without mixing, so the stretched backdrop keeps
        // its exact colour and can be compared for equality.
        graphics.SetNearestStretch(true);
        graphics.SetDrawColor(Color(0, 0, 0));
        graphics.FillRectangle(0, 0, 64, 48);
        graphics.DrawImageScaled(picture.get(), c.backdrop.x, c.backdrop.y, c.backdrop.width,
                                 c.backdrop.height);
        ASSERT_TRUE(host.display.Present());
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x)
                ASSERT_EQ(host.screen.FramePixel(x, y),
                          c.backdrop.Contains(x, y) ? 0xFF30A050u : 0xFF000000u)
                    << x << "," << y;
        // Brings back the blue and red picture, so that the next case again starts from a frame
        // whose remains would be noticed.
        screen->FillRectangle(Rect(0, 0, 64, 48), Color(0, 0, 128), BlendMode::Normal);
        screen->FillRectangle(Rect(10, 10, 5, 5), Color(255, 0, 0), BlendMode::Normal);
    }
}

INSTANTIATE_TEST_SUITE_P(WindowedAndFullScreen, Presenting, ::testing::Bool());

TEST(DDInterface, PopupInFullScreenBlitsWithoutTheCursor)
{
    DisplayTestHost host;
    ASSERT_EQ(host.Start(PixelFormat::Rgb565(), false), DisplayInitResult::Ok);
    auto cursor = host.MakeFilled(4, 4, 0xFF00FF00);
    host.display.ChangeCursorImage(cursor.get());
    host.display.SetPendingCursor(10, 10);
    host.popup = true;
    host.display.ScreenImage()->FillRectangle(Rect(0, 0, 64, 48), Color::White, BlendMode::Normal);
    ASSERT_TRUE(host.display.Present());
    // The cursor is set at this very place, so white here means that the frame went out without
    // it. The display stays in full screen all the while.
    EXPECT_EQ(host.screen.FramePixel(10, 10), 0xFFFFFFFFu);
    EXPECT_TRUE(host.screen.fullScreen);
}

TEST(DDInterface, LiveImagesAndRestart)
{
    DisplayTestHost host;
    ASSERT_EQ(host.Start(PixelFormat::Xrgb8888()), DisplayInitResult::Ok);
    // The display has images of its own after the start, so later counts are measured against this
    // number and not against zero.
    const size_t own = host.display.liveImages.size();
    {
        DDImage image(&host.display);
        EXPECT_EQ(host.display.liveImages.size(), own + 1);
        EXPECT_EQ(host.live.back(), &image);
    }
    EXPECT_EQ(host.display.liveImages.size(), own);
    ASSERT_EQ(host.Start(PixelFormat::Rgb555()), DisplayInitResult::Ok);
    // Starting again in another format must not pile up entries: the display's own images are
    // replaced, not added to.
    EXPECT_EQ(host.display.liveImages.size(), own);
    EXPECT_EQ(host.display.ScreenImage()->width, 64);
    EXPECT_EQ(host.placement, Rect(0, 0, 64, 48));
    ASSERT_FALSE(host.debug.empty());
    // The shape is the requested size in lowest terms, 64 to 48 being 4 to 3.
    EXPECT_EQ(host.debug.front(), "Application requests   64 x   48 [ 4: 3]\n");
}

TEST(DDInterface, ImagesOutlivingTheDisplayKeepTheirPixels)
{
    std::unique_ptr<DDImage> image;
    {
        DisplayTestHost host;
        ASSERT_EQ(host.Start(PixelFormat::Rgb565()), DisplayInitResult::Ok);
        image = host.MakeFilled(2, 2, 0xFF000000);
        image->FillRectangle(Rect(0, 0, 1, 1), Color::White, BlendMode::Normal);
        // Makes sure the surface is the only form at this point, so the pixels are lost unless the
        // display hands them back to memory as it goes.
        ASSERT_FALSE(image->bits);
        // The application object belongs to the host and ends with it, while the image lives on,
        // so the link is cut first.
        image->app = nullptr;
    }
    EXPECT_EQ(image->display, nullptr);
    EXPECT_FALSE(image->surface);
    // White has been through 5-6-5 and returns with its low bits as zeros: 31<<3 is 0xF8 and 63<<2
    // is 0xFC. The fill after this goes straight to memory and so keeps full white.
    EXPECT_EQ(image->ArgbPixels()[0], 0xFFF8FCF8u);
    image->FillRectangle(Rect(1, 1, 1, 1), Color::White, BlendMode::Normal);
    EXPECT_EQ(image->ArgbPixels()[3], 0xFFFFFFFFu);
}

} // namespace
} // namespace Vorn
