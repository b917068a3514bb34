#include "platform/window/HandCursors.h"
#include "platform/window/HeadlessMessageBox.h"
#include "platform/window/ShellOpen.h"
#include "platform/window/SingleInstance.h"
#include "platform/window/WindowSystem.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <sstream>
#include <unistd.h>

using namespace Vorn::Platform;

TEST(HeadlessMessageBoxTest, WritesCaptionAndTextAndAnswersTheDefaultButton)
{
    std::ostringstream out;
    EXPECT_EQ(HeadlessMessageBox::Show(out, "Invalid command line parameter: -bogus", "FATAL ERROR",
                                       MessageBoxType::IconError),
              MessageBoxResult::Ok);
    EXPECT_EQ(out.str(), "FATAL ERROR: Invalid command line parameter: -bogus\n");

    const struct
    {
        uint32_t type;
        int answer;
    } cases[] = {
        {MessageBoxType::YesNo, MessageBoxResult::Yes},
        {MessageBoxType::YesNo | MessageBoxType::DefaultButton2, MessageBoxResult::No},
        {MessageBoxType::YesNoCancel | MessageBoxType::DefaultButton3, MessageBoxResult::Cancel},
        {MessageBoxType::OkCancel | MessageBoxType::IconQuestion, MessageBoxResult::Ok},
        {MessageBoxType::Ok | MessageBoxType::DefaultButton3, MessageBoxResult::Ok},
        {MessageBoxType::RetryCancel, MessageBoxResult::Retry},
        {MessageBoxType::RetryCancel | MessageBoxType::DefaultButton2, MessageBoxResult::Cancel},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HeadlessMessageBox::DefaultAnswer(c.type), c.answer) << c.type;
}

TEST(ShellOpenTest, OnlyWebAddressesAreOpened)
{
    const struct
    {
        const char* url;
        bool accepted;
    } cases[] = {
        {"http://example.org/", true},
        {"HTTPS://example.org/a?b=c", true},
        {"https://", false},
        {"file:///etc/passwd", false},
        {"/usr/bin/xterm", false},
        {"javascript:alert(1)", false},
        {"http://a b", false},
        {"http://a\nb", false},
        {"--help", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShellOpen::IsWebAddress(c.url), c.accepted) << c.url;
    EXPECT_FALSE(ShellOpen::OpenUrl("file:///etc/passwd"));
}

TEST(SingleInstanceTest, SecondCopyIsRefusedAndNotifiesTheFirst)
{
    const auto dir =
        std::filesystem::temp_directory_path() / ("vorn-single-" + std::to_string(getpid()));
    {
        SingleInstance first("Product", dir.string());
        ASSERT_TRUE(first.Acquire());
        EXPECT_FALSE(first.Poll());

        SingleInstance second("Product", dir.string());
        EXPECT_FALSE(second.Acquire());
        EXPECT_TRUE(second.Notify());
        EXPECT_TRUE(first.Poll());
        EXPECT_FALSE(first.Poll());

        SingleInstance other("Other", dir.string());
        EXPECT_TRUE(other.Acquire());
    }
    // Once the first is gone the lock is free again and nobody listens.
    SingleInstance later("Product", dir.string());
    EXPECT_FALSE(later.Notify());
    EXPECT_TRUE(later.Acquire());
    std::filesystem::remove_all(dir);
}

TEST(HandCursorsTest, BitPlanesAndHotSpots)
{
    for (const auto& shape : {HandCursors::PointingHand(), HandCursors::OpenHand()})
    {
        uint8_t data[128], mask[128];
        HandCursors::ToBitPlanes(shape, data, mask);
        const auto bit = [](const uint8_t* plane, int x, int y)
        { return (plane[y * 4 + x / 8] >> (7 - x % 8)) & 1; };
        // Every data bit lies inside the mask (no inverted pixels), and the hot spot is
        // drawn.
        for (int i = 0; i < 128; ++i)
            EXPECT_EQ(data[i] & ~mask[i], 0) << i;
        EXPECT_EQ(bit(mask, shape.hotX, shape.hotY), 1);
        EXPECT_EQ(bit(mask, 0, 0), 0);
        for (int y = 0; y < HandCursors::Size; ++y)
            EXPECT_LE(std::strlen(shape.rows[y] ? shape.rows[y] : ""), 32u) << y;
    }
    uint8_t data[128], mask[128];
    HandCursors::ToBitPlanes(HandCursors::PointingHand(), data, mask);
    EXPECT_EQ(data[4 * 4 + 1], 0x30); // "XX" at columns 10 and 11 of row 4
    EXPECT_EQ(mask[5 * 4 + 1], 0x78); // "X..X" at columns 9 to 12 of row 5
}
