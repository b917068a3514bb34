/*
 * Runs a table of small maps through the route search, building a new LevelRoutes for each case so
 * that no link leaks into the next.
 */
#include "LevelRoutes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using VornTest::LevelRoutes;

struct Way
{
    const char* from;
    const char* to;
    const char* zone;
};

struct RouteCase
{
    const char* what;
    // Added in this order, which matters when two entries join the same pair of levels: the
    // earlier zone wins.
    std::vector<Way> ways;
    const char* from;
    const char* to;
    const char* zone;
};

// The zone clicked first on the way with the fewest levels, none where no way is known.
TEST(LevelRoutesTest, NamesTheFirstZoneOfTheShortestWayKnown)
{
    // In the attic case the way through hole takes two links and the one through yard and shed
    // three, so "down" is expected and "go_yard" would be wrong.
    const std::vector<RouteCase> cases = {
        {"one step", {{"road", "yard", "go_yard"}}, "road", "yard", "go_yard"},
        {"two steps",
         {{"road", "yard", "go_yard"}, {"yard", "shed", "go_shed"}},
         "road",
         "shed",
         "go_yard"},
        {"the shorter of two ways",
         {{"road", "yard", "go_yard"},
          {"yard", "shed", "go_shed"},
          {"shed", "attic", "up"},
          {"road", "hole", "down"},
          {"hole", "attic", "climb"}},
         "road",
         "attic",
         "down"},
        {"a way only back", {{"yard", "road", "go_road"}}, "road", "yard", ""},
        {"already there", {{"road", "yard", "go_yard"}}, "road", "road", ""},
        {"the first zone seen kept",
         {{"road", "yard", "go_yard"}, {"road", "yard", "other"}},
         "road",
         "yard",
         "go_yard"},
        {"a level never left", {{"road", "yard", "go_yard"}}, "attic", "yard", ""},
    };
    for (const RouteCase& c : cases)
    {
        // Names the case in a failure, since the cases share one assertion.
        SCOPED_TRACE(c.what);
        LevelRoutes routes;
        for (const Way& way : c.ways)
            routes.Add(way.from, way.to, way.zone);
        EXPECT_EQ(routes.FirstZone(c.from, c.to), c.zone);
    }
}

} // namespace
