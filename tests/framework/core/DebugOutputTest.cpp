#include "framework/core/DebugOutput.h"

#include "tests/platform/system/ScopedVariable.h"

#include <gtest/gtest.h>

#include <string>

using Vorn::DebugOutput;

// Only VORN_DEBUG_OUTPUT=1 sends the debug output to stderr; "0", empty, other words and no
// variable keep it off.
TEST(DebugOutputTest, OnlyOneTurnsTheOutputOn)
{
    const struct
    {
        const char* value; // null: unset
        bool shown;
    } cases[] = {{nullptr, false}, {"", false}, {"0", false}, {"1", true}, {"yes", false}};
    for (const auto& c : cases)
    {
        ScopedVariable flag("VORN_DEBUG_OUTPUT", c.value);
        testing::internal::CaptureStderr();
        DebugOutput::Write("statistics\n");
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.shown ? "statistics\n" : "")
            << (c.value ? c.value : "unset");
    }
}
