// VornAppBase: the developer keys, and the screenshot, image dump and video statistics they
// give.
#include "framework/app/VornAppBase.h"

#include "framework/app/ImageDump.h"
#include "framework/core/CriticalLockGuard.h"
#include "framework/core/Paths.h"
#include "framework/core/Profiler.h"
#include "framework/core/Strings.h"
#include "framework/diagnostics/ModValStore.h"
#include "framework/graphics/DDImage.h"
#include "framework/graphics/TextureGrid.h"
#include "framework/resources/LooseFile.h"
#include "framework/sound/SoundManager.h"
#include "platform/system/FailureText.h"
#include "platform/system/TextEncoding.h"
#include "platform/system/WarningOutput.h"
#include "platform/window/VirtualKeys.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>

namespace Vorn
{

namespace
{

using namespace Platform;

// The factor PaceFrame divides the frame time by while slow motion is on: a 10 ms update then
// comes due every 40 ms. 0.25 is exact in binary, so HandleDebugKey can test for it with ==.
constexpr double kSlowMotion = 0.25;

// The number N of the highest "imageN.png" in the folder; 0 when there is none.
int HighestScreenshot(const std::string& folder)
{
    int highest = 0;
    for (const auto& match : LooseFile::FindMatches(folder + "*.png"))
    {
        // Names that differ from the pattern are passed over: "image12.png" gives 12, while
        // "image.png" has no digits and "image12b.png" has text between the number and the ending.
        const std::string name = LooseFile::NarrowName(match.filename().string());
        if (name.rfind("image", 0) != 0)
            continue;
        const char* digits = name.c_str() + 5;
        char* end = nullptr;
        const long number = std::strtol(digits, &end, 10);
        // strtol gives the largest long for a number too big for it. The cap of INT32_MAX - 1
        // leaves room for the caller to add 1 without overflowing an int.
        if (end != digits && std::string(end) == ".png")
            highest = std::max(highest, int(std::min<long>(number, INT32_MAX - 1)));
    }
    return highest;
}

} // namespace

// ---------------------------------------------------------------------------
// Developer keys

bool VornAppBase::HandleDebugKey(uint32_t key)
{
    // The result does not say whether the key was used: F2, F3 and R act and still give false,
    // while F8, F10 and F11 give true.
    const bool shift = widgetManager->IsKeyDown(VKey::Shift);
    const bool ctrl = widgetManager->IsKeyDown(VKey::Control);
    const bool alt = widgetManager->IsKeyDown(VKey::Menu);
    switch (key)
    {
    case VKey::F2:
        // F2 is a toggle: the first press starts profiling, the next stops it and shows the
        // report. The frame clock is reset on both, and after the box closes, so that the time
        // spent with the box up is not made up in updates.
        if (!Profiler::IsActive())
        {
            ResetFrameClock();
            Profiler::Start();
            return false;
        }
        Profiler::Stop();
        ShowMessageBox(Profiler::GetReport(), "Perf Results", MessageBoxType::Ok);
        ResetFrameClock();
        return false;
    case VKey::F3:
        if (shift)
        {
            // Shift+F3 steps through the overlay kinds 0, 1, 0 and also switches the overlay on,
            // so the new kind is seen at once.
            overlayKind = overlayKind + 1 >= 2 ? 0 : overlayKind + 1;
            statisticsOverlay = true;
        }
        else
            statisticsOverlay = !statisticsOverlay;
        widgetManager->MarkAllDirty();
        if (statisticsOverlay)
            RestartFpsOverlay();
        return false;
    case VKey::F8:
        if (shift)
        {
            // The mode is asked for again after the switch, so the box tells what the display
            // ended up with and not what was requested.
            InitDirectDraw(!Is3DAccelerated(), true);
            ShowMessageBox(std::string("3D-Mode: ") + (Is3DAccelerated() ? "ON" : "OFF"),
                           "Mode Switch", MessageBoxType::Ok);
        }
        else
            GetVideoStats();
        return true;
    case VKey::F10:
        // Ctrl+F10 goes to slow motion from any other speed and from there to 1.0, so a speed of 2
        // is not restored. Shift+F10 returns to normal running. F10 alone sets step mode 1, for
        // which StepLoop runs one update and a draw and then waits in mode 2, so another press
        // gives another step.
        if (ctrl)
            speed = speed == kSlowMotion ? 1.0 : kSlowMotion;
        else if (shift)
        {
            stepMode = 0;
            // Without the reset, the time that passed in step mode would count as owed and be
            // caught up in a burst.
            ResetFrameClock();
        }
        else
            stepMode = 1;
        return true;
    case VKey::F11:
        if (shift)
            DumpImageList();
        else
            SaveScreenshot();
        return true;
    case 'R':
        // A successful reparse would play the system's menu sound, which has no stand-in.
        if (alt && !ModValStore::ReparseModVals())
            widgetManager->ClearKeys();
        return false;
    default:
        return false;
    }
}

// Takes the picture from one of two places: the frame read back from the device when
// ReadFramePixels succeeds, else the drawing surface in memory. The folder and the file name are
// settled before either is tried.
void VornAppBase::SaveScreenshot()
{
    if (!display || !display->Display().drawSurface)
        return;
    const auto tell = [](const std::string& why)
    { WarningOutput::Write("the screenshot cannot be saved (" + why + "): none is kept"); };
    const std::string folder = GetAppDataFolder() + "_screenshots";
    std::string why;
    if (!CreateOwnFolder(folder, &why))
        return tell(Cp1251ToUtf8(why));
    const std::string prefix = folder + "/";
    // One above the highest number present, so gaps are not filled: with image1.png and image3.png
    // in the folder the next is image4.png, and no numbered picture is overwritten.
    const int number = HighestScreenshot(prefix) + 1;
    const std::string path = prefix + "image" + std::to_string(number) + ".png";
    const auto write = [&](const uint32_t* pixels, int width, int height)
    {
        // Cleared first, so that the text of a failure cannot come from an older error that some
        // earlier call left in errno.
        errno = 0;
        // Writing the picture can take many frames' time. The reset keeps the loop from running
        // that time as owed updates.
        if (ImageDump::WritePicture(true, path, pixels, width, height))
            ResetFrameClock();
        else
            tell(Cp1251ToUtf8(path) + ": " + FailureText(errno));
    };

    // With 3-D on the frame lives on the device and is read back from there.
    std::vector<uint32_t> frame;
    if (display->Display().ReadFramePixels(frame))
        return write(frame.data(), display->Display().drawWidth, display->Display().drawHeight);
    // A wrapper reads the drawing surface back; the display keeps the surface.
    DDImage wrapper(&display->Display());
    wrapper.AttachSurface(display->Display().drawSurface);
    if (const uint32_t* pixels = wrapper.ArgbPixels())
        write(pixels, wrapper.width, wrapper.height);
    // Let go of after the write, which reads the pixels obtained through the wrapper.
    wrapper.DropSurface();
}

// Starts from an emptied folder, so the dump holds no pictures of images that have since been
// freed. If the folder cannot be made, nothing is written.
void VornAppBase::DumpImageList()
{
    if (!display)
        return;
    const std::string folder = GetAppDataFolder() + "_dump";
    // The folder is removed without following links, and made again.
    DeleteTree(folder);
    if (!CreateOwnFolder(folder))
        return;
    const std::time_t now = std::time(nullptr);
    // asctime returns a shared static buffer, so the text is copied into a string at once. It ends
    // in a newline, which is cut off below.
    std::string time = std::asctime(std::localtime(&now));
    if (!time.empty() && time.back() == '\n')
        time.pop_back();
    // The loading thread makes and frees images: it waits while they are written.
    CriticalLockGuard guard(display->Lock());
    ImageDump::Write(folder, display->LiveImages(), time);
}

// Gathers the counts under the display's lock and lets it go before composing the text, so the
// loading thread is not held up while the message box is open.
void VornAppBase::GetVideoStats()
{
    // Textures by format: how many, and their bytes.
    struct FormatUse
    {
        TextureFormat format;
        size_t textures = 0;
        int64_t bytes = 0;
    };
    // The formats that get a line of their own. A texture in another format still counts in the
    // total, so the total can be larger than the sum of the lines.
    FormatUse uses[] = {{TextureFormat::ARGB8888},
                        {TextureFormat::ARGB4444},
                        {TextureFormat::RGB565},
                        {TextureFormat::PAL8}};
    size_t images = 0;
    int64_t textureBytes = 0;
    if (display)
    {
        CriticalLockGuard guard(display->Lock());
        const std::vector<MemoryImage*> live = display->LiveImages();
        images = live.size();
        for (const MemoryImage* image : live)
        {
            // An image without a texture record has no texture: it counts in "Num Images" but adds
            // no bytes.
            const TextureGrid* grid = image->textureRecord;
            if (!grid)
                continue;
            textureBytes += grid->textureBytes;
            for (FormatUse& use : uses)
                if (use.format == grid->format)
                {
                    // An image cut into several textures counts once per piece: a grid of 6 pieces
                    // adds 6 textures, while its bytes are added once for the whole grid.
                    use.textures += grid->pieces.size();
                    use.bytes += grid->textureBytes;
                }
        }
    }
    // Whole kilobytes, rounded down: 1535 bytes show as 1.
    const auto kilobytes = [](int64_t bytes)
    { return NarrowString(FormatWithCommas(int(bytes >> 10))); };
    // The stricter test is asked first: a clean 3-D test gives "Recommended", one that merely
    // passed "Supported".
    const char* verdict = Is3DTestClean()    ? "Recommended"
                          : Is3DTestPassed() ? "Supported"
                                             : "Unsupported";
    std::string text = std::string("3D-Mode is ") + (Is3DAccelerated() ? "On" : "Off") +
                       " (3D is " + verdict + " on this system)\r\n\r\n";
    text += "Num Images: " + std::to_string(images) + "\r\n";
    text +=
        "Num Sounds: " + std::to_string(soundManager ? soundManager->GetLoadedSoundCount() : 0) +
        "\r\n";
    // Surfaces live in memory here: there is no video memory to count.
    text += "Video Memory: 0/0 KB\r\n";
    text += "Texture Memory: " + kilobytes(textureBytes) + " KB\r\n";
    for (const FormatUse& use : uses)
        text += std::string(ImageDump::TextureFormatName(use.format)) + ": " +
                std::to_string(use.textures) + " - " + kilobytes(use.bytes) + " KB\r\n";
    ShowMessageBox(text, "Video Stats", MessageBoxType::Ok);
}

} // namespace Vorn
