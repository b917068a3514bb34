/*
 * Builds the manifest's XML as one string in memory and leaves storing it to the caller. Text goes
 * through the lists in turn, and a short-lived Line object puts each element into a shared stream:
 * its constructor starts the tag, chained calls add attributes, and End or Open finishes it.
 * Levels and states are opened, followed by their children one step further in, and closed by
 * hand. Names and formats must agree with DataManifestReader, which refuses elements it does not
 * know.
 */
#include "tools/manifest/DataManifestWriter.h"

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <sstream>
#include <utility>
#include <vector>

namespace Vorn
{

namespace
{

// Covers what would break a value in double quotes: a quote would end it, and "<" and "&" are not
// allowed bare. The text a "b" & c becomes a &quot;b&quot; &amp; c. Going character by character,
// it never escapes its own output again.
std::string Escaped(const std::string& text)
{
    std::string out;
    for (char c : text)
        out += c == '"' ? "&quot;" : c == '&' ? "&amp;" : c == '<' ? "&lt;" : std::string(1, c);
    return out;
}

// One element on a line of its own: its attributes, then "/>" or, with children, ">".
class Line
{
public:
    // Nothing closes the tag by itself, so each Line must end with one call of End or Open, after
    // its last attribute.
    Line(std::ostringstream& out, const char* indent, const char* name) : out(out)
    {
        out << indent << '<' << name;
    }
    // The value is escaped but the name is not, so names must be plain XML names. Returning the
    // line itself lets calls be chained.
    Line& Text(const char* name, const std::string& value)
    {
        out << ' ' << name << "=\"" << Escaped(value) << '"';
        return *this;
    }
    Line& Numbers(const char* name, std::initializer_list<int> values)
    {
        out << ' ' << name << "=\"";
        const char* separator = "";
        // The exchange gives "" the first time and a space from then on, so 10, 20, 30 come out as
        // "10 20 30" with no space at either end.
        for (int value : values)
            out << std::exchange(separator, " ") << value;
        out << '"';
        return *this;
    }
    void End() { out << "/>\n"; }
    void Open() { out << ">\n"; }

private:
    std::ostringstream& out;
};

// The reader splits this at white space, so the words themselves must hold none. No words give an
// empty attribute.
std::string Joined(const std::vector<std::string>& words)
{
    std::string out;
    for (const std::string& word : words)
        out += (out.empty() ? "" : " ") + word;
    return out;
}

std::string Colour(uint32_t rgb)
{
    char colour[8];
    // Six digits and the closing zero fit the buffer because the mask drops all above 24 bits. The
    // padding matters too: the reader insists on six digits, so 255 is written as "0000FF", not
    // "FF".
    std::snprintf(colour, sizeof(colour), "%06X", rgb & 0xFFFFFFu);
    return colour;
}

void WriteLabel(std::ostringstream& out, const DataManifest::Label& label)
{
    Line line(out, "  ", "label");
    line.Text("picture", label.picture)
        .Text("text", label.text)
        .Numbers("rect", {label.x, label.y, label.width, label.height})
        .Text("colour", Colour(label.rgb));
    // Left out when false, which the reader takes as false. The line has a name here so that this
    // attribute can be added conditionally before End.
    if (label.frameNumber)
        line.Text("frame_number", "1");
    line.End();
}

// Empty fields are written as empty attributes; the reader treats those like missing ones, so the
// item comes back equal.
void WriteItem(std::ostringstream& out, const DataManifest::Item& item)
{
    Line(out, "  ", "item")
        .Text("name", item.name)
        .Text("called", item.called)
        .Text("used_at", Joined(item.usedAt))
        .Text("found_at", item.foundAt)
        .Text("text", item.text)
        .Text("item_text", item.itemText)
        .Text("item_image", item.itemImage)
        .Text("image", item.image)
        .End();
}

void WriteLevel(std::ostringstream& out, const DataManifest::Level& level)
{
    Line(out, "  ", "level").Text("path", level.path).Text("type", level.type).Open();
    for (const DataManifest::Object& o : level.objects)
        Line(out, "    ", "object")
            .Text("name", o.name)
            .Text("picture", o.picture)
            .Numbers("queue", {o.queue})
            .Numbers("rect", {o.x, o.y, o.width, o.height})
            .Numbers("hit", {o.hitX, o.hitY})
            .End();
    // A zone's "rect" holds two corners, while an object's holds a corner and a size.
    for (const DataManifest::Zone& z : level.zones)
        Line(out, "    ", "zone")
            .Text("name", z.name)
            .Text("to", z.target)
            .Numbers("rect", {z.x1, z.y1, z.x2, z.y2})
            .Text("called", z.called)
            .End();
    // Open left the element unclosed, so this tag must match the name given to Line above.
    out << "  </level>\n";
}

void WriteState(std::ostringstream& out, const DataManifest::State& state)
{
    Line(out, "  ", "state").Text("name", state.name).Text("level", state.level).Open();
    // The element name comes from the table along with the member it stands for, and state.*list
    // picks that member out of this state. All "added" entries therefore come before the "deleted"
    // ones.
    for (const auto& [kind, list] : DataManifest::kPlacementLists)
        for (const DataManifest::Placement& p : state.*list)
            Line(out, "    ", kind)
                .Text("level", p.level)
                .Text("picture", p.picture)
                .Numbers("pos", {p.x, p.y})
                .Numbers("layer", {p.layer})
                .End();
    for (const auto& [kind, list] : DataManifest::kZoneLists)
        for (const std::string& zone : state.*list)
            Line(out, "    ", kind).Text("name", zone).End();
    for (const std::string& flag : state.flags)
        Line(out, "    ", "flag").Text("name", flag).End();
    out << "  </state>\n";
}

} // namespace

// Follows the order of the lists and sorts nothing, so equal manifests give the same text, and a
// changed entry shows as a changed line when two files are compared.
std::string DataManifestWriter::Text(const DataManifest& manifest)
{
    std::ostringstream out;
    out << "<manifest>\n";
    for (const std::string& file : manifest.files)
        Line(out, "  ", "file").Text("path", file).End();
    for (const std::string& sound : manifest.sounds)
        Line(out, "  ", "sound").Text("path", sound).End();
    for (const DataManifest::Label& label : manifest.labels)
        WriteLabel(out, label);
    for (const DataManifest::Mark& mark : manifest.marks)
        Line(out, "  ", "mark")
            .Text("picture", mark.picture)
            .Numbers("rect", {mark.x, mark.y, mark.width, mark.height})
            .End();
    for (const DataManifest::TextState& state : manifest.textStates)
        Line(out, "  ", "text_state")
            .Numbers("id", {state.id})
            .Text("since", state.since)
            .Text("until", state.until)
            .Text("done", state.done)
            .End();
    for (const DataManifest::Item& item : manifest.items)
        WriteItem(out, item);
    for (const DataManifest::Level& level : manifest.levels)
        WriteLevel(out, level);
    for (const DataManifest::State& state : manifest.states)
        WriteState(out, state);
    for (const std::string& word : manifest.words)
        Line(out, "  ", "word").Text("text", word).End();
    out << "</manifest>\n";
    return out.str();
}

} // namespace Vorn
