#include "platform/window/HeadlessMessageBox.h"
#include "platform/window/ShellOpen.h"
#include "platform/window/SingleInstance.h"
#include "platform/window/WindowSystem.h"

#include <gtest/gtest.h>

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
