/*
 * Checks the report text and the list of unfired rows against one small set of tables.
 */
#include "CoverageReport.h"

#include <gtest/gtest.h>

namespace
{

using Table = Vorn::ScriptCoverage::Table;

// One table fired in part, one fired in full and one without rows, which still gets its 0/0 line.
// The total is 3 + 1 + 0 = 4 rows, of which 1 + 1 + 0 = 2 fired.
const std::vector<Table> kTables = {
    {"doors", {"north", "east", "south"}, {"east"}},
    {"levers", {"left"}, {"left"}},
    {"empty", {}, {}},
};

TEST(CoverageReportTest, ListsEachTablesCountAndTheRowsThatDidNotFire)
{
    EXPECT_EQ(VornTest::CoverageReport(kTables), "Script coverage:\n"
                                                 "  doors: 1/3 fired\n"
                                                 "    not fired: north\n"
                                                 "    not fired: south\n"
                                                 "  levers: 1/1 fired\n"
                                                 "  empty: 0/0 fired\n"
                                                 "  all tables: 2/4 fired\n");
    EXPECT_EQ(VornTest::UnfiredRows(kTables),
              (std::vector<std::string>{"doors / north", "doors / south"}));
}

} // namespace
