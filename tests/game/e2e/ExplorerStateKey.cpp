/*
 * Turns the part of a play's progress that the save's lines leave out into text that can be
 * compared as a string, and shows how two such texts differ. The full key is the shorter state
 * part with the levels and then the leads appended, so a change to the shorter part alters both.
 * Leads come from matching the texts read against the manifest, which is held by reference and
 * must outlive the key object.
 */
#include "ExplorerStateKey.h"

#include "game/lint/ThingNames.h"
#include "game/story/UserProfile.h"
#include "platform/system/TextEncoding.h"

#include <algorithm>
#include <sstream>

namespace VornTest
{

namespace
{

// Some text read names both.
bool NamedTogether(const std::set<std::wstring>& read, const std::string& thing,
                   const std::string& place)
{
    // An item or zone lacking either name gives no lead, whatever was read.
    if (thing.empty() || place.empty())
        return false;
    const std::wstring wideThing = Vorn::Platform::Utf8ToWide(thing);
    const std::wstring widePlace = Vorn::Platform::Utf8ToWide(place);
    return std::any_of(read.begin(), read.end(),
                       [&](const std::wstring& text) {
                           return Vorn::ThingNames::Names(text, wideThing) &&
                                  Vorn::ThingNames::Names(text, widePlace);
                       });
}

} // namespace

std::string ExplorerStateKey::StateLines(const Vorn::UserProfile* profile,
                                         const TextStatesWatched::Memory& memory)
{
    // Each section starts with a newline, so it can be appended straight to other lines; without a
    // profile the label stands alone.
    std::string key = "\nnotes in order:";
    if (profile)
        for (const auto& note : profile->GetCpcNotes())
            key += " " + std::to_string(note.noteId);
    key += "\never held:";
    for (const std::string& item : memory.held)
        key += " " + item;
    return key;
}

std::string ExplorerStateKey::Lines(const Vorn::UserProfile* profile,
                                    const TextStatesWatched::Memory& memory) const
{
    std::string key = StateLines(profile, memory) + "\nstood on:";
    for (const std::string& level : memory.levels)
        key += " " + level;
    return key + Leads(memory.read);
}

// Whole lines are compared, so "ever held: lamp" against "ever held: lamp rope" gives both a "-"
// and a "+" line, sorted within each group.
std::string ExplorerStateKey::Difference(const std::string& before, const std::string& after)
{
    const auto lines = [](const std::string& key)
    {
        std::multiset<std::string> all;
        std::istringstream in(key);
        for (std::string line; std::getline(in, line);)
            all.insert(line);
        return all;
    };
    const std::multiset<std::string> was = lines(before), is = lines(after);
    std::string difference;
    for (const std::string& line : was)
        if (!is.count(line))
            difference += "\n  - " + line;
    for (const std::string& line : is)
        if (!was.count(line))
            difference += "\n  + " + line;
    return difference;
}

// Leads follow the manifest's order, so the order of reading doesn't matter.
std::string ExplorerStateKey::Leads(const std::set<std::wstring>& read) const
{
    std::string key = "\nled to:";
    for (const auto& item : manifest.items)
    {
        // One text must name both: "The rusty key is in the barn." adds "rusty_key@found".
        if (NamedTogether(read, item.called, item.foundAt))
            key += " " + item.name + "@found";
        // Zone ids the manifest doesn't know are passed over.
        for (const std::string& zone : item.usedAt)
            if (const auto* used = manifest.FindZone(zone);
                used && NamedTogether(read, item.called, used->called))
                key += " " + item.name + "@" + zone;
    }
    return key;
}

} // namespace VornTest
