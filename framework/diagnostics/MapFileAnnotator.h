#pragma once

#include <cstdint>
#include <filesystem>
#include <istream>
#include <map>
#include <string>
#include <utility>

namespace Vorn
{

// Replaces the logical addresses of a crash report ("SSSS:OOOOOOOO") by function names
// and source lines from a linker map file in the working folder: symbol lines with the
// logical address in columns 1 to 13 and the decorated name from column 21, blocks of
// line numbers headed "Line numbers" with the source file in parentheses, and rows of
// four 20-character line-number entries.
class MapFileAnnotator
{
public:
    // Longer lines are skipped whole.
    static constexpr size_t kMaxLineLength = 4095;
    // What follows in a larger file is not read.
    static constexpr size_t kMaxMapFileBytes = 64 * 1024 * 1024;

    // Reads the first "*.map" file of the folder, by name, and annotates the report;
    // without one the report is unchanged.
    static void ReadMapFile(std::string& report, const std::filesystem::path& folder = ".");
    static void ReadMapFile(std::istream& map, std::string& report);

    // Hexadecimal digits only; the empty text gives true and 0.
    static bool ParseHex(const std::string& text, uint32_t& value);

private:
    using Key = std::pair<uint32_t, uint32_t>;
    struct SourceLine
    {
        std::string file;
        int line = 0;
    };
    struct Tables
    {
        std::map<Key, std::string> symbols;
        std::map<Key, SourceLine> lines;
    };

    static bool ReadLine(std::istream& map, std::string& line, size_t& budget);
    static void ParseLine(const std::string& line, std::string& sourceFile, Tables& tables);
    static void ParseLineNumbers(const std::string& line, const std::string& sourceFile,
                                 Tables& tables);
    static void Annotate(std::string& report, const Tables& tables);
    // The entry with the greatest key not above key, in key's section; null when none.
    template <class Value>
    static const std::pair<const Key, Value>* FindBelow(const std::map<Key, Value>& table,
                                                        const Key& key);
};

} // namespace Vorn
