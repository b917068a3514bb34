/*
 * Sets up the display's surfaces and carries each finished frame to the primary, usually with the
 * mouse cursor drawn over it. StartDisplay must succeed before Present or ShowCursorMove does
 * anything, and it can run again because it begins with Cleanup. Without 3-D, the frame is copied
 * to the primary and the rectangles that changed are collected for ShowPrimary to put on the
 * screen; with 3-D, Present3D hands the frame and the cursor to the device. MoveCursor just
 * records a position for the next Present or ShowCursorMove to draw. Methods that hold the lock
 * call others that take it, so it has to be reentrant.
 */
#include "framework/graphics/DDInterface.h"

#include "framework/core/Color.h"
#include "framework/core/CriticalLockGuard.h"
#include "framework/core/Strings.h"
#include "framework/graphics/DDImage.h"
#include "framework/graphics/DisplayHost.h"
#include "platform/device3d/Device3D.h"
#include "platform/display/ScreenDevice.h"
#include "platform/system/Clock.h"

#include <algorithm>
#include <cstring>

namespace Vorn
{

using Platform::SurfaceResult;

namespace
{

// A lookup table that caps the sum of two channel values without a branch. Two values of at most
// max add up to at most 2 * max, hence the 2 * max + 1 entries: 5 bits give max 31 and indexes 0
// to 62, and 20 + 15 = 35 reads back 31.
std::vector<int32_t> SaturationFor(int32_t bits)
{
    const int32_t max = (1 << std::clamp(bits, 0, 16)) - 1;
    std::vector<int32_t> table(size_t(2 * max + 1));
    for (int32_t i = 0; i <= 2 * max; ++i)
        table[size_t(i)] = std::min(i, max);
    return table;
}

// Maps an 8-bit channel value to its bits already in place under the mask. With mask 0xF800, 128
// gives 128 * 63488 / 255 = 31868 (0x7C7C), and the final mask leaves 0x7800, which is 15 in the
// top five bits. The product has to fit in 32 bits, which it does for masks up to 0xFF0000.
void FillChannelTable(int32_t* table, uint32_t mask)
{
    for (uint32_t i = 0; i < 256; ++i)
        table[i] = int32_t((i * mask / 255) & mask);
}

// Turns position and size into edges: x 10 with width 30 becomes left 10, right 40.
Platform::SurfaceRect EdgesOf(const Rect& r)
{
    return Platform::SurfaceRect{r.x, r.y, r.x + r.width, r.y + r.height};
}

bool IsEmpty(const Rect& r)
{
    return r.width <= 0 || r.height <= 0;
}

// Both coordinates go into one value so that a reader can't get x from one move and y from
// another. The casts through uint32_t keep a negative y from spreading its sign bits over the half
// that holds x.
uint64_t PackPosition(int32_t x, int32_t y)
{
    return (uint64_t(uint32_t(x)) << 32) | uint32_t(y);
}

} // namespace

// Scales b to a's height in whole numbers and compares widths: for 16:9 against 4:3, 4 * 9 / 3 =
// 12 is less than 16, so the answer is true. Equal ratios give false. Both denominators must be
// nonzero because both are divided by.
bool AspectWiderThan(const Ratio& a, const Ratio& b)
{
    return b.numerator * a.denominator / b.denominator < a.numerator ||
           b.numerator < a.numerator * b.denominator / a.denominator;
}

DDInterface::DDInterface(DisplayHost* host, Platform::ScreenDevice* device,
                         Platform::Device3D* device3DToUse)
    : app(host), screen(device), device3D(device3DToUse),
      d3d(std::make_unique<D3DInterface>(*this, device3DToUse))
{
}

DDInterface::~DDInterface()
{
    Cleanup();
    tester.reset();
    // Images that outlive the display keep their pixels in memory.
    const std::set<DDImage*> images = liveImages;
    // The loop runs over a copy of the set, so an image that leaves liveImages through RemoveImage
    // while it detaches can't invalidate the iteration.
    for (DDImage* image : images)
        image->DetachFromDisplay();
    if (current == this)
        current = nullptr;
}

void DDInterface::DebugSize(const char* label, int32_t width, int32_t height, const Ratio& aspect)
{
    if (app)
        app->DebugOutput(
            FormatString("%-21s%4lu x %4lu [%2d:%2d]\n", label, static_cast<unsigned long>(width),
                         static_cast<unsigned long>(height), aspect.numerator, aspect.denominator));
}

// Returns true on failure, so callers write "if (CheckDDResult(...)) return ...". A success leaves
// errorText as it was, and a failure replaces it with the step and the result's name.
bool DDInterface::CheckDDResult(const char* step, SurfaceResult result)
{
    if (!Platform::Failed(result))
        return false;
    errorText = FormatString("%s: %s", step, Platform::SurfaceResultName(result));
    return true;
}

SurfaceResult DDInterface::CreateSurface(int32_t width, int32_t height, bool videoMemory,
                                         SurfacePtr& out, bool zeroed)
{
    CriticalLockGuard guard(lock);
    // Cleared first, so each failing return below leaves the caller with a null surface rather
    // than an earlier one.
    out.reset();
    if (!screen)
        return SurfaceResult::Generic;
    // New surfaces take the primary's pixel format, and the mask order is noted even when the
    // format is then refused.
    const Platform::PixelFormat format = screen->PrimaryFormat();
    primaryMasksStandardOrder =
        format.blueMask < format.greenMask && format.greenMask < format.redMask;
    if (format.bitCount != 16 && format.bitCount != 32)
        return SurfaceResult::InvalidPixelFormat;
    if (width <= 0 || height <= 0)
        return SurfaceResult::InvalidRect;
    out = std::make_shared<Platform::Surface>(width, height, format, videoMemory, zeroed);
    return SurfaceResult::Ok;
}

// Prefers a spare surface of the same size, format and memory kind over a new one. A new one is
// made without zeroing, so the caller must write every pixel before relying on the contents.
SurfaceResult DDInterface::CreatePictureSurface(int32_t width, int32_t height, bool videoMemory,
                                                SurfacePtr& out)
{
    CriticalLockGuard guard(lock);
    if (screen && (out = spareSurfaces.Take(width, height, screen->PrimaryFormat(), videoMemory)))
        return SurfaceResult::Ok;
    return CreateSurface(width, height, videoMemory, out, false);
}

// Looks for a spare that already copies this very picture, matched by the image, its pixel stamp
// and its key state. On false, out is null and the caller has to make and fill a surface.
bool DDInterface::TakeOwnSpare(const SpareSurfaces::Copy& of, bool videoMemory, SurfacePtr& out)
{
    CriticalLockGuard guard(lock);
    out = spareSurfaces.TakeOwn(of, videoMemory);
    return out != nullptr;
}

void DDInterface::RetireSurfaceCopies()
{
    CriticalLockGuard guard(lock);
    for (DDImage* image : liveImages)
    {
        // Described in a statement of its own, before the surface is taken: as two arguments of
        // one call, the order of the two steps would be unspecified. TakeSurfaceCopy gives null
        // for an image whose surface is attached or locked.
        const SpareSurfaces::Copy of = image->SurfaceCopyOf();
        spareSurfaces.Keep(image->TakeSurfaceCopy(), of);
    }
}

void DDInterface::ClearSurface(Platform::Surface* surface)
{
    if (!surface)
        return;
    Platform::SurfaceDesc desc;
    if (Platform::Failed(surface->Lock(desc)))
        return;
    // Cleared row by row because the pitch can be larger than the visible row: 640 pixels at 32
    // bits clear 2560 bytes, and the next row starts pitch bytes on.
    for (int32_t y = 0; y < desc.height; ++y)
        std::memset(desc.bits + ptrdiff_t(y) * desc.pitch, 0,
                    size_t(desc.format.bitCount / 8) * size_t(desc.width));
    surface->Unlock();
}

DisplayInitResult DDInterface::StartDisplay(uint32_t windowId, bool windowedMode)
{
    CriticalLockGuard guard(lock);
    // Set to true again only at the very end, so after any early return below Present and
    // ShowCursorMove refuse to work on a half-built display.
    ready = false;
    Cleanup();
    if (!screen || !screen->Create())
    {
        CheckDDResult("DirectDrawCreate", SurfaceResult::Generic);
        return DisplayInitResult::CreateFail;
    }
    created = true;
    screen->verticalSync.Reset();
    // Runs before any surface is made, because is3D decides whether the draw surface goes into
    // video memory and whether full screen may widen the picture.
    RunD3DTest(windowId);
    screen->sharedWith3D = is3D;
    const DisplayOptions options = app->GetDisplayOptions();
    window = windowId;
    drawWidth = options.width;
    drawHeight = options.height;
    drawAspect = Ratio(drawWidth, drawHeight);
    const Platform::ScreenSize desktop = screen->DesktopSize();
    desktopWidth = desktop.width;
    desktopHeight = desktop.height;
    desktopAspect = Ratio(desktopWidth, desktopHeight);
    // Starts with display and draw size equal and no correction. StartFullScreen or StartWindowed
    // then changes these values when the screen is wider than the requested picture.
    displayWidth = drawWidth;
    displayHeight = drawHeight;
    displayAspect = drawAspect;
    aspectCorrected = false;
    presentRect = Rect(0, 0, drawWidth, drawHeight);
    app->SetPlacement(presentRect);
    colorDepth = options.colorDepth;
    windowed = windowedMode;
    cursorShown = false;
    DebugSize("Application requests", drawWidth, drawHeight, drawAspect);

    const DisplayInitResult modeResult = windowed ? StartWindowed() : StartFullScreen();
    if (modeResult != DisplayInitResult::Ok)
        return modeResult;
    DebugSize("Draw buffer is", drawWidth, drawHeight, drawAspect);

    ReadRefreshRate();
    const DisplayInitResult cursorResult = CreateCursorAreas();
    if (cursorResult != DisplayInitResult::Ok)
        return cursorResult;
    if (primary)
    {
        const Platform::PixelFormat format = primary->Format();
        if (format.bitCount != 16 && format.bitCount != 32)
            return DisplayInitResult::InvalidColorDepth;
        AnalysePixelFormat(format);
    }
    RenderInVideoMemory(videoOnlyDraw);
    if (is3D && !d3d->Init())
    {
        errorText = "3D init error: " + D3DInterface::lastError;
        return DisplayInitResult::Unknown;
    }
    ready = true;
    return DisplayInitResult::Ok;
}

// Tests at most once while the tester lives, so later StartDisplay calls keep the earlier
// decision. Only autoEnable3D with neither failure nor warning turns 3-D on. A failure always
// turns it off, but a warning alone does so only when the verdict is new.
void DDInterface::RunD3DTest(uint32_t windowId)
{
    const DisplayOptions options = app->GetDisplayOptions();
    if (tester || !(options.autoEnable3D || options.test3D))
        return;
    tester = std::make_unique<D3DTester>(device3D, app);
    tester->SetVideoMemoryLimits(options.minVideoMemory, options.recommendedVideoMemory);
    tester->Run(windowId);
    const bool failed = !tester->failureReason.empty();
    const bool warned = !tester->warning.empty();
    if (options.autoEnable3D && !failed && !warned)
        is3D = true;
    if (failed)
        is3D = false;
    if (tester->newVerdict && (failed || warned))
        is3D = false;
    if (tester->newVerdict)
        app->OnNew3DVerdict();
}

DisplayInitResult DDInterface::StartFullScreen()
{
    const DisplayOptions options = app->GetDisplayOptions();
    DebugSize("Desktop is", desktopWidth, desktopHeight, desktopAspect);
    // Only the 3-D path widens the display here. For a requested 800 x 600 on a 1920 x 1080
    // desktop, the whole-screen option keeps the height and draws 1920 * 600 / 1080 = 1066 pixels
    // wide, stretched over the desktop.
    if (is3D && AspectWiderThan(desktopAspect, drawAspect))
    {
        aspectCorrected = true;
        displayWidth = desktopWidth;
        displayHeight = desktopHeight;
        displayAspect = desktopAspect;
        if (options.wholeScreenDisplay)
        {
            drawAspect = desktopAspect;
            drawWidth = desktopAspect.numerator * drawHeight / desktopAspect.denominator;
            presentRect = Rect(0, 0, desktopWidth, desktopHeight);
        }
        else
        {
            // Otherwise the picture keeps its shape and is centred: 800 * 1080 / 600 = 1440 pixels
            // wide, with (1920 - 1440) / 2 = 240 left free on each side.
            const int32_t w = drawWidth * desktopHeight / drawHeight;
            presentRect = Rect((desktopWidth - w) / 2, 0, w, desktopHeight);
        }
    }
    DebugSize("Display is", displayWidth, displayHeight, displayAspect);
    if (!screen->SetFullScreen(window, true))
    {
        CheckDDResult("SetCooperativeLevel FullScreen", SurfaceResult::Generic);
        return DisplayInitResult::ExclusiveFail;
    }
    // The mode is set before the surfaces are created because CreateSurface sizes them for this
    // mode and asks the screen for its pixel format.
    if (!screen->SetMode(displayWidth, displayHeight, colorDepth))
    {
        CheckDDResult("SetDisplayMode FullScreen", SurfaceResult::Generic);
        return DisplayInitResult::DisplayChangeFail;
    }
    if (CheckDDResult("CreateSurface FullScreen Primary",
                      CreateSurface(displayWidth, displayHeight, true, primary)))
        return DisplayInitResult::SurfaceFail;
    if (CheckDDResult("GetAttachedSurface",
                      CreateSurface(displayWidth, displayHeight, true, secondary)))
        return DisplayInitResult::SurfaceFail;
    // Frames are copied into presentRect alone, so bars beside it keep whatever is put there now.
    if (aspectCorrected)
    {
        ClearSurface(primary.get());
        ClearSurface(secondary.get());
    }
    if (CheckDDResult("CreateSurface FullScreen DrawSurface",
                      CreateSurface(drawWidth, drawHeight, is3D, drawSurface)))
        return DisplayInitResult::SurfaceFail;
    return DisplayInitResult::Ok;
}

DisplayInitResult DDInterface::StartWindowed()
{
    const DisplayOptions options = app->GetDisplayOptions();
    const Ratio ratio = options.aspectRatio;
    if (app)
        app->DebugOutput(FormatString("Hack aspect is                   [%2d:%2d]\n",
                                      ratio.numerator, ratio.denominator));
    // Needs no 3-D, as nothing is scaled: the window gets wider while the height stays. With 16:9
    // and an 800 x 600 picture the window is 16 * 600 / 9 = 1066 wide, and the picture is either
    // widened to match or placed at x = (1066 - 800) / 2 = 133.
    if (options.keepAspectRatio && AspectWiderThan(ratio, drawAspect))
    {
        aspectCorrected = true;
        displayWidth = ratio.numerator * drawHeight / ratio.denominator;
        displayHeight = drawHeight;
        displayAspect = ratio;
        if (options.wholeScreenDisplay)
        {
            drawWidth = displayWidth;
            drawHeight = displayHeight;
            drawAspect = displayAspect;
            presentRect = Rect(0, 0, displayWidth, displayHeight);
        }
        else
        {
            presentRect = Rect((displayWidth - drawWidth) / 2, 0, drawWidth, drawHeight);
        }
    }
    DebugSize("Window is", displayWidth, displayHeight, displayAspect);
    screen->SetFullScreen(window, false);
    if (!screen->SetMode(displayWidth, displayHeight, colorDepth))
    {
        CheckDDResult("CreateSurface Windowed Primary", SurfaceResult::Generic);
        return DisplayInitResult::SurfaceFail;
    }
    const SurfaceResult primaryResult = CreateSurface(displayWidth, displayHeight, true, primary);
    // Told apart from the other failures so that the caller learns the desktop's color depth is
    // the problem and not the surface itself.
    if (primaryResult == SurfaceResult::InvalidPixelFormat)
    {
        CheckDDResult("CreateSurface Windowed Primary", primaryResult);
        return DisplayInitResult::InvalidColorDepth;
    }
    if (CheckDDResult("CreateSurface Windowed Primary", primaryResult))
        return DisplayInitResult::SurfaceFail;
    if (aspectCorrected)
        ClearSurface(primary.get());
    if (CheckDDResult("CreateSurface Windowed DrawSurface",
                      CreateSurface(drawWidth, drawHeight, is3D, drawSurface)))
        return DisplayInitResult::SurfaceFail;
    return DisplayInitResult::Ok;
}

void DDInterface::ReadRefreshRate()
{
    int32_t hertz = 0;
    const bool read = screen->RefreshRate(hertz);
    refreshRate = hertz;
    // The rate is held between 60 and 100, and an unreadable rate counts as 60. Both ends also set
    // the application's too-slow flag, so 144 Hz is treated as 100 with the flag set.
    if (!read || hertz < 60)
    {
        app->SetTooSlowForVSync(true);
        refreshRate = 60;
    }
    else if (hertz > 100)
    {
        app->SetTooSlowForVSync(true);
        refreshRate = 100;
    }
    // Whole milliseconds, rounded down: 60 Hz gives 16 and 75 Hz gives 13. The clamp above rules
    // out a division by zero.
    msPerRefresh = 1000 / refreshRate;
}

DisplayInitResult DDInterface::CreateCursorAreas()
{
    if (CheckDDResult("CreateSurface OldCursorArea",
                      CreateSurface(kCursorArea, kCursorArea, false, oldCursorArea)))
        return DisplayInitResult::SurfaceFail;
    if (CheckDDResult("CreateSurface NewCursorArea",
                      CreateSurface(kCursorArea, kCursorArea, false, newCursorArea)))
        return DisplayInitResult::SurfaceFail;
    // The old area keeps the background under the cursor and the new area is where the next
    // picture is put together. Each gets an image attached so that BlitAt can draw the cursor into
    // it; with the alpha flags off, that drawing isn't sent to a memory copy on account of alpha.
    oldCursorImage = new DDImage(this);
    oldCursorImage->AttachSurface(oldCursorArea);
    oldCursorImage->ForceAlphaFlags(false, false);
    newCursorImage = new DDImage(this);
    newCursorImage->AttachSurface(newCursorArea);
    newCursorImage->ForceAlphaFlags(false, false);
    return DisplayInitResult::Ok;
}

void DDInterface::AnalysePixelFormat(const Platform::PixelFormat& format)
{
    // Comes first because the saturation tables are sized from the bit counts that belong to these
    // masks.
    SetMasks(format.bitCount, format.redMask, format.greenMask, format.blueMask);
    redSaturate = SaturationFor(redBits);
    greenSaturate = SaturationFor(greenBits);
    blueSaturate = SaturationFor(blueBits);
    FillChannelTable(redTable, format.redMask);
    FillChannelTable(greenTable, format.greenMask);
    FillChannelTable(blueTable, format.blueMask);
}

void DDInterface::RenderInVideoMemory(bool videoOnly)
{
    CriticalLockGuard guard(lock);
    videoOnlyDraw = videoOnly;
    // A windowed start makes no secondary, so it is created on demand here. If that fails, the
    // mode falls back to the draw surface instead of reporting an error.
    if (videoOnlyDraw && !secondary)
    {
        if (Platform::Failed(CreateSurface(drawWidth, drawHeight, true, secondary)))
            videoOnlyDraw = false;
    }
    // The screen image is replaced on each call, so a pointer to it kept from before is dangling
    // afterwards.
    delete screenImage;
    screenImage = new DDImage(this);
    screenImage->AttachSurface(videoOnlyDraw ? secondary : drawSurface);
    screenImage->noSoftwareAccess = videoOnlyDraw;
    screenImage->videoMemory = videoOnlyDraw;
    screenImage->ForceAlphaFlags(false, false);
}

// Releases in order of dependence: spares and textures, then the images, then the surfaces they
// were attached to, and the screen last. Repeated calls are harmless, since pointers are nulled
// and created guards the Close. Other images stay in liveImages.
void DDInterface::Cleanup()
{
    CriticalLockGuard guard(lock);
    ready = false;
    spareSurfaces.Release();
    d3d->ReleaseAll();
    delete oldCursorImage;
    oldCursorImage = nullptr;
    delete newCursorImage;
    newCursorImage = nullptr;
    oldCursorArea.reset();
    newCursorArea.reset();
    delete screenImage;
    screenImage = nullptr;
    drawSurface.reset();
    secondary.reset();
    primary.reset();
    changed.clear();
    if (created && screen)
        screen->Close();
    created = false;
}

void DDInterface::AddImage(DDImage* image)
{
    CriticalLockGuard guard(lock);
    liveImages.insert(image);
}

void DDInterface::RemoveImage(DDImage* image)
{
    CriticalLockGuard guard(lock);
    liveImages.erase(image);
}

void DDInterface::ReleaseImageTextures(MemoryImage* image)
{
    d3d->ReleaseImage(image);
}

// Hands the collected rectangles to the screen and empties the list whether or not that works. The
// vsync choice is remembered for cursor moves between frames. A frame can be shown without being
// presented, which NoteShown needs to know for its pacing.
bool DDInterface::ShowPrimary(bool vsync, const char* step)
{
    lastVsync = vsync;
    const bool shown = screen->Show(*primary, changed, vsync);
    changed.clear();
    framePresented = shown && screen->Presented();
    if (shown)
        return true;
    CheckDDResult(step, SurfaceResult::SurfaceLost);
    return false;
}

void DDInterface::NoteChanged(const Rect& area)
{
    if (!IsEmpty(area))
        changed.push_back(EdgesOf(area));
}

// At equal size, frameRows copies and reports just the parts that differ from the primary, which
// keeps the changed list small.
SurfaceResult DDInterface::CopyFrame(Platform::Surface& frame, const Rect& dest, const Rect& from)
{
    if (dest.width == from.width && dest.height == from.height)
    {
        const SurfaceResult result = frameRows.Copy(*primary, EdgesOf(dest), frame, EdgesOf(from));
        changed.insert(changed.end(), frameRows.Changed().begin(), frameRows.Changed().end());
        return result;
    }
    // A frame shown scaled is drawn whole.
    const SurfaceResult result = primary->Blit(EdgesOf(dest), frame, EdgesOf(from), false);
    if (!Platform::Failed(result))
        NoteChanged(dest);
    return result;
}

bool DDInterface::NoteShown(bool shown, bool vsync)
{
    if (!shown)
        return false;
    uint32_t now = Platform::TickCount();
    if (framePresented)
        screen->verticalSync.Presented(vsync, now, msPerRefresh);
    else if (vsync && !screen->verticalSync.Missing())
    {
        // A frame that was not presented did not wait for the blank: the wait it would have
        // had is kept, so a loop paced by its presents keeps its pace. (Where presents do not
        // wait, the loop waits out the refresh period itself.)
        const uint32_t since = now - lastWaitedPresent;
        // With 16 ms per refresh and 5 ms since the last waited present, this sleeps 11 ms. The
        // unsigned subtraction stays right when the tick count wraps around.
        if (since < uint32_t(msPerRefresh))
        {
            Platform::Sleep(uint32_t(msPerRefresh) - since);
            now = Platform::TickCount();
        }
    }
    if (vsync)
        lastWaitedPresent = now;
    return true;
}

void DDInterface::PictureLost()
{
    screen->PictureLost();
    d3d->ForgetShownFrame();
}

bool DDInterface::Present(const Rect* source)
{
    CriticalLockGuard guard(lock);
    if (!ready)
        return false;
    presenting = true;
    framePresented = false;
    // The frame is drawn: what it did not take again is not needed.
    spareSurfaces.Release();
    if (is3D)
    {
        const DisplayOptions options = app->GetDisplayOptions();
        const bool vsync = windowed ? options.waitForVSync && !options.timedVSyncInWindow
                                    : !app->IsPopupActive() && options.pageFlipping;
        const bool shown = NoteShown(Present3D(vsync), vsync);
        presenting = false;
        return shown;
    }
    Rect dest = presentRect;
    Rect from(0, 0, drawWidth, drawHeight);
    // A partial redraw is possible only without aspect correction, because then draw and primary
    // coordinates are the same. With correction, the picture is offset or scaled, so all of it is
    // copied.
    if (source && !aspectCorrected)
    {
        dest = source->Intersection(Rect(0, 0, drawWidth, drawHeight));
        from = dest;
    }
    Platform::SurfaceDesc desc;
    if (!Platform::Failed(drawSurface->Lock(desc)))
        drawSurface->Unlock();
    const DisplayOptions options = app->GetDisplayOptions();
    const bool vsync = options.waitForVSync && !options.timedVSyncInWindow;
    const bool flip = !windowed && !app->IsPopupActive() && options.pageFlipping;
    // The frame goes to the primary where it differs from the picture there. In a window and
    // when flipping it takes the cursor on its way; a popup in full screen shows it without.
    const bool withCursor = windowed || flip;
    Platform::Surface* frame = videoOnlyDraw && withCursor ? secondary.get() : drawSurface.get();
    // This frame picks up the pending position itself, so a move asked for earlier needs no
    // separate redraw.
    cursorMoveWanted = false;
    if (withCursor)
    {
        PendingCursor(drawnCursorX, drawnCursorY);
        DrawCursorOnto(frame, !windowed);
    }
    const SurfaceResult result = CopyFrame(*frame, dest, from);
    const bool scaled = dest.width != from.width || dest.height != from.height;
    // Remembers which part of the primary the next cursor move has to report as changed. A scaled
    // frame scales its cursor too, so the whole destination counts.
    if (withCursor && cursorShown)
        cursorOnPrimary = scaled ? dest : CursorImageRect().Intersection(dest);
    else if (cursorShown)
        // A move puts back the whole square saved before this frame.
        cursorOnPrimary = CursorSquare(drawnCursorX, drawnCursorY).Intersection(PrimaryBounds());
    // The draw surface is drawn on again for the next frame, so the cursor must not stay in it.
    // RestoreCursorArea clears cursorShown, but the primary still shows the cursor, hence the flag
    // is set back.
    if (withCursor && frame == drawSurface.get() && cursorShown)
    {
        RestoreCursorArea(drawSurface.get());
        cursorShown = true;
    }
    const char* step = windowed ? "Redraw Windowed"
                       : flip   ? "Redraw FullScreen Flip"
                                : "Redraw FullScreen Blt";
    const bool wait = windowed ? vsync : flip;
    bool ok = !CheckDDResult(step, result);
    if (ok)
        ok = NoteShown(ShowPrimary(wait, step), wait);
    presenting = false;
    return ok;
}

Rect DDInterface::CursorImageRect() const
{
    Rect dest;
    Rect source;
    return CursorPlacement(dest, source) ? dest.Intersection(PrimaryBounds()) : Rect();
}

Rect DDInterface::PrimaryBounds() const
{
    return presentRect.Intersection(Rect(0, 0, primary->Width(), primary->Height()));
}

// Centres the image on the drawn position and clips it to the cursor square and presentRect. If
// the square is even-sized and large enough, a 32-pixel image at x = 5 starts at -11; clipped at
// 0, it is read from source column 11. Returns false when there is no image or nothing remains
// visible.
bool DDInterface::CursorPlacement(Rect& dest, Rect& source) const
{
    if (!cursorImage)
        return false;
    const Rect square = CursorSquare(drawnCursorX, drawnCursorY).Intersection(presentRect);
    const int32_t left = drawnCursorX - kCursorArea / 2 + (kCursorArea - cursorImage->width) / 2;
    const int32_t top = drawnCursorY - kCursorArea / 2 + (kCursorArea - cursorImage->height) / 2;
    dest = Rect(left, top, cursorImage->width, cursorImage->height).Intersection(square);
    source = Rect(dest.x - left, dest.y - top, dest.width, dest.height);
    return !IsEmpty(dest);
}

bool DDInterface::Present3D(bool vsync)
{
    // A failed 3-D call during the frame: the frame is not shown and 3-D goes off.
    if (!D3DInterface::lastError.empty())
    {
        is3D = false;
        return false;
    }
    d3d->EndScene();
    // The device draws the cursor over the frame, so no background is saved here, and a cursor
    // move can simply present again.
    PendingCursor(drawnCursorX, drawnCursorY);
    cursorMoveWanted = false;
    lastVsync = vsync;
    Rect cursorDest;
    Rect cursorSource;
    cursorShown = CursorPlacement(cursorDest, cursorSource);
    const bool shown = d3d->PresentFrame(presentRect, cursorShown ? cursorImage : nullptr,
                                         cursorDest, cursorSource, vsync);
    framePresented = d3d->framePresented;
    if (shown)
        return true;
    // A failed present also turns 3-D off; while it stays off, Present takes the surface-copy
    // path.
    is3D = false;
    return false;
}

// Leaves argb untouched unless the device returns a full frame of 32-bit pixels in the default
// channel layout. Rows are read by pitch, and alpha is forced to 255 so the result is opaque.
bool DDInterface::ReadFramePixels(std::vector<uint32_t>& argb) const
{
    if (!is3D || !device3D || !device3D->IsOpen())
        return false;
    Platform::PixelReadBack frame;
    const Platform::PixelReadBack standard;
    if (Platform::Failed(device3D->ReadPixels(0, 0, drawWidth, drawHeight, frame)) ||
        frame.bitCount != 32 || frame.redMask != standard.redMask ||
        frame.greenMask != standard.greenMask || frame.blueMask != standard.blueMask ||
        frame.width != drawWidth || frame.height != drawHeight)
        return false;
    argb.resize(static_cast<size_t>(drawWidth) * static_cast<size_t>(drawHeight));
    for (int32_t y = 0; y < drawHeight; ++y)
        for (int32_t x = 0; x < drawWidth; ++x)
        {
            uint32_t pixel = 0;
            std::memcpy(&pixel, frame.bytes.data() + static_cast<size_t>(y) * frame.pitch + x * 4,
                        4);
            argb[static_cast<size_t>(y) * drawWidth + x] = pixel | 0xFF000000;
        }
    return true;
}

// Stores the pointer without owning it, so the image must live until another is set. Nothing is
// redrawn here; true tells the caller that the cursor differs from before.
bool DDInterface::ChangeCursorImage(MemoryImage* image)
{
    CriticalLockGuard guard(lock);
    if (image == cursorImage)
        return false;
    cursorImage = image;
    return true;
}

void DDInterface::SetPendingCursor(int32_t x, int32_t y)
{
    pendingCursor = PackPosition(x, y);
}

void DDInterface::PendingCursor(int32_t& x, int32_t& y) const
{
    const uint64_t packed = pendingCursor.load();
    x = int32_t(uint32_t(packed >> 32));
    y = int32_t(uint32_t(packed));
}

// Takes no lock, so it doesn't wait for a running Present. The position is stored before the flag,
// so whoever sees the flag finds the new position. While a frame is being presented the flag stays
// unset, and the position waits for the next frame or move.
void DDInterface::MoveCursor(int32_t x, int32_t y)
{
    SetPendingCursor(x, y);
    if (!presenting)
        cursorMoveWanted = true;
}

bool DDInterface::ShowCursorMove()
{
    CriticalLockGuard guard(lock);
    // The exchange consumes the request even when the display isn't ready; the position itself
    // stays pending.
    if (!cursorMoveWanted.exchange(false) || !ready)
        return false;
    // Presenting again would cut into a frame still being drawn, so nothing happens while a scene
    // is open.
    if (is3D)
        return !d3d->inScene && !presenting && Present3D(lastVsync);
    int32_t x;
    int32_t y;
    PendingCursor(x, y);
    // Only the cursor's images change the picture: the rest of its squares is put back as it
    // was.
    NoteChanged(cursorShown ? cursorOnPrimary : Rect());
    if (cursorShown)
    {
        MoveCursorOnScreen(primary.get(), x, y);
    }
    else
    {
        drawnCursorX = x;
        drawnCursorY = y;
        DrawCursorOnto(primary.get(), true);
    }
    cursorOnPrimary = cursorShown ? CursorImageRect() : Rect();
    NoteChanged(cursorOnPrimary);
    // The frame's own pacing is kept, so the screen's vsync setting does not flip.
    return ShowPrimary(lastVsync, "Redraw Cursor");
}

// The position is the centre of the square, not its corner.
Rect DDInterface::CursorSquare(int32_t x, int32_t y) const
{
    return Rect(x - kCursorArea / 2, y - kCursorArea / 2, kCursorArea, kCursorArea);
}

void DDInterface::DrawCursorImage(DDImage* target, int32_t x, int32_t y, const Rect& limit)
{
    // The image's top-left corner when the square starts at (x, y); clipped to limit.
    const int32_t left = x + (kCursorArea - cursorImage->width) / 2;
    const int32_t top = y + (kCursorArea - cursorImage->height) / 2;
    const Rect placed(left, top, cursorImage->width, cursorImage->height);
    const Rect drawn = placed.Intersection(limit);
    if (IsEmpty(drawn))
        return;
    // BlitAt takes no clip rectangle, so the clipping is done here and the source starts as far in
    // as the left and top edges were cut.
    target->BlitAt(cursorImage, drawn.x, drawn.y,
                   Rect(drawn.x - left, drawn.y - top, drawn.width, drawn.height), Color::White,
                   BlendMode::Normal);
}

// Saves the background under the cursor in oldCursorArea before drawing, so it can be put back
// later. Saved pixels keep their offset within the square even when the screen edge cuts it. If
// nothing is visible or the save fails, no cursor is drawn and cursorShown is false.
void DDInterface::DrawCursorOnto(Platform::Surface* target, bool)
{
    if (!cursorImage || !primary || !target)
    {
        cursorShown = false;
        return;
    }
    const Rect square = CursorSquare(drawnCursorX, drawnCursorY);
    Rect part = square.Intersection(presentRect);
    if (target != primary.get())
        part = part.Intersection(Rect(0, 0, target->Width(), target->Height()));
    if (IsEmpty(part))
    {
        cursorShown = false;
        return;
    }
    Rect inside(part.x - square.x, part.y - square.y, part.width, part.height);
    SurfaceResult saved = oldCursorArea->Blit(EdgesOf(inside), *target, EdgesOf(part), false);
    // The first try isn't clipped to the primary's size when the primary is the target; a square
    // reaching past its edge is cut to fit and tried once more.
    if (Platform::Failed(saved))
    {
        part = part.Intersection(Rect(0, 0, primary->Width(), primary->Height()));
        inside = Rect(part.x - square.x, part.y - square.y, part.width, part.height);
        saved = IsEmpty(part) ? SurfaceResult::InvalidRect
                              : oldCursorArea->Blit(EdgesOf(inside), *target, EdgesOf(part), false);
    }
    cursorShown = !Platform::Failed(saved);
    if (!cursorShown)
        return;
    // The screen image draws on this surface directly. For other targets the cursor is first drawn
    // over the background in newCursorArea, so the target receives the finished square in one
    // copy.
    if (target == drawSurface.get() && !is3D && screenImage)
    {
        DrawCursorImage(screenImage, square.x, square.y, part);
        return;
    }
    newCursorArea->Blit(EdgesOf(inside), *oldCursorArea, EdgesOf(inside), false);
    DrawCursorImage(newCursorImage, 0, 0, inside);
    target->Blit(EdgesOf(part), *newCursorArea, EdgesOf(inside), false);
}

void DDInterface::RestoreCursorArea(Platform::Surface* target)
{
    if (!cursorShown || !primary || !target)
        return;
    const Rect square = CursorSquare(drawnCursorX, drawnCursorY);
    const Rect part = square.Intersection(Rect(0, 0, drawWidth, drawHeight));
    if (!IsEmpty(part))
    {
        const Rect inside(part.x - square.x, part.y - square.y, part.width, part.height);
        target->Blit(EdgesOf(part), *oldCursorArea, EdgesOf(inside), false);
    }
    cursorShown = false;
}

// Moves the cursor without showing a gap where the old and new squares overlap. The order matters:
// the new background is gathered while the old area still holds clean pixels, then the old square
// is written back, and the new square is drawn last.
void DDInterface::MoveCursorOnScreen(Platform::Surface* target, int32_t x, int32_t y)
{
    if (!cursorImage || !primary || !target)
    {
        cursorShown = false;
        return;
    }
    const Rect bounds = presentRect.Intersection(Rect(0, 0, target->Width(), target->Height()));
    const Rect oldSquare = CursorSquare(drawnCursorX, drawnCursorY);
    const Rect newSquare = CursorSquare(x, y);
    const Rect oldPart = oldSquare.Intersection(bounds);
    const Rect newPart = newSquare.Intersection(bounds);
    const Rect oldInside(oldPart.x - oldSquare.x, oldPart.y - oldSquare.y, oldPart.width,
                         oldPart.height);
    const Rect newInside(newPart.x - newSquare.x, newPart.y - newSquare.y, newPart.width,
                         newPart.height);
    // Background at the new place.
    if (!IsEmpty(newPart))
        newCursorArea->Blit(EdgesOf(newInside), *target, EdgesOf(newPart), false);
    // Where the squares overlap the true background is in the old area; the old area
    // gets the cursor at its new place there, so restoring it shows no gap.
    const Rect shifted(newSquare.x - oldSquare.x, newSquare.y - oldSquare.y, kCursorArea,
                       kCursorArea);
    // In the old square's coordinates. A move by (-8, 0) gives shifted.x = -8, so the overlap
    // starts at column 0 of the old area and at column 8 of the new one.
    const Rect overlap = shifted.Intersection(Rect(0, 0, kCursorArea, kCursorArea));
    if (!IsEmpty(overlap))
    {
        const Rect inNew(overlap.x - shifted.x, overlap.y - shifted.y, overlap.width,
                         overlap.height);
        // Has to come before the cursor is drawn into the old area, because the screen pixels read
        // above still contain the cursor at its old place.
        newCursorArea->Blit(EdgesOf(inNew), *oldCursorArea, EdgesOf(overlap), false);
        DrawCursorImage(oldCursorImage, shifted.x, shifted.y, overlap.Intersection(oldInside));
    }
    if (!IsEmpty(oldPart))
        target->Blit(EdgesOf(oldPart), *oldCursorArea, EdgesOf(oldInside), false);
    // The new background becomes the saved one for the next move. This must follow the write-back
    // of the old square and precede drawing the cursor into newCursorArea, or the next move would
    // restore a cursor instead of the background.
    oldCursorArea->Blit(Platform::SurfaceRect{0, 0, kCursorArea, kCursorArea}, *newCursorArea,
                        Platform::SurfaceRect{0, 0, kCursorArea, kCursorArea}, false);
    if (!IsEmpty(newPart))
    {
        DrawCursorImage(newCursorImage, 0, 0, newInside);
        target->Blit(EdgesOf(newPart), *newCursorArea, EdgesOf(newInside), false);
    }
    // The position advances even when the new square lies wholly outside the bounds; cursorShown
    // is then false, and the next move saves a fresh background.
    drawnCursorX = x;
    drawnCursorY = y;
    cursorShown = !IsEmpty(newPart);
}

} // namespace Vorn
