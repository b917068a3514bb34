#include "platform/display/VerticalSyncWatch.h"

#include <gtest/gtest.h>

#include <vector>

namespace Vorn::Platform
{
namespace
{

struct Present
{
    bool waited;
    uint32_t at;
};

// Presents on a 60 Hz display (16 ms a refresh): waited ones closer than 12 ms apart, three
// in a row, show that the display does not wait for the vertical blank.
TEST(VerticalSyncWatch, ThreeEarlyWaitedPresentsInARowMeanNoVerticalSync)
{
    struct Case
    {
        const char* what;
        std::vector<Present> presents;
        bool missing;
    };
    const Case cases[] = {
        {"paced by the vertical blank",
         {{true, 0}, {true, 16}, {true, 33}, {true, 50}, {true, 66}},
         false},
        {"shown at once, every 10 ms", {{true, 0}, {true, 10}, {true, 20}, {true, 30}}, true},
        {"two early, then a late one",
         {{true, 0}, {true, 5}, {true, 10}, {true, 40}, {true, 45}},
         false},
        {"presents that were not to wait", {{false, 0}, {false, 1}, {false, 2}, {false, 3}}, false},
        {"a present without the wait breaks the row",
         {{true, 0}, {true, 5}, {true, 10}, {false, 11}, {true, 12}, {true, 13}},
         false},
        {"the clock wraps",
         {{true, 0xFFFFFFF0u}, {true, 0xFFFFFFFAu}, {true, 4}, {true, 14}},
         true},
    };
    for (const Case& c : cases)
    {
        VerticalSyncWatch watch;
        for (const Present& present : c.presents)
            watch.Presented(present.waited, present.at, 16);
        EXPECT_EQ(watch.Missing(), c.missing) << c.what;
    }
}

TEST(VerticalSyncWatch, TheVerdictStaysUntilReset)
{
    VerticalSyncWatch watch;
    for (uint32_t at : {0u, 1u, 2u, 3u})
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
