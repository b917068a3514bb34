/*
 * Keeps one process-wide list of tables, each with its known rows and the set of those that fired.
 * Registering and firing both go through TableNamed, which makes a table on first mention, so
 * either may come first. Rows binds a table name to its row names and passes its calls on to the
 * static functions.
 */
#include "game/story/ScriptCoverage.h"

#include <algorithm>
#include <utility>

namespace Vorn
{

namespace
{

// Never destroyed: a board that goes away late at exit may still mark a row.
std::vector<ScriptCoverage::Table>& AllTables()
{
    // Made on the first call, so static initialisers of other files can register in whatever order
    // they run.
    static auto* tables = new std::vector<ScriptCoverage::Table>;
    return *tables;
}

// The reference holds only until another table is added, since the push_back may move the
// elements.
ScriptCoverage::Table& TableNamed(const std::string& name)
{
    std::vector<ScriptCoverage::Table>& tables = AllTables();
    const auto found = std::find_if(tables.begin(), tables.end(),
                                    [&](const ScriptCoverage::Table& t) { return t.name == name; });
    if (found != tables.end())
        return *found;
    tables.push_back({name, {}, {}});
    return tables.back();
}

void AddRow(ScriptCoverage::Table& table, const std::string& row)
{
    if (std::find(table.rows.begin(), table.rows.end(), row) == table.rows.end())
        table.rows.push_back(row);
}

} // namespace

bool ScriptCoverage::Register(const std::string& table, const std::vector<std::string>& rows)
{
    Table& entry = TableNamed(table);
    for (const std::string& row : rows)
        AddRow(entry, row);
    return true;
}

void ScriptCoverage::Fire(const std::string& table, const std::string& row)
{
    Table& entry = TableNamed(table);
    // The insert reports true only for a row's first firing since the last reset, so repeats skip
    // the linear search in AddRow.
    if (entry.fired.insert(row).second)
        AddRow(entry, row);
}

std::set<std::string> ScriptCoverage::FiredRows(const std::string& table)
{
    for (const Table& entry : AllTables())
        if (entry.name == table)
            return entry.fired;
    return {};
}

void ScriptCoverage::Reset()
{
    for (Table& table : AllTables())
        table.fired.clear();
}

ScriptCoverage::Rows::Rows(std::string tableName, std::vector<std::string> rowNames)
    : table(std::move(tableName)), rows(std::move(rowNames))
{
    Register(table, rows);
}

void ScriptCoverage::Rows::Fire(size_t index) const
{
    // The index is not checked: it must be below the number of names given to the constructor.
    ScriptCoverage::Fire(table, rows[index]);
}

void ScriptCoverage::Rows::Fire(const std::string& row) const
{
    ScriptCoverage::Fire(table, row);
}

const std::vector<ScriptCoverage::Table>& ScriptCoverage::Tables()
{
    return AllTables();
}

} // namespace Vorn
