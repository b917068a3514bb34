/*
 * Turns script coverage tables into a readable report and into a flat list of the rows that did
 * not fire. Both public functions take their rows from the same filter, so the rows named under a
 * table in the report are the ones the list gives for it.
 */
#include "CoverageReport.h"

#include <sstream>

namespace VornTest
{

namespace
{

using Table = Vorn::ScriptCoverage::Table;

std::vector<std::string> Unfired(const Table& table)
{
    std::vector<std::string> rows;
    for (const std::string& row : table.rows)
        if (!table.fired.count(row))
            rows.push_back(row);
    return rows;
}

} // namespace

std::string CoverageReport(const std::vector<Table>& tables)
{
    std::ostringstream out;
    out << "Script coverage:\n";
    size_t total = 0;
    size_t fired = 0;
    for (const Table& table : tables)
    {
        const std::vector<std::string> unfired = Unfired(table);
        // Counted from the table's own rows, so a fired name that is not among them cannot raise
        // the count above the row total.
        const size_t firedRows = table.rows.size() - unfired.size();
        out << "  " << table.name << ": " << firedRows << "/" << table.rows.size() << " fired\n";
        for (const std::string& row : unfired)
            out << "    not fired: " << row << "\n";
        total += table.rows.size();
        fired += firedRows;
    }
    out << "  all tables: " << fired << "/" << total << " fired\n";
    return out.str();
}

std::vector<std::string> UnfiredRows(const std::vector<Table>& tables)
{
    std::vector<std::string> rows;
    for (const Table& table : tables)
        for (const std::string& row : Unfired(table))
            rows.push_back(table.name + " / " + row);
    return rows;
}

} // namespace VornTest
