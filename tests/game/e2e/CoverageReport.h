#pragma once

#include "game/story/ScriptCoverage.h"

#include <string>
#include <vector>

namespace VornTest
{

// The script coverage of a run as text: per table the rows fired out of the rows it has, and
// under it every row that did not fire; a total at the end.
std::string CoverageReport(const std::vector<Vorn::ScriptCoverage::Table>& tables);

// The rows that did not fire, as "table / row", tables and rows in their order.
std::vector<std::string> UnfiredRows(const std::vector<Vorn::ScriptCoverage::Table>& tables);

} // namespace VornTest
