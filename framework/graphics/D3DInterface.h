#pragma once

#include "framework/core/AffineMatrix.h"
#include "framework/core/Color.h"
#include "framework/core/Rect.h"
#include "framework/graphics/BlendMode.h"
#include "framework/graphics/FrameCalls.h"
#include "framework/graphics/PolygonClipper.h"
#include "framework/graphics/PolygonPoint.h"
#include "framework/graphics/TextureSizes.h"
#include "platform/device3d/Device3D.h"

#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace Vorn
{

class DDInterface;
class MemoryImage;
struct TexturedVertex;

// The display's accelerated drawing: a 3-D device on the display's window draws every
// frame into its own frame picture, the images as grids of textures. A scene opens at the
// first draw of a frame and closes at the present. Every device call's result goes through
// CheckResult; a failure switches the display to software at the next present.
class D3DInterface
{
public:
    // The limits of the last device set up (process-wide, as the texture code reads them).
    static inline TextureLimits limits;
    // The failures of the frame under way: "step: NAME"; cleared when a scene ends.
    static inline std::string lastError;
    // The last switch to the frame failed (the application may ask about it at exit).
    static inline bool targetFailed = false;

    DDInterface& display;
    Platform::Device3D* device = nullptr; // not owned
    int32_t width = 640;
    int32_t height = 480;
    bool inScene = false;
    bool filterLinear = false;
    BlendMode blendMode = BlendMode::Normal;
    std::set<MemoryImage*> texturedImages;
    // The drawing calls of the frame under way.
    FrameCalls frameCalls;
    // Whether the last PresentFrame showed anything: a frame that repeats the one shown,
    // with the cursor where it was, is not presented again.
    bool framePresented = false;

    D3DInterface(DDInterface& display, Platform::Device3D* device);
    ~D3DInterface();
    D3DInterface(const D3DInterface&) = delete;
    D3DInterface& operator=(const D3DInterface&) = delete;

    // False for a result that is not a failure; otherwise records "step: NAME" in lastError
    // and in the settings ("Test3D\\RuntimeError") and returns true.
    bool CheckResult(const char* step, Platform::Device3DResult result);

    // Sets the device up on the display's window with a frame of the draw size.
    bool Init();
    bool BeginScene();
    void EndScene();
    void SetBlendMode(BlendMode mode);
    void SetFilter(bool linear);
    // Drops every image's textures and closes the device.
    void ReleaseAll();

    // Textures.
    bool PrepareImage(MemoryImage* image);
    void ReleaseImage(MemoryImage* image);
    bool CopyTexturesToImage(MemoryImage* image);
    // Destroyed at once on the device's thread, else at the next scene or release there.
    void DestroyTexture(Platform::Texture3D* texture);

    // Drawing; each opens the scene first and draws nothing when it cannot.
    void BlitAt(MemoryImage* image, float x, float y, const Rect& source, const Color& color,
                BlendMode mode, bool linear);
    void BlitMirrored(MemoryImage* image, float x, float y, const Rect& source, const Color& color,
                      BlendMode mode);
    void BlitAtFloatClipped(MemoryImage* image, float x, float y, const Rect& source,
                            const Rect& clip, const Color& color, BlendMode mode);
    void BlitStretched(const Rect& source, const Rect& dest, MemoryImage* image, const Rect& clip,
                       const Color& color, BlendMode mode, bool fast, bool mirror);
    void BlitRotated(MemoryImage* image, float x, float y, const Rect& clip, const Color& color,
                     BlendMode mode, float centerX, float centerY, const Rect& source,
                     double angle);
    // clip may be null.
    void BlitTransformed(MemoryImage* image, const Rect* clip, const Color& color, BlendMode mode,
                         const Rect& source, const AffineMatrix& matrix, bool linear, float tx,
                         float ty, bool centred);
    void DrawTexturedTriangles(const TexturedVertex* vertices, int triangleCount,
                               const Color& color, BlendMode mode, MemoryImage* image, float tx,
                               float ty, bool linear);
    void DrawLine(const Color& color, BlendMode mode, double x1, double y1, double x2, double y2);
    void FillRect(const Rect& rect, const Color& color, BlendMode mode);
    // clip may be null.
    void FillPolygon(const Color& color, const PolygonPoint* points, int count, const Rect* clip,
                     BlendMode mode, int dx, int dy);

    // Shows the frame in dest on the screen, with the part cursorSource of the cursor image
    // (may be null) at cursorDest; false when a device call failed.
    bool PresentFrame(const Rect& dest, MemoryImage* cursor, const Rect& cursorDest,
                      const Rect& cursorSource, bool vsync);
    // The window lost its picture: the next PresentFrame presents whatever was drawn.
    void ForgetShownFrame();

    static uint32_t Pack(const Color& color);

private:
    enum class Primitive
    {
        Strip,
        Fan,
        List,
    };

    void DrawPrimitive(Primitive kind, Platform::Texture3D* texture, const ScreenVertex* vertices,
                       int count, const char* step);
    void DrawPieces(MemoryImage* image, float x, float y, const Rect& source, uint32_t color);
    void DrawPiecesTransformed(MemoryImage* image, const Rect* clip, uint32_t color,
                               const Rect& source, const AffineMatrix& matrix, float tx, float ty,
                               bool centred);
    void DrawClippedPolygon(const Rect& clip, ScreenVertexList& polygon,
                            Platform::Texture3D* texture);
    void DrawTriangleList(const TexturedVertex* vertices, int triangleCount, uint32_t color,
                          MemoryImage* image, float tx, float ty);
    void FlushReleased();
    bool OnDeviceThread() const;
    // The frame repeats the one shown and goes to the same place with the same cursor.
    bool RepeatsShownFrame(const Rect& dest, MemoryImage* cursor, const Rect& cursorDest,
                           const Rect& cursorSource);

    // What the last present showed besides the frame.
    struct ShownPlacement
    {
        Rect dest;
        MemoryImage* cursor = nullptr;
        Rect cursorDest;
        Rect cursorSource;
        bool operator==(const ShownPlacement&) const = default;
    };
    ShownPlacement shown;

    std::thread::id deviceThread;
    std::mutex releasedLock;
    std::vector<Platform::Texture3D*> released;
    std::vector<int32_t> indexScratch;
};

} // namespace Vorn
