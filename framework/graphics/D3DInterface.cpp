/*
 * Runs the life of a 3-D device: Init opens it, BeginScene targets its frame picture, PresentFrame
 * puts that picture and an optional cursor on the screen, and ReleaseAll closes it. BeginScene,
 * PrepareImage and PresentFrame refuse a device that is not open, so Init has to succeed first.
 * Failures are kept in lastError, and the device's Present is not called while it is set. Images
 * hold their texture grids through textureRecord, while texturedImages, changed under the
 * display's lock, lists the images to strip at release.
 */
#include "framework/graphics/D3DInterface.h"

#include "framework/core/CriticalLockGuard.h"
#include "framework/graphics/DDInterface.h"
#include "framework/graphics/DisplayHost.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/TextureGrid.h"

#include <utility>

namespace Vorn
{

namespace
{

constexpr uint32_t kOpaqueBlack = 0xFF000000u;
constexpr uint32_t kOpaqueWhite = 0xFFFFFFFFu;

} // namespace

D3DInterface::D3DInterface(DDInterface& owner, Platform::Device3D* device3D)
    : display(owner), device(device3D)
{
}

D3DInterface::~D3DInterface()
{
    ReleaseAll();
}

uint32_t D3DInterface::Pack(const Color& color)
{
    return color.ToInt();
}

// A success leaves an earlier message in place, which is how PresentFrame learns of draws that
// failed before it.
bool D3DInterface::CheckResult(const char* step, Platform::Device3DResult result)
{
    if (!Platform::Failed(result))
        return false;
    lastError = std::string(step) + ": " + Platform::Device3DResultName(result);
    if (display.app)
        display.app->WriteRuntimeError(lastError);
    return true;
}

bool D3DInterface::OnDeviceThread() const
{
    // Until Init has run the id is empty and any thread passes for the device's.
    return deviceThread == std::thread::id() || deviceThread == std::this_thread::get_id();
}

bool D3DInterface::Init()
{
    lastError.clear();
    width = display.drawWidth;
    height = display.drawHeight;
    deviceThread = std::this_thread::get_id();
    const char* step = "CreateDevice IID_IDirect3DHALDevice";
    if (!device)
        return !CheckResult(step, Platform::Device3DResult::Unsupported);
    if (CheckResult(step, device->Open(display.window, width, height)))
        return false;
    const Platform::Device3DInfo info = device->Info();
    limits = TextureLimits::FromDevice(info.minTextureWidth, info.minTextureHeight,
                                       info.maxTextureWidth, info.maxTextureHeight,
                                       info.maxTextureAspect, info.textureFormats);
    filterLinear = false;
    device->Clear(kOpaqueBlack);
    ForgetShownFrame();
    return true;
}

bool D3DInterface::BeginScene()
{
    // Tested before inScene, so draws are refused while minimised even when a scene is already
    // open.
    if (display.app && display.app->IsMinimisedRaw())
        return false;
    if (inScene)
        return true;
    if (!device || !device->IsOpen())
        return false;
    FlushReleased();
    if (Platform::Failed(device->SetTarget(Platform::Target3D::Frame)))
    {
        targetFailed = true;
        return false;
    }
    targetFailed = false;
    blendMode = BlendMode::Normal;
    inScene = true;
    filterLinear = false;
    return true;
}

// With no open scene this returns early and lastError keeps its text.
void D3DInterface::EndScene()
{
    if (!inScene)
        return;
    inScene = false;
    lastError.clear();
}

void D3DInterface::SetBlendMode(BlendMode mode)
{
    blendMode = mode;
}

void D3DInterface::SetFilter(bool linear)
{
    filterLinear = linear;
}

void D3DInterface::ReleaseAll()
{
    EndScene();
    std::set<MemoryImage*> images;
    {
        CriticalLockGuard guard(display.lock);
        // The set is emptied in one swap, so the releases below run without holding the lock.
        images.swap(texturedImages);
    }
    for (MemoryImage* image : images)
    {
        TextureGrid* grid = std::exchange(image->textureRecord, nullptr);
        if (grid)
            grid->Release(*this);
        delete grid;
        image->NoteCopies();
    }
    // Has to come before Close, as the queued textures are destroyed through the device.
    FlushReleased();
    if (device)
        device->Close();
}

bool D3DInterface::PrepareImage(MemoryImage* image)
{
    // An image without a host cannot tell of its death, so it gets no textures.
    if (!image || !image->app || !device || !device->IsOpen())
        return false;
    TextureGrid* grid = image->textureRecord;
    const bool made = grid == nullptr;
    if (made)
    {
        // Four bytes a pixel: 10,000 pixels ask for 40,000 bytes, before the grid is made.
        image->RoomForCopy(image->PixelCount() * sizeof(uint32_t));
        grid = new TextureGrid;
        image->textureRecord = grid;
        CriticalLockGuard guard(display.lock);
        texturedImages.insert(image);
    }
    const bool discard = image->discardPixels;
    const bool usable = grid->Ensure(*image, *this);
    image->NoteCopies();
    // Only textures that were made can stand for the pixels.
    if (made && discard && usable)
        image->DiscardPixels();
    return usable;
}

void D3DInterface::ReleaseImage(MemoryImage* image)
{
    if (!image)
        return;
    TextureGrid* grid = nullptr;
    {
        CriticalLockGuard guard(display.lock);
        grid = std::exchange(image->textureRecord, nullptr);
        texturedImages.erase(image);
    }
    if (!grid)
        return;
    grid->Release(*this);
    delete grid;
    image->NoteCopies();
}

bool D3DInterface::CopyTexturesToImage(MemoryImage* image)
{
    if (!image || !image->textureRecord || !device || !device->IsOpen())
        return false;
    return image->textureRecord->CopyToImage(*image, *this);
}

void D3DInterface::DestroyTexture(Platform::Texture3D* texture)
{
    if (!device || !texture)
        return;
    if (OnDeviceThread())
    {
        device->DestroyTexture(texture);
        return;
    }
    // Off the device's thread the texture is queued, until BeginScene or ReleaseAll calls
    // FlushReleased.
    std::lock_guard<std::mutex> guard(releasedLock);
    released.push_back(texture);
}

void D3DInterface::FlushReleased()
{
    std::vector<Platform::Texture3D*> due;
    {
        std::lock_guard<std::mutex> guard(releasedLock);
        // Swapped out so that other threads can go on queueing while the device destroys these.
        due.swap(released);
    }
    for (Platform::Texture3D* texture : due)
        device->DestroyTexture(texture);
}

void D3DInterface::ForgetShownFrame()
{
    frameCalls.Forget();
}

bool D3DInterface::RepeatsShownFrame(const Rect& dest, MemoryImage* cursor, const Rect& cursorDest,
                                     const Rect& cursorSource)
{
    const ShownPlacement placement{dest, cursor, cursorDest, cursorSource};
    // EndFrame stands first so that it runs on each call, even when the placement differs and the
    // answer is already no.
    const bool repeats = frameCalls.EndFrame() && placement == shown;
    shown = placement;
    return repeats;
}

// A repeated frame returns true but leaves framePresented false, so that field, not the result,
// tells whether the screen got a new picture.
bool D3DInterface::PresentFrame(const Rect& dest, MemoryImage* cursor, const Rect& cursorDest,
                                const Rect& cursorSource, bool vsync)
{
    framePresented = false;
    if (!device || !device->IsOpen())
        return false;
    // The cursor's texels are brought up to date first: new ones make the frame new.
    const bool withCursor =
        cursor && cursorDest.width > 0 && cursorDest.height > 0 && PrepareImage(cursor);
    if (RepeatsShownFrame(dest, withCursor ? cursor : nullptr, cursorDest, cursorSource))
        return true;
    if (CheckResult("SetRenderTarget Screen", device->SetTarget(Platform::Target3D::Screen)))
    {
        // RepeatsShownFrame has already stored this frame as shown; forgetting it keeps the next
        // one from matching a picture that never reached the screen.
        frameCalls.Forget();
        return false;
    }
    bool ok = !CheckResult("Clear Screen", device->Clear(kOpaqueBlack)) &&
              !CheckResult("DrawFrame", device->DrawFrame(dest.x, dest.y, dest.width, dest.height));
    if (ok && withCursor)
    {
        // The cursor's quads stay out of the frame's record; its image and rectangles are compared
        // through ShownPlacement instead.
        frameCalls.paused = true;
        SetBlendMode(BlendMode::Normal);
        SetFilter(false);
        DrawPieces(cursor, float(cursorDest.x), float(cursorDest.y), cursorSource, kOpaqueWhite);
        frameCalls.paused = false;
    }
    // DrawPieces returns no result, so its failures, like those of earlier draws in the scene, are
    // seen through lastError.
    ok = ok && lastError.empty() && !CheckResult("Present", device->Present(vsync));
    // Done even after a failure: the scene may still be open, and BeginScene does not set the
    // target again while it is.
    const bool back =
        !CheckResult("SetRenderTarget Frame", device->SetTarget(Platform::Target3D::Frame));
    framePresented = ok && back;
    if (!framePresented)
        frameCalls.Forget();
    return framePresented;
}

} // namespace Vorn
