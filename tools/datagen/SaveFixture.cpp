/*
 * Writes a player's state as the bytes of a save file. The state's children are flattened into a
 * list of lines, one value to a line, grouped in sections between a start and an end word. Values
 * carry no names in the file, so their meaning rests on position: the order of sections and of
 * fields within a record must stay as it is. The list becomes bytes only at the end.
 */
#include "tools/datagen/SaveFixture.h"

#include <tinyxml.h>

#include <string>
#include <vector>

namespace DataGen
{

namespace
{

// An attribute that is present but empty gets the fallback too.
std::string FixtureAttribute(const TiXmlElement& element, const char* name, const char* fallback)
{
    const char* value = element.Attribute(name);
    return value && *value ? value : fallback;
}

// The children of one kind, each with the attributes asked for (each line "empty" when unset,
// as the game writes empty words).
std::vector<std::string> Lines(const TiXmlElement& state, const char* kind,
                               std::initializer_list<std::pair<const char*, const char*>> fields,
                               const char* onlyList = nullptr)
{
    std::vector<std::string> lines;
    for (const TiXmlElement* child = state.FirstChildElement(kind); child;
         child = child->NextSiblingElement(kind))
    {
        if (onlyList && FixtureAttribute(*child, "list", "") != onlyList)
            continue;
        // Each child adds the same number of lines, set or not, which keeps records aligned: two
        // flags of two fields give four lines.
        for (const auto& [name, fallback] : fields)
            lines.push_back(FixtureAttribute(*child, name, fallback));
    }
    return lines;
}

// A section with no lines still gets both its words.
void AddSection(std::vector<std::string>& out, const std::string& word,
             const std::vector<std::string>& lines)
{
    out.push_back("start_" + word);
    out.insert(out.end(), lines.begin(), lines.end());
    out.push_back("end_" + word);
}

} // namespace

std::string SaveFixture::Bytes(const TiXmlElement& state)
{
    const std::string player = FixtureAttribute(state, "name", "Tester");
    std::vector<std::string> lines = {"active_user",     player,
                                      "start_user_info", player,
                                      "curent_level",    FixtureAttribute(state, "level", "empty")};
    // Goes over the zones once per list, so they come out grouped by list whatever their order in
    // the element.
    for (const char* list : {"unlocked", "disabled", "enabled"})
        AddSection(lines, std::string(list) + "_zones",
                Lines(state, "zone", {{"name", "empty"}}, list));
    AddSection(lines, "locked_zones", Lines(state, "locked", {{"zone", "empty_zone"}, {"text", "0"}}));
    // Added and deleted objects share one record layout of four lines.
    const std::initializer_list<std::pair<const char*, const char*>> placed = {
        {"level", "empty"}, {"image", "empty"}, {"pos", "0 0"}, {"layer", "254"}};
    AddSection(lines, "added_objects", Lines(state, "added", placed));
    AddSection(lines, "deleted_objects", Lines(state, "deleted", placed));
    AddSection(lines, "flags", Lines(state, "flag", {{"name", "empty"}, {"value", "empty"}}));
    AddSection(lines, "items",
            Lines(state, "item",
                  {{"name", "empty"}, {"image", ""}, {"x", "0"}, {"y", "0"}, {"text", "-1"}}));
    // The key is written before the id; this order is the file's, not that of the attributes.
    AddSection(lines, "cpc_info", Lines(state, "note", {{"key", "empty"}, {"id", "0"}}));
    lines.push_back("end_user_info");

    // A zero after each byte makes UTF-16 little-endian out of ASCII: "A" becomes 41 00. A
    // multi-byte UTF-8 character would turn into several separate characters, so values need to be
    // ASCII.
    std::string bytes;
    for (const std::string& line : lines)
        for (char c : line + "\n")
        {
            bytes += c;
            bytes += '\0';
        }
    return bytes;
}

} // namespace DataGen
