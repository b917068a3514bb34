/*
 * Checks the register of script tables and the marks on the rows that fired. The register is
 * static and shared by the whole test process, so these tests use table names of their own and
 * look up just those.
 */
#include "game/story/ScriptCoverage.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{

using Vorn::ScriptCoverage;
using Strings = std::vector<std::string>;

// Returns null for a table that was not registered, so callers assert the result before reading
// its rows.
const ScriptCoverage::Table* Find(const std::string& name)
{
    const auto& tables = ScriptCoverage::Tables();
    const auto found = std::find_if(tables.begin(), tables.end(),
                                    [&](const ScriptCoverage::Table& t) { return t.name == name; });
    return found == tables.end() ? nullptr : &*found;
}

TEST(ScriptCoverageTest, ATableKeepsItsRowsInOrderAndMarksTheOnesThatFired)
{
    ScriptCoverage::Register("test doors", {"north", "east", "south"});
    ScriptCoverage::Register("test doors", {"east", "west"}); // a row registered twice is kept once
    ScriptCoverage::Fire("test doors", "east");
    ScriptCoverage::Fire("test doors", "east");
    ScriptCoverage::Fire("test doors", "cellar"); // fired without being registered: added

    const ScriptCoverage::Table* doors = Find("test doors");
    ASSERT_TRUE(doors);
    EXPECT_EQ(doors->rows, (Strings{"north", "east", "south", "west", "cellar"}));
    EXPECT_EQ(ScriptCoverage::FiredRows("test doors"), (std::set<std::string>{"east", "cellar"}));
    EXPECT_TRUE(ScriptCoverage::FiredRows("test nothing").empty());

    // Reset drops the fired marks but keeps the tables, so the five rows, with the added "cellar",
    // are still there.
    ScriptCoverage::Reset();
    EXPECT_EQ(Find("test doors")->rows.size(), 5u);
    EXPECT_TRUE(ScriptCoverage::FiredRows("test doors").empty());
}

TEST(ScriptCoverageTest, TableRowsRegisterWhenMadeAndFireByIndexOrName)
{
    const ScriptCoverage::Rows rows("test levers", {"left", "right"});
    ASSERT_TRUE(Find("test levers"));
    EXPECT_EQ(Find("test levers")->rows, (Strings{"left", "right"}));
    // The index counts from 0 in the order given to the constructor, so 1 is "right".
    rows.Fire(1);
    EXPECT_EQ(ScriptCoverage::FiredRows("test levers"), (std::set<std::string>{"right"}));
    rows.Fire("left");
    EXPECT_EQ(ScriptCoverage::FiredRows("test levers"), (std::set<std::string>{"left", "right"}));
}

} // namespace
