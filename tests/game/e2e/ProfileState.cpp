/*
 * Turns a player's progress into a multiset of text lines, once from the live profile and once
 * from a sample's XML element, and compares the two. Both readers have to spell a fact in exactly
 * the same way, so the small helpers at the top fix the form of paths, numbers and positions.
 * Compare crosses the profile's lines off the wanted ones and reports what is left on either side,
 * followed by the profile written out as XML. The multiset makes repeated entries count, while the
 * order in which things happened does not matter.
 */
#include "ProfileState.h"

#include "framework/core/Strings.h"
#include "game/dialogs/NotepadButton.h"
#include "game/story/UserProfile.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace VornTest
{

namespace
{

// Shared by both readers and IsNote, so the prefix that is written and the prefix that is tested
// cannot drift apart.
constexpr char kNoteLine[] = "note ";

std::string Folded(const std::string& path)
{
    return Vorn::LowerCaseCp1251(path);
}

std::string Number(float value)
{
    // %g keeps six significant digits and drops trailing zeros: 12.50 gives "12.5" and 100 gives
    // "100". The longest such text fits easily in the buffer.
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// "x y" as the fixture writes a position, whatever spacing the sample used.
std::string Position(const std::string& pos)
{
    // Reading the numbers and printing them again evens out the text: "10.50   20" becomes "10.5
    // 20". A missing second number leaves y at 0, so "120" becomes "120 0".
    std::istringstream in(pos);
    float x = 0;
    float y = 0;
    in >> x >> y;
    return Number(x) + " " + Number(y);
}

std::string PlacedLine(const char* kind, const std::string& level, const std::string& image,
                       const std::string& pos, const std::string& layer)
{
    // For example "added data/a.xml images/b @10.5 20 L254". The position has to come in already
    // formatted by Number, or equal places would give different lines.
    return std::string(kind) + " " + Folded(level) + " " + Folded(image) + " @" + pos + " L" +
           layer;
}

std::string Attr(const Vorn::XmlNode& node, const char* name, const char* fallback)
{
    // A missing attribute and one with an empty value are treated alike: both give the fallback.
    const Vorn::XmlAttribute* attribute = node.FindAttribute(name);
    return attribute && !attribute->value.empty() ? attribute->value : fallback;
}

} // namespace

// The wording and field order of each line here must match the overload for XmlNode; a change to
// one alone makes every entry of that kind differ.
std::multiset<std::string> ProfileState::Of(const Vorn::UserProfile& profile)
{
    std::multiset<std::string> lines;
    // Whether the notes were read is the book's look, not the story's state.
    for (const auto& [name, value] : profile.Flags())
        if (name != Vorn::NotepadButton::kUnreadNoteFlag)
            lines.insert("flag " + name + "=" + value);
    for (const auto& item : profile.Items())
        lines.insert("item " + item->name + " " + Folded(item->imagePath) + " " +
                     std::to_string(item->textId));
    for (const std::string& zone : profile.UnlockedZones())
        lines.insert("zone unlocked " + zone);
    for (const std::string& zone : profile.DisabledZones())
        lines.insert("zone disabled " + zone);
    for (const std::string& zone : profile.EnabledZones())
        lines.insert("zone enabled " + zone);
    for (const auto& locked : profile.LockedZones())
        lines.insert("locked " + locked.zone + " " + std::to_string(locked.textId));
    // A note without a key is written as "empty", the same word the XML reader falls back to when
    // the key attribute is absent.
    for (const auto& note : profile.GetCpcNotes())
        lines.insert(kNoteLine + std::to_string(note.noteId) + " " +
                     (note.key.empty() ? std::string("empty") : note.key));
    for (const auto& object : profile.AddedObjects())
        lines.insert(PlacedLine("added", object.level, object.image,
                                Number(object.x) + " " + Number(object.y),
                                std::to_string(object.layer)));
    for (const auto& object : profile.DeletedObjects())
        lines.insert(PlacedLine("deleted", object.level, object.image,
                                Number(object.x) + " " + Number(object.y),
                                std::to_string(object.layer)));
    return lines;
}

// Reads the child elements only; the level and partial attributes belong to Compare. Numbers pass
// through atoi and back, so "007" becomes "7" and text that is no number becomes "0". An element
// of an unknown kind adds no line.
std::multiset<std::string> ProfileState::Of(const Vorn::XmlNode& state)
{
    std::multiset<std::string> lines;
    for (const Vorn::XmlNode* entry : state.children)
    {
        const std::string& kind = entry->name;
        if (kind == "flag")
            lines.insert("flag " + Attr(*entry, "name", "empty") + "=" +
                         Attr(*entry, "value", "empty"));
        else if (kind == "item")
            lines.insert("item " + Attr(*entry, "name", "empty") + " " +
                         Folded(Attr(*entry, "image", "")) + " " +
                         std::to_string(std::atoi(Attr(*entry, "text", "-1").c_str())));
        else if (kind == "zone")
            lines.insert("zone " + Attr(*entry, "list", "unlocked") + " " +
                         Attr(*entry, "name", "empty"));
        else if (kind == "locked")
            lines.insert("locked " + Attr(*entry, "zone", "empty_zone") + " " +
                         std::to_string(std::atoi(Attr(*entry, "text", "0").c_str())));
        else if (kind == "note")
            lines.insert(kNoteLine + std::to_string(std::atoi(Attr(*entry, "id", "0").c_str())) +
                         " " + Attr(*entry, "key", "empty"));
        else if (kind == "added" || kind == "deleted")
            lines.insert(PlacedLine(
                kind.c_str(), Attr(*entry, "level", "empty"), Attr(*entry, "image", "empty"),
                Position(Attr(*entry, "pos", "0 0")), Attr(*entry, "layer", "254")));
    }
    return lines;
}

std::string ProfileState::Compare(const Vorn::UserProfile& profile, const Vorn::XmlNode& state)
{
    std::string differences;
    const std::string level = state.AttributeValue("level");
    // The level is checked in a partial comparison too. The folded paths decide, but the message
    // shows them as they were written.
    if (Folded(profile.GetCurrentLevel()) != Folded(level))
        differences += "\n  level is " + profile.GetCurrentLevel() + ", not " + level;
    // partial="1": a check of some lines only (a board's own play, not a chapter's end).
    const bool partial = state.AttributeValue("partial") == "1";
    // A working copy that shrinks as the profile's lines are matched; whatever remains after the
    // loop was never found.
    std::multiset<std::string> wanted = Of(state);
    for (const std::string& line : Of(profile))
    {
        // Erasing through the iterator removes one copy, where erasing by value would remove all
        // equal lines. If the state lists a deleted object twice and the profile holds it once,
        // one copy stays in wanted and is reported as missing; the other way round, the second is
        // unexpected.
        const auto found = wanted.find(line);
        if (found == wanted.end())
        {
            if (!partial)
                differences += "\n  unexpected: " + line;
        }
        else
            wanted.erase(found);
    }
    for (const std::string& line : wanted)
        differences += "\n  missing: " + line;
    if (differences.empty())
        return "";
    return "the profile differs from the state:" + differences + "\nthe profile holds:\n" +
           Xml(profile);
}

bool ProfileState::IsNote(const std::string& line)
{
    // Searching backwards from position 0 can match only at the start, so this is a prefix test
    // that doesn't scan the rest of the line.
    return line.rfind(kNoteLine, 0) == 0;
}

std::string ProfileState::Xml(const Vorn::UserProfile& profile)
{
    std::ostringstream out;
    out << "<profile_state of=\"end\" level=\"" << profile.GetCurrentLevel() << "\">\n";
    // All flags are written here, including the unread-note one that the comparison leaves out.
    for (const auto& [name, value] : profile.Flags())
        out << "  <flag name=\"" << name << "\" value=\"" << value << "\"/>\n";
    // An item's icon and text come from where it lies: the sample names only the item.
    for (const auto& item : profile.Items())
        out << "  <item name=\"" << item->name << "\"/>\n";
    // Pointers to the profile's own lists, paired with the value of the list attribute, let one
    // loop write all three without copying them.
    const std::pair<const char*, const std::vector<std::string>*> lists[] = {
        {"unlocked", &profile.UnlockedZones()},
        {"disabled", &profile.DisabledZones()},
        {"enabled", &profile.EnabledZones()}};
    for (const auto& [list, zones] : lists)
        for (const std::string& zone : *zones)
            out << "  <zone list=\"" << list << "\" name=\"" << zone << "\"/>\n";
    for (const auto& locked : profile.LockedZones())
        out << "  <locked zone=\"" << locked.zone << "\" text=\"" << locked.textId << "\"/>\n";
    for (const auto& note : profile.GetCpcNotes())
    {
        out << "  <note id=\"" << note.noteId << "\"";
        // The attribute is left out for a note without a key, which reads back as "empty".
        if (!note.key.empty())
            out << " key=\"" << note.key << "\"";
        out << "/>\n";
    }
    // The first of each pair becomes the element's name. Positions go through Number, so reading
    // them back gives the same text as the comparison uses.
    const std::pair<const char*, const std::vector<Vorn::PlacedObjectRecord>*> placed[] = {
        {"added", &profile.AddedObjects()}, {"deleted", &profile.DeletedObjects()}};
    for (const auto& [kind, objects] : placed)
        for (const auto& object : *objects)
            out << "  <" << kind << " level=\"" << object.level << "\" image=\"" << object.image
                << "\" pos=\"" << Number(object.x) << " " << Number(object.y) << "\" layer=\""
                << object.layer << "\"/>\n";
    out << "</profile_state>\n";
    return out.str();
}

} // namespace VornTest
