#include "platform/display/VerticalSyncWatch.h"

#include <gtest/gtest.h>

#include <vector>

namespace Vorn::Platform
{
namespace
{

constexpr int kEarly = VerticalSyncWatch::kEarlyInARow;

// A run of presents: count of them, each step ms after the one before.
struct Presents
{
    int count;
    uint32_t step;
    bool waited = true;
};

// Presents on a 60 Hz display (16 ms a refresh): a long enough row of waited presents closer
// than 12 ms apart shows that the display does not wait for the vertical blank.
TEST(VerticalSyncWatch, ARowOfEarlyWaitedPresentsMeansNoVerticalSync)
{
    struct Case
    {
        const char* what;
        uint32_t first;
        std::vector<Presents> runs;
        bool missing;
    };
    const Case cases[] = {
        {"paced by the vertical blank", 0, {{60, 16}, {60, 17}}, false},
        {"shown at once, every 10 ms", 0, {{kEarly + 1, 10}}, true},
        {"one early present short of the row", 0, {{kEarly, 10}}, false},
        {"a driver's queue filling, then paced", 0, {{4, 1}, {60, 16}}, false},
        {"a late present breaks the row", 0, {{kEarly, 5}, {1, 40}, {kEarly - 1, 5}}, false},
        {"presents that were not to wait", 0, {{60, 1, false}}, false},
        {"a present without the wait breaks the row",
         0,
         {{kEarly, 5}, {1, 1, false}, {kEarly, 5}},
         false},
        {"the clock wraps", 0xFFFFFFF0u, {{kEarly + 1, 10}}, true},
    };
    for (const Case& c : cases)
    {
        VerticalSyncWatch watch;
        uint32_t at = c.first;
        bool first = true;
        for (const Presents& run : c.runs)
            for (int i = 0; i < run.count; ++i, first = false)
            {
                at += first ? 0 : run.step;
                watch.Presented(run.waited, at, 16);
            }
        EXPECT_EQ(watch.Missing(), c.missing) << c.what;
    }
}

TEST(VerticalSyncWatch, TheVerdictStaysUntilReset)
{
    VerticalSyncWatch watch;
    for (uint32_t at = 0; at <= uint32_t(kEarly); ++at)
        watch.Presented(true, at, 16);
    ASSERT_TRUE(watch.Missing());
    watch.Presented(true, 100, 16);
    watch.Presented(false, 200, 16);
    EXPECT_TRUE(watch.Missing());
    watch.Reset();
    EXPECT_FALSE(watch.Missing());
}

} // namespace
} // namespace Vorn::Platform
