#pragma once

#include "framework/core/CriticalLock.h"
#include "framework/core/Ratio.h"
#include "framework/core/Rect.h"
#include "framework/graphics/D3DInterface.h"
#include "framework/graphics/D3DTester.h"
#include "framework/graphics/DisplayInitResult.h"
#include "framework/graphics/NativeDisplay.h"
#include "framework/graphics/SpareSurfaces.h"
#include "platform/display/ChangedRows.h"
#include "platform/display/Surface.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Vorn
{

namespace Platform
{
class Device3D;
class ScreenDevice;
} // namespace Platform

class DDImage;
class DisplayHost;
class MemoryImage;

using SurfacePtr = std::shared_ptr<Platform::Surface>;

// The display: the screen's surfaces, the pixel format with the colour tables the
// surface loops use, the live DDImages, presenting and the software cursor. Every frame is
// drawn into the draw surface, whose image is the screen image; with 3-D on, the 3-D
// device draws that image into its frame instead, and the present shows the frame.
class DDInterface : public NativeDisplay
{
public:
    static constexpr int32_t kCursorArea = 256;

    // The primary's masks rise from blue to green to red; the dedicated 565 and 555 loops
    // run only then.
    static inline bool primaryMasksStandardOrder = true;
    // The application's display, on which images made without one are placed.
    static inline DDInterface* current = nullptr;

    DisplayHost* app = nullptr;
    Platform::ScreenDevice* screen = nullptr; // not owned
    Platform::Device3D* device3D = nullptr;   // not owned; null: no 3-D
    std::unique_ptr<D3DInterface> d3d;
    std::unique_ptr<D3DTester> tester;
    bool is3D = false;
    CriticalLock lock;
    std::atomic<bool> presenting{false};
    bool created = false;
    SurfacePtr primary;
    SurfacePtr secondary;
    SurfacePtr drawSurface;
    int32_t drawWidth = 0;
    int32_t drawHeight = 0;
    Ratio drawAspect;
    int32_t desktopWidth = 0;
    int32_t desktopHeight = 0;
    Ratio desktopAspect;
    bool aspectCorrected = false;
    int32_t displayWidth = 0;
    int32_t displayHeight = 0;
    Ratio displayAspect;
    Rect presentRect;
    int32_t colorDepth = 0;
    int32_t refreshRate = 60;
    int32_t msPerRefresh = 16;
    std::vector<int32_t> redSaturate;
    std::vector<int32_t> greenSaturate;
    std::vector<int32_t> blueSaturate;
    int32_t redTable[256] = {};
    int32_t greenTable[256] = {};
    int32_t blueTable[256] = {};
    bool ready = false;
    uint32_t window = 0;
    bool windowed = false;
    DDImage* screenImage = nullptr;
    std::set<DDImage*> liveImages;
    // Surfaces given up by pictures, kept for reuse until the next present.
    SpareSurfaces spareSurfaces;
    bool videoOnlyDraw = false;
    std::string errorText;

    // Software cursor.
    int32_t drawnCursorX = 0;
    int32_t drawnCursorY = 0;
    MemoryImage* cursorImage = nullptr;
    bool cursorShown = false;
    SurfacePtr oldCursorArea;
    SurfacePtr newCursorArea;
    DDImage* oldCursorImage = nullptr;
    DDImage* newCursorImage = nullptr;

    DDInterface(DisplayHost* host, Platform::ScreenDevice* device,
                Platform::Device3D* device3D = nullptr);
    ~DDInterface() override;
    DDInterface(const DDInterface&) = delete;
    DDInterface& operator=(const DDInterface&) = delete;

    DisplayInitResult StartDisplay(uint32_t windowId, bool windowedMode);
    void Cleanup();
    // False for a non-failing result; otherwise records "step: NAME" and returns true.
    bool CheckDDResult(const char* step, Platform::SurfaceResult result);
    // A surface in the primary's format, its pixels zeroed or, when not asked to, undefined;
    // null with INVALIDPIXELFORMAT when the primary is neither 16 nor 32 bits a pixel.
    Platform::SurfaceResult CreateSurface(int32_t width, int32_t height, bool videoMemory,
                                          SurfacePtr& out, bool zeroed = true);
    // A surface for a picture that writes every pixel: a spare one of its size when there
    // is one, else a new one with undefined pixels.
    Platform::SurfaceResult CreatePictureSurface(int32_t width, int32_t height, bool videoMemory,
                                                 SurfacePtr& out);
    // The spare surface that still copies the picture as it is now; false when none.
    bool TakeOwnSpare(const SpareSurfaces::Copy& of, bool videoMemory, SurfacePtr& out);
    // Every picture's surface that only copies pixels the picture keeps in memory is taken
    // from it and kept as a spare until the next present.
    void RetireSurfaceCopies();
    static void ClearSurface(Platform::Surface* surface);
    DDImage* ScreenImage() { return screenImage; }
    void RenderInVideoMemory(bool videoOnly);
    void AddImage(DDImage* image);
    void RemoveImage(DDImage* image);
    void ReleaseImageTextures(MemoryImage* image);

    // Puts the frame on the screen; source is in draw-buffer coordinates, null for all. A
    // frame equal to the one on the screen is not presented again (framePresented is then
    // false); its present still takes the time of a wait for the vertical blank when asked.
    bool Present(const Rect* source = nullptr);
    // The window lost its picture (exposed, restored): the next present shows it whole.
    void PictureLost();
    // Whether the last present or cursor move put a new picture on the screen.
    bool framePresented = false;
    // False when the image is already the cursor.
    bool ChangeCursorImage(MemoryImage* image);
    // With 3-D on, the last frame drawn, as opaque 0xAARRGGBB pixels of the draw size; false
    // without 3-D or when the device cannot read it back.
    bool ReadFramePixels(std::vector<uint32_t>& argb) const;
    // Any thread: records the position. Between presents the main loop shows it with
    // ShowCursorMove; nothing here touches the screen.
    void MoveCursor(int32_t x, int32_t y);
    void SetPendingCursor(int32_t x, int32_t y);
    void PendingCursor(int32_t& x, int32_t& y) const;
    // True when a cursor move waits for ShowCursorMove.
    bool CursorMoveWanted() const { return cursorMoveWanted.load(); }
    // Main thread: moves the cursor on the shown picture and shows it again.
    bool ShowCursorMove();

    void DrawCursorOnto(Platform::Surface* target, bool screenCoordinates);
    void RestoreCursorArea(Platform::Surface* target);
    void MoveCursorOnScreen(Platform::Surface* target, int32_t x, int32_t y);

private:
    // The 3-D test, once per display, when the application asks for it; sets is3D from
    // the verdict.
    void RunD3DTest(uint32_t windowId);
    bool Present3D(bool vsync);
    // Where the cursor image goes within presentRect and which part of it.
    bool CursorPlacement(Rect& dest, Rect& source) const;
    DisplayInitResult StartFullScreen();
    DisplayInitResult StartWindowed();
    void ReadRefreshRate();
    DisplayInitResult CreateCursorAreas();
    void AnalysePixelFormat(const Platform::PixelFormat& format);
    // Shows the primary with the parts of it changed since the last show.
    bool ShowPrimary(bool vsync, const char* step);
    void NoteChanged(const Rect& area);
    // Copies the frame's area from onto the primary's area dest: where they differ, or whole
    // when the frame is shown scaled.
    Platform::SurfaceResult CopyFrame(Platform::Surface& frame, const Rect& dest, const Rect& from);
    // The part of the primary the cursor image covers at the drawn position.
    Rect CursorImageRect() const;
    Rect PrimaryBounds() const;
    // Notes a frame for the screen's vertical-sync watch, or keeps the pace of a frame that
    // was not presented; returns shown.
    bool NoteShown(bool shown, bool vsync);
    Rect CursorSquare(int32_t x, int32_t y) const;
    void DrawCursorImage(DDImage* target, int32_t x, int32_t y, const Rect& limit);
    // "<label padded to 21>%4lu x %4lu [%2d:%2d]\n".
    void DebugSize(const char* label, int32_t width, int32_t height, const Ratio& aspect);

    Platform::ChangedRows frameRows;
    // The parts of the primary written with other pixels since the last show.
    std::vector<Platform::SurfaceRect> changed;
    // While the cursor is shown: the part of the primary that its next move may change.
    Rect cursorOnPrimary;
    std::atomic<uint64_t> pendingCursor{0};
    std::atomic<bool> cursorMoveWanted{false};
    bool lastVsync = false;
    uint32_t lastWaitedPresent = 0;
};

// a is wider than b.
bool AspectWiderThan(const Ratio& a, const Ratio& b);

} // namespace Vorn
