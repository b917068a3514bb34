/*
 * Loads a linker map into two ordered tables, one of symbols and one of source lines, both keyed
 * by section and offset, and then rewrites the addresses in a report from them. ReadLine feeds
 * ParseLine one line at a time under a shared byte budget, and the source file named by a heading
 * applies to the rows after it until the next heading. Annotate runs only after the whole map is
 * read, because each lookup needs the nearest entry below an address.
 */
#include "framework/diagnostics/MapFileAnnotator.h"

#include "framework/core/Strings.h"
#include "framework/diagnostics/LeadingDecimal.h"
#include "platform/crash/SymbolLookup.h"
#include "platform/system/DataFileOpener.h"
#include "platform/system/TextEncoding.h"

#include <algorithm>
#include <sstream>
#include <vector>

namespace Vorn
{

namespace
{

constexpr size_t kMaxNameLength = 4095;

bool IsHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

} // namespace

// The value is 32 bits wide, so digits beyond eight would push the first ones out; the callers
// here pass at most eight. After false, value holds the digits that came before the bad character.
bool MapFileAnnotator::ParseHex(const std::string& text, uint32_t& value)
{
    value = 0;
    for (char c : text)
    {
        if (!IsHexDigit(c))
            return false;
        // Setting bit 0x20 turns an upper-case letter into lower case: 'B' becomes 'b', which
        // gives 11.
        const uint32_t digit = c <= '9' ? uint32_t(c - '0') : uint32_t((c | 0x20) - 'a' + 10);
        value = value * 16 + digit;
    }
    return true;
}

void MapFileAnnotator::ReadMapFile(std::string& report, const std::filesystem::path& folder)
{
    // With an error code, a folder that can't be opened gives an iterator already at its end, so
    // maps stays empty and the report is left as it was.
    std::error_code error;
    std::vector<std::filesystem::path> maps;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
    {
        if (entry.path().extension() == ".map")
            maps.push_back(entry.path());
    }
    if (maps.empty())
        return;
    // Directory order is unspecified; taking the smallest path makes the choice repeatable.
    const std::filesystem::path& first = *std::min_element(maps.begin(), maps.end());
    std::string bytes;
    std::string problem;
    if (!Platform::DataFileOpener::Read(first, Platform::DataKind::SymbolMap, bytes, problem))
    {
        if (!problem.empty())
            Platform::DataFileOpener::Tell(Platform::Utf8ToCp1251(first.filename().string()),
                                           problem);
        return;
    }
    std::istringstream map(std::move(bytes));
    ReadMapFile(map, report);
}

void MapFileAnnotator::ReadMapFile(std::istream& map, std::string& report)
{
    Tables tables;
    std::string sourceFile;
    std::string line;
    size_t budget = kMaxMapFileBytes;
    while (ReadLine(map, line, budget))
        ParseLine(line, sourceFile, tables);
    Annotate(report, tables);
}

// Every byte taken from the stream lowers budget, including those of skipped lines. A last line
// without a line feed is still returned; false comes only when no byte could be read.
bool MapFileAnnotator::ReadLine(std::istream& map, std::string& line, size_t& budget)
{
    for (;;)
    {
        line.clear();
        bool readAny = false;
        bool tooLong = false;
        int c = 0;
        while (budget > 0 && (c = map.get()) != std::char_traits<char>::eof())
        {
            --budget;
            readAny = true;
            if (c == '\n')
                break;
            // One character more than the limit is stored, so that a line of 4095 characters plus
            // a CR still passes once the CR is removed.
            if (line.size() <= kMaxLineLength)
                line.push_back(char(c));
            else
                tooLong = true;
        }
        if (!readAny)
            return false;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!tooLong && line.size() <= kMaxLineLength)
            return true;
    }
}

