#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Vorn
{

// The value of a tunable site, as the code at the site reads it.
struct ModValRecord
{
    bool valid = false;
    int32_t intValue = 0;
    double realValue = 0.0;
    std::string textValue;
};

// A tunable site of a source file: "M(value)" or "M1(value)" to "M9(value)". The code
// at the site lists it in ModValStore::Sites and registers it before its file can be
// re-read.
struct ModValSite
{
    // Not 0 until the site is registered, 0 after.
    uint8_t registration = 1;
    ModValRecord* record = nullptr;
    // The source path directly followed by the site's sequence number, "," and its line
    // number ("tuning/board12,340"); the path must not end in a digit.
    const char* siteText = "";
};

// The live-tuning store: on the developer key it re-reads every source file whose
// sites are in use, parses the value written at each site and stores it in the site's
// record. Sites come from an explicit table of this program (no source of the game
// declares one, so the key ends with the "none" warning); nothing scans or patches the
// program image.
class ModValStore
{
public:
    struct SiteEntry
    {
        ModValSite* site = nullptr;
        int32_t line = 0;
    };
    struct SourceEntry
    {
        bool inUse = false;
        // By sequence number.
        std::map<int32_t, SiteEntry> sites;
    };
    using SourceMap = std::map<std::string, SourceEntry>;

    // Re-reads the source files in use; true when at least one of them changed since
    // the last parse and every file parsed. Warnings and errors go to ModValHost.
    static bool ReparseModVals();
    // Marks the site's file in use and gives the site a new value record.
    static ModValRecord* RegisterModValSite(ModValSite* site);
    // Enters the sites of the table in the source map.
    static void FindModValMarkers();
    static SourceMap& ModValSourceMap();

    // The program's table of tunable sites; empty in the game.
    static std::vector<ModValSite*>& Sites();
    // Back to the state at program start (tests).
    static void Clear();

private:
    static bool ParseSourceFile(const std::string& path, SourceEntry& entry);
    static bool StoreSiteValue(const std::string& path, int line, const std::string& valueText,
                               ModValSite* site);
    static void ShowParseError(const char* format, const std::string& path, int line);

    static inline int64_t lastParseTime = 0;
};

} // namespace Vorn
