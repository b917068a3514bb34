/*
 * Tests the judge of ways back with one list of zones, in which a single zone breaks the rule and
 * the others each miss one of its conditions.
 */
#include "WayBackCheck.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using Zone = VornTest::GameProbe::Zone;

Zone Way(const std::string& name, const std::string& target, const std::wstring& text,
         bool enabled = true, bool locked = false)
{
    Zone zone;
    zone.name = name;
    zone.target = target;
    zone.text = text;
    zone.enabled = enabled;
    zone.locked = locked;
    return zone;
}

// Only an open way whose tooltip begins with "Back" to a level not yet shown is a problem.
TEST(WayBackCheckTest, AWaySaysBackOnlyToALevelShownBefore)
{
    const std::vector<std::string> history = {"data/levels/yard.xml", "data/levels/toilet.xml"};
    // The yard passes although its target has a capital letter, as the history is searched in
    // lower case. "Backyard" is another word than "back", and "Back wall" has no target to look
    // for.
    const std::vector<Zone> zones = {
        Way("to_bar", "data/levels/Bar.xml", L"Back to the bar table"),
        Way("to_yard", "data/levels/Yard.xml", L"Back to the farm yard"),
        Way("to_cellar", "data/levels/cellar.xml", L"To the cellar"),
        Way("to_attic", "data/levels/attic.xml", L"Back to the attic", false),
        Way("to_roof", "data/levels/roof.xml", L"Back to the roof", true, true),
        Way("to_backyard", "data/levels/backyard.xml", L"Backyard"),
        Way("look", "", L"Back wall"),
    };
    // Comparing the whole list also checks the message's wording.
    EXPECT_EQ(VornTest::WayBackCheck::Judge("data/levels/toilet.xml", zones, history),
              std::vector<std::string>{"data/levels/toilet.xml: the way to_bar says \"Back to the "
                                       "bar table\" before data/levels/Bar.xml was shown"});
}

} // namespace
