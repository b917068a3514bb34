#include "platform/system/WarningOutput.h"

#include "tests/platform/system/WarningCapture.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

namespace
{

using Vorn::Platform::WarningOutput;

// Text read from files (names, paths, a damaged line) can never break a warning into lines or
// send a control sequence to the terminal; letters of any script stay as they are.
TEST(WarningOutputTest, EveryWarningIsOneLineWithControlCharactersEscaped)
{
    const struct
    {
        std::string given;
        std::string shown;
    } cases[] = {
        {"fonts/a.txt: Bogus 1,\r\n2", "fonts/a.txt: Bogus 1,\\r\\n2"},
        {"level data/\tx.xml\n", "level data/\\tx.xml\\n"},
        {"clear\x1B[2J\x7F" + std::string(1, '\0') + "end", "clear\\x1B[2J\\x7F\\x00end"},
        {"C1 \xC2\x9B"
         "1m and \xC2\xA0",
         "C1 \\u009B1m and \xC2\xA0"},
        {"\xD0\xBD\xD0\xB5\xD1\x82\xD1\x83 images/a", "\xD0\xBD\xD0\xB5\xD1\x82\xD1\x83 images/a"},
    };
    const std::string program = program_invocation_short_name;
    for (const auto& c : cases)
    {
        WarningCapture warnings;
        WarningOutput::Write(c.given);
        WarningOutput::WriteOncePerFile("data/x\n", c.given);
        EXPECT_EQ(warnings.lines, (std::vector<std::string>{c.shown, "data/x\\n: " + c.shown}));
        // A fault handler's line goes straight to standard error, escaped the same way.
        testing::internal::CaptureStderr();
        WarningOutput::WriteFromFaultHandler(c.given.c_str());
        const std::string given = c.given.substr(0, c.given.find('\0'));
        const std::string shown = c.shown.substr(0, c.shown.find("\\x00"));
        EXPECT_EQ(testing::internal::GetCapturedStderr(), program + ": " + shown + "\n") << given;
    }
    testing::internal::CaptureStderr();
    WarningOutput::WriteFromFaultHandler(std::string(5000, 'a').c_str());
    const std::string cut = testing::internal::GetCapturedStderr();
    EXPECT_EQ(cut, program + ": " + std::string(1023 - program.size() - 2, 'a') + "\n");
}

} // namespace