void MapFileAnnotator::ParseLine(const std::string& line, std::string& sourceFile, Tables& tables)
{
    // The length check keeps the fixed columns below inside the line. A line with a colon in
    // column 5 ends here even when its fields don't parse, so it never reaches the line-number
    // code.
    if (line.size() > 22 && line[5] == ':')
    {
        uint32_t section = 0;
        uint32_t offset = 0;
        const size_t nameEnd = line.find(' ', 21);
        // The name runs from column 21 to the next space, which must be present. When two symbols
        // share an address, the later one replaces the earlier.
        if (ParseHex(line.substr(1, 4), section) && ParseHex(line.substr(6, 8), offset) &&
            line[20] == ' ' && nameEnd != std::string::npos)
            tables.symbols[{section, offset}] = line.substr(21, nameEnd - 21);
        return;
    }
    if (line.compare(0, 12, "Line numbers") == 0)
    {
        // The first "(" and the last ")" are used, so parentheses inside the path survive. A
        // heading such as "Line numbers for a.obj(src\a.cpp)" gives "src\a.cpp"; an empty result
        // switches off row parsing until the next heading.
        const size_t open = line.find('(');
        const size_t close = line.rfind(')');
        const size_t start = open == std::string::npos ? 0 : open + 1;
        const size_t end = close == std::string::npos ? line.size() : close;
        sourceFile = end > start ? line.substr(start, end - start) : std::string();
        return;
    }
    if (!sourceFile.empty() && line.size() == 80)
        ParseLineNumbers(line, sourceFile, tables);
}

void MapFileAnnotator::ParseLineNumbers(const std::string& line, const std::string& sourceFile,
                                        Tables& tables)
{
    for (size_t field = 0; field < 80; field += 20)
    {
        uint32_t section = 0;
        uint32_t offset = 0;
        // Within an entry the line number takes characters 0 to 5, the section 7 to 10 and the
        // offset 12 to 19. An entry that isn't hexadecimal there is skipped alone.
        if (ParseHex(line.substr(field + 7, 4), section) &&
            ParseHex(line.substr(field + 12, 8), offset))
            tables.lines[{section, offset}] = {sourceFile, LeadingDecimal(line.substr(field, 6))};
    }
}

template <class Value>
const std::pair<const MapFileAnnotator::Key, Value>*
MapFileAnnotator::FindBelow(const std::map<Key, Value>& table, const Key& key)
{
    // upper_bound gives the first key above the address, so the entry before it is the nearest at
    // or below: with offsets 0x1000 and 0x1040 in the table, 0x1010 finds 0x1000.
    auto above = table.upper_bound(key);
    if (above == table.begin())
        return nullptr;
    const auto& found = *std::prev(above);
    // Without the section check, an address before the first entry of its section would get the
    // last entry of an earlier section.
    return found.first.first == key.first ? &found : nullptr;
}

void MapFileAnnotator::Annotate(std::string& report, const Tables& tables)
{
    // Starting at 4 guarantees four characters before the colon, so colon - 4 can't wrap below
    // zero.
    size_t colon = report.find(':', 4);
    while (colon != std::string::npos)
    {
        Key key;
        const auto* symbol = ParseHex(report.substr(colon - 4, 4), key.first) &&
                                     ParseHex(report.substr(colon + 1, 8), key.second)
                                 ? FindBelow(tables.symbols, key)
                                 : nullptr;
        if (!symbol)
        {
            colon = report.find(':', colon + 1);
            continue;
        }
        std::string text =
            Platform::SymbolLookup::Demangle(symbol->second).substr(0, kMaxNameLength);
        if (key.second != symbol->first.second)
            text += FormatString("+0x%X", key.second - symbol->first.second);
        if (const auto* line = FindBelow(tables.lines, key))
            text += FormatString("\r\n    %s line %d +0x%X", line->second.file.c_str(),
                                 line->second.line, key.second - line->first.second);
        // The 13 characters are four section digits, the colon and eight offset digits. With a
        // symbol at 0001:00001000, "0001:00001010" becomes its name followed by "+0x10".
        report.replace(colon - 4, 13, text);
        // The search resumes behind the inserted text, so colons in a name like "A::B" or in a
        // source path aren't examined as addresses. The lower bound of 4 keeps colon - 4 valid
        // after a very short replacement.
        colon = report.find(':', std::max<size_t>(colon - 4 + text.size(), 4));
    }
}

} // namespace Vorn
