#pragma once

#include "framework/graphics/D3DTestImage.h"
#include "platform/device3d/Device3D.h"

#include <array>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>

namespace Vorn
{

namespace Platform
{
class RegistryStore;
}

class DisplayHost;

// Decides once per display whether the 3-D device draws the framework's blending right:
// the adapter's identity against the stored verdict and the card lists, then five small
// scenes drawn, read back and compared. The verdict is a failure reason (empty: usable), a
// warning (empty: no reservation) and whether it is new; it is kept in the settings under
// "Test3D" and taken from the demo stream during playback.
class D3DTester
{
public:
    class TestException : public std::exception
    {
    public:
        explicit TestException(std::string text) : message(std::move(text)) {}
        const char* what() const noexcept override { return message.c_str(); }

    private:
        std::string message;
    };

    static constexpr int32_t kTargetSize = 100;
    static constexpr uint32_t kRecordVersion = 2;
    // The failure reason of a test the program's end cut short (a signal): no verdict, so
    // nothing is kept and 3-D stays off for the rest of the run.
    static constexpr const char* kAbandoned = "The program is ending: the test was not finished.";

    std::array<uint8_t, 16> displayGuid{};
    std::string driverName;
    std::string cardDescription;
    D3DTestImage readBack;
    std::string failureReason;
    std::string warning;
    int32_t minVideoMemory = 0;
    int32_t recommendedVideoMemory = 0;
    bool needsWrite = false;
    bool newVerdict = false;
    bool abandoned = false;
    int32_t driverYear = 0;
    // Test pictures are uploaded as A8R8G8B8, else as A4R4G4B4.
    bool textures32 = true;

    D3DTester(Platform::Device3D* device, DisplayHost* host);
    virtual ~D3DTester();
    D3DTester(const D3DTester&) = delete;
    D3DTester& operator=(const D3DTester&) = delete;

    void SetVideoMemoryLimits(int32_t minimum, int32_t recommended);
    // The whole test on the window; afterwards the verdict can be read.
    void Run(uint32_t window);
    // True when the render tests are to run; false when the verdict is known already.
    bool Init(uint32_t window);
    // The five scenes in order, up to the first that fails.
    bool RunTests();
    bool Fail(const std::string& text);
    bool Warn(const std::string& text);
    bool ReadCache();
    void WriteCache();
    void Release();
    bool IsCardSupported(const std::string& description) const;
    // Whether a line of the list file (trimmed, not empty) occurs in the description; none when
    // the file is missing or cannot be read as a data file.
    static std::optional<bool> CardListContains(const std::string& listFile,
                                                const std::string& description);

private:
    struct BlendTest;

    static void ThrowOnError(const char* step, Platform::Device3DResult result);
    // Whether the test is cut short: the program is asked to end. Checked before each step that
    // draws.
    bool Abandons();
    bool RunBlendTest(const BlendTest& test);
    bool TestClipping();
    // The target cleared, the state set up; the scene is "begun".
    void BeginTestScene(Platform::Blend3D blend);
    void DrawTestImage(const D3DTestImage& image, int32_t x, int32_t y, uint32_t vertexColour);
    void DrawTile(const D3DTestImage& image, int32_t tx, int32_t ty, int32_t x, int32_t y,
                  uint32_t vertexColour);
    void ReadBackSurface();
    std::string RecordKey() const;
    bool RecordHasFailureReason() const;

    Platform::Device3D* device;
    DisplayHost* host;
    Platform::RegistryStore* registry = nullptr;
    std::string key;
    Platform::Texture3D* texture1 = nullptr;
    Platform::Texture3D* texture2 = nullptr;
    Platform::Blend3D blend = Platform::Blend3D::Normal;
};

} // namespace Vorn
