/*
 * Re-reads the source files of registered sites and stores the values now written there. The first
 * ReparseModVals call fills the source map from the site table; each call then runs every file in
 * use through ModValLexer, pairs the sites found with the known ones by line number, and has the
 * value parsed into the site's record. Registration marks a file as in use, and files without a
 * registered site are passed over. A failure ends the pass, but values already stored stay.
 */
#include "framework/diagnostics/ModValStore.h"

#include "framework/core/Paths.h"
#include "framework/core/Strings.h"
#include "framework/diagnostics/ModValHost.h"
#include "framework/diagnostics/ModValLexer.h"
#include "framework/diagnostics/ModValParsers.h"
#include "platform/system/DataFileOpener.h"
#include "platform/system/FileSystem.h"

#include <list>
#include <sstream>

namespace Vorn
{

namespace
{

// The value records of registered sites; they live until the program ends.
std::list<ModValRecord>& Records()
{
    // Sites keep plain pointers to their records, so the container must not move elements when it
    // grows; a list doesn't, a vector would.
    static std::list<ModValRecord> records;
    return records;
}

} // namespace

ModValStore::SourceMap& ModValStore::ModValSourceMap()
{
    static SourceMap map;
    return map;
}

std::vector<ModValSite*>& ModValStore::Sites()
{
    static std::vector<ModValSite*> sites;
    return sites;
}

// Zeroing the time makes the next ReparseModVals enter the sites again. The site table and the
// records stay, so record pointers held by sites remain valid.
void ModValStore::Clear()
{
    ModValSourceMap().clear();
    lastParseTime = 0;
}

void ModValStore::FindModValMarkers()
{
    for (ModValSite* site : Sites())
    {
        std::string path = site->siteText;
        int32_t sequence = 0;
        int32_t line = 0;
        // Indexing creates the file's entry or reuses the one made by registration, whose inUse
        // mark is kept. A site text without the two numbers is left out.
        if (SplitTrailingPair(path, &sequence, &line))
            ModValSourceMap()[path].sites[sequence] = {site, line};
    }
}

// Each call adds a fresh record and points the site at it; an earlier record of the same site
// stays in the list but no longer receives values.
ModValRecord* ModValStore::RegisterModValSite(ModValSite* site)
{
    std::string path = site->siteText;
    SplitTrailingPair(path, nullptr, nullptr);
    ModValSourceMap()[path].inUse = true;
    site->record = &Records().emplace_back();
    site->registration = 0;
    return site->record;
}

bool ModValStore::ReparseModVals()
{
    if (lastParseTime == 0)
    {
        // The program file's own time is the first baseline, so a source saved after the program
        // was written counts as changed.
        lastParseTime = GetFileModifiedTime(Platform::ProgramFile().string());
        FindModValMarkers();
    }
    bool changed = false;
    std::string parsed;
    for (auto& [path, entry] : ModValSourceMap())
    {
        if (!entry.inUse)
            continue;
        const int64_t modified = GetFileModifiedTime(path);
        // The baseline rises inside the loop. With a baseline of 100 and files dated 120 and 110,
        // the second no longer looks newer, but changed is already set and every file in use is
        // parsed whatever its date.
        if (modified > lastParseTime)
        {
            lastParseTime = modified;
            changed = true;
        }
        parsed += (parsed.empty() ? "" : "\r\n  ") + path;
        if (!ParseSourceFile(path, entry))
            return false;
    }
    if (changed)
        return true;
    ModValHost::Show("WARNING: No file changes detected.  Files parsed: \r\n  " +
                         (parsed.empty() ? std::string("none") : parsed),
                     "MODVAL WARNING!", ModValHost::Icon::Warning);
    return false;
}

bool ModValStore::ParseSourceFile(const std::string& path, SourceEntry& entry)
{
    std::string bytes;
    std::string problem;
    if (!Platform::DataFileOpener::Read(path, Platform::DataKind::TuningSource, bytes, problem))
    {
        ModValHost::Show("ERROR: Unable to open " + path + " for reparsing.", "MODVAL ERROR!",
                         ModValHost::Icon::Error);
        return false;
    }
    std::istringstream file(std::move(bytes));
    ModValLexer lexer(file);
    // The walk works like a merge: the lexer delivers sites by rising line, and the map by
    // sequence number, so sequence numbers must follow line order within a file.
    auto cursor = entry.sites.begin();
    ModValLexer::Site found;
    while (lexer.NextSite(found))
    {
        while (cursor != entry.sites.end() && cursor->second.line < found.line)
            ++cursor;
        // A site in the source that the table doesn't list is ignored.
        if (cursor == entry.sites.end() || cursor->second.line != found.line)
            continue;
        ModValSite* site = cursor->second.site;
        ++cursor;
        if (!StoreSiteValue(path, found.line, found.valueText, site))
            return false;
    }
    // NextSite returns false both at the end of the file and at an error, so only GetError tells
    // them apart.
    switch (lexer.GetError())
    {
    case ModValLexer::Error::None:
        return true;
    case ModValLexer::Error::Quotes:
        ShowParseError("ERROR in %s on line %d: Error parsing quotes", path, lexer.GetLine());
        return false;
    case ModValLexer::Error::LineComment:
        ShowParseError("ERROR in %s on line %d: Error parsing c++ comment", path, lexer.GetLine());
        return false;
    case ModValLexer::Error::BlockComment:
        ShowParseError("ERROR in %s on line %d: Error parsing c comment", path, lexer.GetLine());
        return false;
    }
    return false;
}

bool ModValStore::StoreSiteValue(const std::string& path, int line, const std::string& valueText,
                                 ModValSite* site)
{
    std::string text;
    int32_t integer = 0;
    double real = 0.0;
    // The first parser that succeeds ends the chain, and the other values keep their defaults:
    // "5)" stores integer 5 and real 0.0, while "5.0)" stores real 5.0 and integer 0.
    if (!ParseModValString(valueText, text) && !ParseModValInt(valueText, integer) &&
        !ParseModValDouble(valueText, real))
    {
        ShowParseError("ERROR in %s on line %d.  Parsing Error.", path, line);
        return false;
    }
    // One registered site puts the whole file in use, so others in it may still lack a record, and
    // the pointer is dereferenced next. The file's map entry already exists, and a map insertion
    // wouldn't disturb the caller's iteration anyway.
    if (site->registration != 0)
        RegisterModValSite(site);
    ModValRecord& record = *site->record;
    record.realValue = real;
    record.intValue = integer;
    record.textValue = text;
    record.valid = true;
    return true;
}

// format must take a string and then an int, in that order.
void ModValStore::ShowParseError(const char* format, const std::string& path, int line)
{
    ModValHost::Show(FormatString(format, path.c_str(), line), "MODVAL ERROR",
                     ModValHost::Icon::Error);
}

} // namespace Vorn
