/*
 * Runs D3DTester on SDL's software renderer or on a fake device and checks the verdict it reaches
 * and what it keeps of it. A run opens the device, draws scenes and reads them back, then leaves a
 * failure reason, a warning and a mark telling whether the verdict is new. The host's registry
 * carries the verdict from one run to the next, so tests that need a second start give a second
 * tester the same host. Other tests cover the card lists read from the working folder, demo
 * playback, a request to end the program, and how a display start acts on the verdict.
 */
#include "DisplayTestHost.h"
#include "FakeDevice3D.h"
#include "Window3D.h"

#include "framework/graphics/D3DTester.h"
#include "platform/system/PathResolver.h"
#include "platform/system/ShutdownRequest.h"
#include "tests/platform/system/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace Vorn
{
namespace
{

// The registry key under which the tester keeps its record. The tests read the values directly to
// see what was stored.
constexpr const char* kRecord = "SOFTWARE\\Tavik\\Test3D";

// The working folder for the scope (the card lists are read from it).
class WorkingFolder
{
public:
    // The old folder is saved in the initialiser list, which runs before the body changes it. The
    // destructor can then go back even when a test leaves early through a failed assertion.
    explicit WorkingFolder(const std::filesystem::path& folder)
        : previous(std::filesystem::current_path())
    {
        std::filesystem::current_path(folder);
    }
    ~WorkingFolder() { std::filesystem::current_path(previous); }

    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // the tester looks for it. The name is relative: call this only while a WorkingFolder is in
    // force, or the file lands elsewhere.
    static void Write(const char* name, const char* text) { std::ofstream(name) << text; }

private:
    std::filesystem::path previous;
};

// The five scenes on SDL's software renderer (counted as accelerated): they pass, the
// verdict is kept, and a second start takes it from the record without drawing.
TEST(D3DTester, RenderTestsPassAndTheVerdictIsReused)
{
    Window3D window;
    if (!window.Ready())
        GTEST_SKIP() << "no video driver";
    DisplayTestHost host;
    D3DTester first(&window.device, &host);
    // The memory sizes are part of what the record is matched against, so the second run has to
    // set the same pair to find it.
    first.SetVideoMemoryLimits(6, 14);
    first.Run(window.window);
    EXPECT_EQ(first.failureReason, "");
    EXPECT_EQ(first.warning, "");
    EXPECT_TRUE(first.newVerdict);
    // A filled read-back shows that a scene was really drawn. The second run relies on the
    // reverse: width 0 there means the record was used.
    EXPECT_EQ(first.readBack.width, D3DTester::kTargetSize);
    uint32_t version = 0;
    EXPECT_EQ(host.registry.ReadDword(kRecord, "Version", version), Platform::RegistryResult::Ok);
    EXPECT_EQ(version, 2u);
    std::vector<uint8_t> guid;
    host.registry.ReadBinary(kRecord, "DisplayGUID", guid);
    EXPECT_EQ(guid.size(), 16u);
    // The tester closes the device when it is done, which leaves it free for the next run.
    EXPECT_FALSE(window.device.IsOpen());

    D3DTester second(&window.device, &host);
    second.SetVideoMemoryLimits(6, 14);
    second.Run(window.window);
    EXPECT_EQ(second.failureReason, "");
    EXPECT_FALSE(second.newVerdict);
    EXPECT_EQ(second.readBack.width, 0) << "no scene was drawn";

    // Other memory sizes make the record not match: a new verdict.
    D3DTester third(&window.device, &host);
    third.SetVideoMemoryLimits(8, 14);
    third.Run(window.window);
    EXPECT_TRUE(third.newVerdict);
}

TEST(D3DTester, FailuresGiveTheirReasons)
{
    struct Case
    {
        const char* name;
        void (*arrange)(FakeDevice3D&);
        const char* reason;
    };
    // The cases differ in where the run goes wrong: opening, creating textures, drawing, the
    // device's own description, or the pixels read back. In textureFormats the value 4 offers
    // RGB565 alone, which has no alpha channel.
    const Case cases[] = {
        {"24-bit target", [](FakeDevice3D& d) { d.readBackBits = 24; }, "Can't test 24-bit mode."},
        {"8-bit target", [](FakeDevice3D& d) { d.readBackBits = 8; }, "Invalid Color Depth"},
        {"device error", [](FakeDevice3D& d) { d.openResult = Platform::Device3DResult::Generic; },
         "DXError - CreateDevice: GENERIC"},
        {"no texture", [](FakeDevice3D& d) { d.failCreate = true; },
         "DXError - CreateSurface (TextureSurface1): OUTOFVIDEOMEMORY"},
        {"draw error", [](FakeDevice3D& d) { d.drawResult = Platform::Device3DResult::Generic; },
         "DXError - DrawPrimitive: GENERIC"},
        {"software renderer",
         [](FakeDevice3D& d)
         {
             d.info.accelerated = false;
             d.info.name = "software";
         },
         "Not hardware accelerated: the renderer \"software\" draws in software."},
        {"no alpha formats", [](FakeDevice3D& d) { d.info.textureFormats = 4; },
         "A4R4G4B4 and A8R8G8B8 texture formats not supported."},
        // The fake draws nothing, so the first scene reads back black.
        {"wrong pixels", [](FakeDevice3D&) {}, "Alpha blend Not Supported"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new device and a new host for each case, so that neither a fault nor a stored reason
        // is carried over from the one before.
        FakeDevice3D device;
        c.arrange(device);
        DisplayTestHost host;
        D3DTester tester(&device, &host);
        tester.Run(1);
        EXPECT_EQ(tester.failureReason, c.reason);
        // A failure counts as a new verdict as much as a pass does, and its reason goes into the
        // record word for word.
        EXPECT_TRUE(tester.newVerdict);
        std::string stored;
        EXPECT_EQ(host.registry.ReadString(kRecord, "FailureReason", stored),
                  Platform::RegistryResult::Ok);
        EXPECT_EQ(stored, c.reason);
        // A stored failure is tested again, and is then not new.
        D3DTester again(&device, &host);
        again.Run(1);
        EXPECT_EQ(again.failureReason, c.reason);
        EXPECT_FALSE(again.newVerdict);
    }
}

TEST(D3DTester, CardLists)
{
    TempFolder folder;
    // Destroyed before the temporary folder, so the program has left that folder by the time it is
    // removed. Keep the two in this order.
    WorkingFolder inside(folder.Path());
    struct Case
    {
        // The contents of the two list files; null means that the file does not exist. That
        // differs from a list without the card: a missing allowed list leaves the choice to the
        // card's name and the driver's year, while an existing one shuts out a card it does not
        // name, even with a driver of 2024.
        const char* refused;
        const char* allowed;
        const char* card;
        int32_t driverYear;
        bool supported;
    };
    // The fifth case shows how loosely a line is read: "  g400 " matches "Matrox G400" despite its
    // spaces, its small letters and being just a part of the name. The first four cases have no
    // lists; there the 1999 driver is enough for the two ATI cards but not for the Matrox, which
    // passes with 2002.
    const Case cases[] = {
        {nullptr, nullptr, "RADEON 9600", 1999, true},
        {nullptr, nullptr, "ATI Rage", 1999, true},
        {nullptr, nullptr, "Matrox G400", 1999, false},
        {nullptr, nullptr, "Matrox G400", 2002, true},
        {nullptr, "  g400 \n\nfoo\n", "Matrox G400", 1999, true},
        {nullptr, "foo\n", "Matrox G400", 2024, false},
        // Refused wins over allowed.
        {"G400\n", "G400\n", "Matrox G400", 2024, false},
    };
    for (const Case& c : cases)
    {
        // Takes away the lists of the case before. Removing a file that is not there is no error.
        std::filesystem::remove("vhwb.dat");
        std::filesystem::remove("vhw.dat");
        if (c.refused)
            WorkingFolder::Write("vhwb.dat", c.refused);
        if (c.allowed)
            WorkingFolder::Write("vhw.dat", c.allowed);
        // The lists have just changed on disk, so the shared path resolver is invalidated before
        // the tester looks for them.
        Platform::PathResolver::Shared().Invalidate();
        // Judging a card's name needs neither device nor host; the lists and driverYear are
        // enough.
        D3DTester tester(nullptr, nullptr);
        tester.driverYear = c.driverYear;
        EXPECT_EQ(tester.IsCardSupported(c.card), c.supported) << c.card << " " << c.driverYear;
    }
    // A listed card gets the warning (its blank scenes then fail the test as well).
    std::filesystem::remove("vhw.dat");
    WorkingFolder::Write("vhwb.dat", "fake adapter\n");
    Platform::PathResolver::Shared().Invalidate();
    FakeDevice3D device;
    DisplayTestHost host;
    D3DTester tester(&device, &host);
    tester.Run(1);
    // The warning gives the card's full name and not the shorter text of the list's line.
    EXPECT_EQ(tester.warning, "Unsupported video card: Fake Adapter 3000");
}

TEST(D3DTester, PlaybackTakesTheVerdictFromTheDemo)
{
    FakeDevice3D device;
    DisplayTestHost host;
    host.playing = true;
    // Played back in this order: the reason first, then the warning. The flag becomes newVerdict.
    host.demoTexts = {"recorded reason", "recorded warning"};
    host.demoFlag = true;
    D3DTester tester(&device, &host);
    tester.Run(1);
    // The fake device would have failed with a reason of its own, so the recorded texts can only
    // come from the demo. The registry stays untouched as well: playback must not replace this
    // machine's own verdict.
    EXPECT_FALSE(device.open);
    EXPECT_TRUE(device.targets.empty());
    EXPECT_EQ(tester.failureReason, "recorded reason");
    EXPECT_EQ(tester.warning, "recorded warning");
    EXPECT_TRUE(tester.newVerdict);
    std::string stored;
    EXPECT_NE(host.registry.ReadString(kRecord, "FailureReason", stored),
              Platform::RegistryResult::Ok);
}

// A device that is asked to end the program while it opens, as a signal arriving then does.
class EndingDevice3D : public FakeDevice3D
{
public:
    Result Open(uint32_t windowId, int32_t width, int32_t height) override
    {
        // Raised before the base class opens the device, and the opening itself still succeeds.
        // The tester therefore has to look at the request again after Open and cannot rely on an
        // error result.
        Platform::ShutdownRequest::Raise();
        return FakeDevice3D::Open(windowId, width, height);
    }
};

// A request to end the program cuts the test short before its next step: no scene is drawn,
// no verdict is kept (3-D stays off), and the next start tests afresh.
TEST(D3DTester, ARequestToEndStopsTheTestWithoutAVerdict)
{
    const struct
    {
        const char* when;
        bool raisedBefore;
        bool opens;
    } cases[] = {{"before the test", true, false}, {"while the device opens", false, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.when);
        EndingDevice3D device;
        DisplayTestHost host;
        D3DTester tester(&device, &host);
        if (c.raisedBefore)
            Platform::ShutdownRequest::Raise();
        tester.Run(1);
        // The request belongs to the whole process. It is cleared at once, before the checks, so
        // that it does not stop the second tester below or the tests that follow.
        Platform::ShutdownRequest::Clear();
        EXPECT_EQ(tester.failureReason, D3DTester::kAbandoned);
        EXPECT_FALSE(tester.newVerdict);
        // A request raised beforehand must keep the device from being opened at all; openedWindow
        // is still 0 then.
        EXPECT_EQ(device.openedWindow != 0, c.opens);
        EXPECT_TRUE(device.draws.empty());
        std::string stored;
        EXPECT_NE(host.registry.ReadString(kRecord, "FailureReason", stored),
                  Platform::RegistryResult::Ok);

        // The same host but a plain device. A full test with a new verdict shows that the
        // abandoned run left nothing in the record that a later start would take up.
        FakeDevice3D next;
        D3DTester again(&next, &host);
        again.Run(1);
        EXPECT_TRUE(again.newVerdict);
        EXPECT_FALSE(next.draws.empty());
    }
}

TEST(D3DTester, DisplayStartTurns3DOnOrOffByTheVerdict)
{
    Window3D window;
    if (!window.Ready())
        GTEST_SKIP() << "no video driver";
    {
        // This host lives in a scope of its own, so the display is gone before the second one
        // starts on the same window.
        DisplayTestHost host(&window.device);
        host.options.autoEnable3D = true;
        ASSERT_EQ(host.display.StartDisplay(window.window, true), DisplayInitResult::Ok);
        EXPECT_TRUE(host.display.is3D);
        EXPECT_EQ(host.newVerdicts, 1);
        EXPECT_TRUE(host.display.ScreenImage()->Is3DScreenImage());
    }
    // The fake draws nothing, so its scenes read back wrong and the test fails. Here 3-D starts
    // switched on, and the verdict has to turn it off.
    FakeDevice3D failing;
    DisplayTestHost host(&failing);
    host.options.test3D = true;
    host.display.is3D = true;
    ASSERT_EQ(host.display.StartDisplay(window.window, true), DisplayInitResult::Ok);
    EXPECT_FALSE(host.display.is3D);
    // The tester runs once per display.
    ASSERT_EQ(host.display.StartDisplay(window.window, true), DisplayInitResult::Ok);
    // Still 1 after the second start, which shows that the tester did not report again.
    EXPECT_EQ(host.newVerdicts, 1);
}

} // namespace
} // namespace Vorn
