#pragma once

#include <set>
#include <string>
#include <vector>

namespace Vorn
{

// Which rows of the story's script tables ran in this process. Each table registers its rows
// once, from a static initialiser of the file that holds it, and marks a row when it fires:
// a set insert, nothing printed. The end-to-end test reads it for its coverage report; the
// game never does. Game logic runs on one thread, so the recorder takes no lock.
class ScriptCoverage
{
public:
    // A table's rows, registered when made (at namespace scope in the table's file) and
    // fired by their index or name.
    class Rows
    {
    public:
        Rows(std::string table, std::vector<std::string> rows);
        void Fire(size_t index) const;
        void Fire(const std::string& row) const;
        const std::string& operator[](size_t index) const { return rows[index]; }

    private:
        std::string table;
        std::vector<std::string> rows;
    };

    struct Table
    {
        std::string name;
        std::vector<std::string> rows; // in registration order, each once
        std::set<std::string> fired;
    };

    // Adds the rows to the table, made on first use. Returns true, so a table can register
    // itself in a static initialiser.
    static bool Register(const std::string& table, const std::vector<std::string>& rows);
    // Marks the row as fired; a row that was never registered is added to its table.
    static void Fire(const std::string& table, const std::string& row);
    // The rows of the table fired since the last reset.
    static std::set<std::string> FiredRows(const std::string& table);
    // Forgets what fired; the tables and their rows stay.
    static void Reset();
    // The tables in registration order.
    static const std::vector<Table>& Tables();
};

} // namespace Vorn
