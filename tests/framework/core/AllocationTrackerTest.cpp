/*
 * Fills an allocation table by hand and checks that the leak report reaches both the file and the
 * debug output.
 */
#include "framework/core/AllocationTracker.h"
#include "framework/core/DebugOutput.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

using namespace Vorn;

TEST(AllocationTrackerTest, LeakReportCountsBytes)
{
    AllocationTracker tracker;
    tracker.Add(0x10, 1, "a.cpp", 3);
    tracker.Add(0x20, 2048, "b.cpp", 7);
    tracker.Add(0x30, 5, "c.cpp", 9);
    // A freed block must vanish from the list and the total: 1 + 2048 = 2049 bytes, shown as 2KB.
    tracker.Remove(0x30);
    std::string debug;
    // The sink refers to the local string, so the previous one must be back before the test
    // returns.
    auto previous = DebugOutput::SetSink([&](const std::string& text) { debug += text; });
    const std::string path = testing::TempDir() + "vorn-leaks.txt";
    tracker.WriteLeakReport(path);
    DebugOutput::SetSink(previous);
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    std::remove(path.c_str());
    EXPECT_NE(text.str().find("a.cpp(3) : Leak 1 byte\n"), std::string::npos);
    EXPECT_NE(text.str().find("b.cpp(7) : Leak 2048 bytes\n"), std::string::npos);
    EXPECT_EQ(text.str().find("c.cpp"), std::string::npos);
    EXPECT_NE(text.str().find("Total Unfreed: 2049 bytes (2KB)\n"), std::string::npos);
    EXPECT_NE(debug.find("Total Unfreed: 2049 bytes (2KB)"), std::string::npos);
}
