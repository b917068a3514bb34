/*
 * Runs a helper program that crashes on purpose and examines what it leaves in its folder. The
 * crash has to happen in a separate process, because it ends that process. RunHelper starts the
 * helper with a mode that picks the fault and at times an option that changes its setup; the tests
 * then check its exit status and read the report, the demo and the arguments recorded for the
 * reporter.
 */
#include "tests/platform/crash/ChildProcess.h"
#include "tests/platform/system/EventWait.h"
#include "tests/platform/system/PlantedLinks.h"
#include "tests/platform/system/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace Vorn
{
namespace
{

// Binary mode keeps the carriage returns and zero bytes that the tests look for. A file that
// cannot be opened reads as an empty string.
std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

Test::ChildProcess::Outcome RunHelper(const std::filesystem::path& folder, const std::string& mode,
                                      const std::string& option = "")
{
    std::vector<std::string> arguments = {mode};
    if (!option.empty())
        arguments.push_back(option);
    // The dummy driver lets SDL run without a display. Leak checking is off because, in an
    // AddressSanitizer build, it could replace the exit status under test with its own. The time
    // limit keeps a hanging helper from blocking the tests.
    return Test::ChildProcess::Run(VORN_CRASH_HELPER, arguments,
                                   {"SDL_VIDEODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0"},
                                   folder.string(), VornTest::kEventWaitLimitSeconds);
}

struct FaultCase
{
    const char* mode;
    const char* firstLine;
    const char* function;
    int status;
};

TEST(CrashCatcherTest, EachFaultLeavesAReportNamingItAndTheFaultingFunction)
{
    // The status is 128 plus the signal number: 11 for a bad memory access, 8 for an arithmetic
    // fault, 6 for an abort. A stack overflow shares status 139 with a null access, so only the
    // report tells them apart. An uncaught exception ends in an abort, hence its 6.
    const FaultCase cases[] = {
        {"null", "Exception: Access Violation (code 0xc0000005) at address ",
         "CrashHelperDereferenceNull()", 128 + 11},
        {"divide", "Exception: Integer Divide by Zero (code 0xc0000094) at address ",
         "CrashHelperDivideByZero()", 128 + 8},
        {"abort", "Unknown exception: (code 0x40000015) at address ", "CrashHelperAbort()",
         128 + 6},
        {"overflow", "Exception: Stack Overflow (code 0xc00000fd) at address ",
         "CrashHelperRecurse(int)", 128 + 11},
        {"throw", "Unknown exception: (code 0xe06d7363) at address ", "CrashHelperThrow()",
         128 + 6},
        {"request", "Exception: Access Violation (code 0xc0000005) at address ",
         "Vorn::Platform::FaultCatcher::RaiseAccessViolation()", 128 + 11},
    };
    for (const FaultCase& test : cases)
    {
        SCOPED_TRACE(test.mode);
        TempFolder folder;
        const auto outcome = RunHelper(folder.Path(), test.mode);
        ASSERT_FALSE(outcome.timedOut);
        // The helper must exit by itself with that status and not be killed by the signal.
        EXPECT_EQ(outcome.signal, 0);
        EXPECT_EQ(outcome.status, test.status);

        const std::string report = ReadFile(folder.Path() / "crash.txt");
        // Searching backwards from position 0 can match only at the very start of the report.
        EXPECT_EQ(report.rfind(test.firstLine, 0), 0u) << report;
        EXPECT_NE(report.find(test.function), std::string::npos) << report;
        EXPECT_NE(report.find("\r\nRIP:"), std::string::npos);
        EXPECT_NE(report.find("\r\nWindows Ver: "), std::string::npos);
        // The application's lines close the report, then one more line end.
        EXPECT_EQ(report.substr(report.size() - 21), "\r\nProduct: Helper\r\n\r\n");
        // A doubled carriage return would mean that line ends already written as a pair had been
        // translated again.
        EXPECT_EQ(report.find("\r\r\n"), std::string::npos);
    }
}

TEST(CrashCatcherTest, AFaultInTheProgramsOwnCodeNamesTheProgramAndItsFirstSegment)
{
    TempFolder folder;
    RunHelper(folder.Path(), "null");
    const std::string report = ReadFile(folder.Path() / "crash.txt");
    EXPECT_NE(report.find("\r\nModule: crash_helper\r\n"), std::string::npos) << report;
    // The faulting address lies in the helper's own code, so it has to fall in one of its segments
    // and not be given number 0000.
    EXPECT_EQ(report.find("\r\nLogical Address: 0000:"), std::string::npos) << report;
}

TEST(CrashCatcherTest, ADemoBeingRecordedIsWrittenAndHandedToTheReporter)
{
    TempFolder folder;
    const auto outcome = RunHelper(folder.Path(), "null", "record");
    ASSERT_FALSE(outcome.timedOut);
    // The length is given because the demo holds a zero byte, at which a plain literal would end:
    // 4 + 1 + 6 is 11.
    EXPECT_EQ(ReadFile(folder.Path() / "helper.dmo"), std::string("DEMO\0stream", 11));
    const std::string arguments = ReadFile(folder.Path() / "reporter-arguments.txt");
    // The line ends make the match cover the end of each argument. The title has none, since the
    // address that follows differs between runs.
    for (const char* expected : {"-crashreport=crash.txt\n", "-crashattach=helper.dmo\n",
                                 "-crashapp\n", "-crashproduct=Helper\n", "-crashversion=2.5\n",
                                 "-crashfield=build=test\n", "-crashtitle=Exception at 0"})
        EXPECT_NE(arguments.find(expected), std::string::npos) << expected << " in " << arguments;
}

TEST(CrashCatcherTest, LinksPlantedForTheReportAndTheDemoAreNotFollowed)
{
    PlantedLinks links;
    // Links are placed under the names the helper is about to write, so following one would change
    // a file outside its folder.
    links.PlantFileLink("crash.txt");
    links.PlantFileLink("helper.dmo");
    const auto outcome = RunHelper(links.Inside(), "null", "record");
    ASSERT_FALSE(outcome.timedOut);
    EXPECT_TRUE(links.OutsideUntouched()) << links.Outside();
    // The link is still there, so the report did not replace it either.
    EXPECT_TRUE(std::filesystem::is_symlink(links.Inside() / "crash.txt"));
}

TEST(CrashCatcherTest, WithoutAnApplicationTheReportHasNoApplicationLinesAndNoSending)
{
    TempFolder folder;
    // The fault is the same null access as before, so the missing application is what makes the
    // difference.
    const auto outcome = RunHelper(folder.Path(), "null", "noapp");
    ASSERT_FALSE(outcome.timedOut);
    const std::string report = ReadFile(folder.Path() / "crash.txt");
    EXPECT_EQ(report.find("Product:"), std::string::npos);
    const std::string arguments = ReadFile(folder.Path() / "reporter-arguments.txt");
    EXPECT_EQ(arguments.find("-crashapp"), std::string::npos);
    EXPECT_EQ(arguments.find("-crashattach"), std::string::npos);
}

TEST(CrashCatcherTest, AFaultWhileTheReportIsMadeEndsTheProcessAtOnce)
{
    TempFolder folder;
    const auto outcome = RunHelper(folder.Path(), "null", "hookfault");
    ASSERT_FALSE(outcome.timedOut);
    // The status is that of an abort, 134, and not the 139 of the first fault. Ending within the
    // time limit also shows that the second fault does not start the handling over again.
    EXPECT_EQ(outcome.status, 128 + 6);
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "crash.txt"));
}

} // namespace
} // namespace Vorn
