/*
 * Turns the manifest's XML into a DataManifest, or into one line saying why it could not. Read
 * loads the file and hands its text to Parse, which checks it, has TinyXML build the tree and
 * walks that tree through tables mapping element names to reader functions. Levels and states have
 * tables of their own and are walked by the same ReadChildren. One problem string is shared by
 * reference through the whole walk: empty means all is well so far, the first fault fills it, and
 * each ReadChildren then stops, so a partly filled manifest is dropped rather than returned.
 */
#include "tools/manifest/DataManifestReader.h"

#include "platform/system/DataFileOpener.h"
#include "platform/system/XmlTextLimits.h"

#include <tinyxml.h>

#include <charconv>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <sstream>

namespace Vorn
{

namespace
{

// The attributes of one element, each read once; the first fault is kept in problem.
class Entry
{
public:
    // Holds references to both, so the document and the problem string must outlive the entry. The
    // string must be empty when the walk begins, because Ok() takes any text in it as a fault.
    Entry(const TiXmlElement& element, std::string& problem) : element(element), problem(problem) {}

    const TiXmlElement& Element() const { return element; }
    std::string& Problem() const { return problem; }
    bool Ok() const { return problem.empty(); }

    // A missing attribute records a fault and still gives "", so a reader function can run to its
    // end without checking each call; ReadChildren looks at Ok() afterwards. An attribute that is
    // there but empty is no fault.
    std::string Text(const char* name)
    {
        const char* value = element.Attribute(name);
        if (!value)
            Lacks(name);
        return value ? value : "";
    }
    std::string Optional(const char* name) const
    {
        const char* value = element.Attribute(name);
        return value ? value : "";
    }
    // Whole numbers, as many as there are fields, separated by spaces.
    void Numbers(const char* name, std::initializer_list<int*> fields)
    {
        if (element.Attribute(name))
            OptionalNumbers(name, fields);
        else
            Lacks(name);
    }
    // The same, the fields left as they are when the attribute is left out.
    void OptionalNumbers(const char* name, std::initializer_list<int*> fields)
    {
        const char* value = element.Attribute(name);
        if (!value)
            return;
        std::istringstream words(value);
        std::string word;
        // The count must match exactly. For four fields, "1 2 x 4" stores 1 and 2 and fails at
        // "x", while "1 2 3" fails when the words run out. Fields stored before the fault keep
        // their new values, which does no harm as the manifest is dropped.
        for (int* field : fields)
            if (!(words >> word) || !Whole(word, *field, 10))
                return BadNumber(name, value, fields.size());
        // A word left over is a fault too: "1 2 3 4 5" does not pass as four numbers.
        if (words >> word)
            BadNumber(name, value, fields.size());
    }
    uint32_t Colour(const char* name)
    {
        const std::string value = Text(name);
        uint32_t rgb = 0;
        // The length is checked apart from the digits, since "FF" is a good hexadecimal number but
        // no full colour. "FF8000" gives 0xFF8000; a "0x" or "#" in front is refused.
        if (Ok() && (value.size() != 6 || !Whole(value, rgb, 16)))
            Fail(std::string("\"") + name + "\" is \"" + value + "\", not a colour RRGGBB");
        return rgb;
    }

    void Fail(const std::string& why)
    {
        // The first fault stays: reader functions carry on after one, and a later message would
        // hide the place where the trouble began.
        if (!Ok())
            return;
        problem = "line " + std::to_string(element.Row()) + ": <" + element.ValueStr() + Known() +
                  ">: " + why;
    }

private:
    // What the element is known by, as its first attribute of these.
    std::string Known() const
    {
        // The order decides: an object has both a name and a picture and is reported by its name,
        // a label by its picture. An element with none of the three, such as a text_state, is
        // given by its tag and line alone.
        for (const char* name : {"name", "path", "picture"})
            if (const char* value = element.Attribute(name))
                return std::string(" ") + name + "=\"" + value + "\"";
        return "";
    }
    void Lacks(const char* name) { Fail(std::string("lacks its \"") + name + "\""); }
    template <typename Number> static bool Whole(const std::string& word, Number& value, int base)
    {
        // from_chars skips no spaces and takes no plus sign, and a number too big for the type
        // comes back as an error. Comparing stop with end refuses trailing characters, so "12px"
        // is not read as 12.
        const char* end = word.data() + word.size();
        const auto [stop, error] = std::from_chars(word.data(), end, value, base);
        return error == std::errc() && stop == end;
    }
    void BadNumber(const char* name, const char* value, size_t count)
    {
        Fail(std::string("\"") + name + "\" is \"" + value + "\", not " +
             (count == 1 ? std::string("a whole number")
                         : std::to_string(count) + " whole numbers"));
    }

    const TiXmlElement& element;
    std::string& problem;
};

// Reader functions by element name. Target is what the children are read into: the manifest
// itself, a level or a state.
template <typename Target>
using Readers = std::map<std::string, std::function<void(Entry&, Target&)>>;

// Each child element of the parent's, read by the reader of its name; false at the first fault.
template <typename Target>
bool ReadChildren(const Entry& parent, Target& target, const Readers<Target>& readers)
{
    // Steps over elements alone, so comments and loose text between them are ignored.
    for (const TiXmlElement* child = parent.Element().FirstChildElement(); child;
         child = child->NextSiblingElement())
    {
        // The child writes into its parent's problem string, so a fault in an object inside a
        // level also ends the walk over the levels.
        Entry entry(*child, parent.Problem());
        const auto reader = readers.find(child->ValueStr());
        if (reader == readers.end())
            entry.Fail("no entry of a <" + parent.Element().ValueStr() + ">");
        else
            reader->second(entry, target);
        if (!entry.Ok())
            return false;
    }
    return true;
}

DataManifest::Label ReadLabel(Entry& e)
{
    DataManifest::Label label{.picture = e.Text("picture"), .text = e.Text("text")};
    e.Numbers("rect", {&label.x, &label.y, &label.width, &label.height});
    label.rgb = e.Colour("colour");
    // Any value but "1", or none, reads as false and is no fault.
    label.frameNumber = e.Optional("frame_number") == "1";
    return label;
}

DataManifest::Mark ReadMark(Entry& e)
{
    DataManifest::Mark mark{.picture = e.Text("picture")};
    e.Numbers("rect", {&mark.x, &mark.y, &mark.width, &mark.height});
    return mark;
}

DataManifest::TextState ReadTextState(Entry& e)
{
    DataManifest::TextState state;
    e.Numbers("id", {&state.id});
    state.since = e.Optional("since");
    state.until = e.Optional("until");
    state.done = e.Optional("done");
    return state;
}

DataManifest::Item ReadItem(Entry& e)
{
    // Designated initialisers must follow the order of the fields in DataManifest::Item; a field
    // moved there has to move here too.
    return {.name = e.Text("name"),
            .called = e.Optional("called"),
            .usedAt = DataManifestReader::Words(e.Optional("used_at")),
            .foundAt = e.Optional("found_at"),
            .text = e.Optional("text"),
            .itemText = e.Optional("item_text"),
            .itemImage = e.Optional("item_image"),
            .image = e.Optional("image")};
}

DataManifest::Object ReadObject(Entry& e)
{
    DataManifest::Object object{.name = e.Text("name"), .picture = e.Text("picture")};
    // Left out, the queue stays at the 1 its field starts with.
    e.OptionalNumbers("queue", {&object.queue});
    e.Numbers("rect", {&object.x, &object.y, &object.width, &object.height});
    e.Numbers("hit", {&object.hitX, &object.hitY});
    return object;
}

DataManifest::Zone ReadZone(Entry& e)
{
    // A zone needs just its name. Without "rect" its corners stay 0, but a "rect" that is given
    // must hold four whole numbers.
    DataManifest::Zone zone{.name = e.Text("name"), .target = e.Optional("to")};
    e.OptionalNumbers("rect", {&zone.x1, &zone.y1, &zone.x2, &zone.y2});
    zone.called = e.Optional("called");
    return zone;
}

void ReadLevel(Entry& e, DataManifest& manifest)
{
    DataManifest::Level level{.path = e.Text("path")};
    // An empty type counts as none, so the default "xo" stays.
    if (const std::string type = e.Optional("type"); !type.empty())
        level.type = type;
    static const Readers<DataManifest::Level> readers = {
        {"object", [](Entry& c, DataManifest::Level& l) { l.objects.push_back(ReadObject(c)); }},
        {"zone", [](Entry& c, DataManifest::Level& l) { l.zones.push_back(ReadZone(c)); }},
    };
    // Without a path the fault is already recorded, so the children are not visited. The level
    // joins the manifest only once all its children have been read.
    if (e.Ok() && ReadChildren(e, level, readers))
        manifest.levels.push_back(std::move(level));
}

DataManifest::Placement ReadPlacement(Entry& e)
{
    DataManifest::Placement placement{.level = e.Text("level"), .picture = e.Text("picture")};
    e.Numbers("pos", {&placement.x, &placement.y});
    e.OptionalNumbers("layer", {&placement.layer});
    return placement;
}

// Built from the same name and member pairs that DataManifestWriter goes through, so a list added
// to either table is read and written with no change here. Each lambda copies its member pointer,
// as the loop variable is gone by the time it runs.
Readers<DataManifest::State> StateReaders()
{
    Readers<DataManifest::State> readers;
    for (const auto& entry : DataManifest::kPlacementLists)
        readers[entry.first] = [list = entry.second](Entry& c, DataManifest::State& s)
        { (s.*list).push_back(ReadPlacement(c)); };
    for (const auto& entry : DataManifest::kZoneLists)
        readers[entry.first] = [list = entry.second](Entry& c, DataManifest::State& s)
        { (s.*list).push_back(c.Text("name")); };
    // The whole "name=value" text stands in the one "name" attribute and is not split.
    readers["flag"] = [](Entry& c, DataManifest::State& s) { s.flags.push_back(c.Text("name")); };
    return readers;
}

void ReadState(Entry& e, DataManifest& manifest)
{
    DataManifest::State state{.name = e.Text("name"), .level = e.Optional("level")};
    // Built at the first state read and kept for later ones.
    static const Readers<DataManifest::State> readers = StateReaders();
    if (e.Ok() && ReadChildren(e, state, readers))
        manifest.states.push_back(std::move(state));
}

// Entries may come in any order in the file; those of one kind keep their order in their list. A
// new kind of entry needs a line here and its counterpart in DataManifestWriter, or ReadChildren
// refuses it as unknown.
const Readers<DataManifest> kEntryReaders = {
    {"file", [](Entry& e, DataManifest& m) { m.files.push_back(e.Text("path")); }},
    {"sound", [](Entry& e, DataManifest& m) { m.sounds.push_back(e.Text("path")); }},
    {"label", [](Entry& e, DataManifest& m) { m.labels.push_back(ReadLabel(e)); }},
    {"mark", [](Entry& e, DataManifest& m) { m.marks.push_back(ReadMark(e)); }},
    {"text_state", [](Entry& e, DataManifest& m) { m.textStates.push_back(ReadTextState(e)); }},
    {"item", [](Entry& e, DataManifest& m) { m.items.push_back(ReadItem(e)); }},
    {"level", ReadLevel},
    {"state", ReadState},
    {"word", [](Entry& e, DataManifest& m) { m.words.push_back(e.Text("text")); }},
};

} // namespace

// Undoes the writer's Joined. Runs of spaces count as one and an empty list gives no words; a name
// with a space in it would come back as two.
std::vector<std::string> DataManifestReader::Words(const std::string& list)
{
    std::vector<std::string> words;
    std::istringstream in(list);
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

std::optional<DataManifest> DataManifestReader::Parse(const std::string& text, std::string& problem)
{
    // This also clears whatever the caller's string held, which the walk relies on, since Entry
    // takes an empty string as "no fault yet".
    problem = text.empty() ? "the manifest is empty" : Platform::XmlTextLimits::Problem(text);
    if (!problem.empty())
        return std::nullopt;
    TiXmlDocument document;
    // The legacy encoding has TinyXML take the text as single bytes instead of looking for signs
    // of UTF-8, so attribute bytes reach the manifest undecoded.
    document.Parse(text.c_str(), nullptr, TIXML_ENCODING_LEGACY);
    const TiXmlElement* root = document.RootElement();
    // Text with no element in it has no root, even where the parser reports no error, hence the
    // two checks and the two messages.
    if (document.Error() || !root)
    {
        problem = "line " + std::to_string(document.ErrorRow()) + ": " +
                  (document.Error() ? document.ErrorDesc() : "no element");
        return std::nullopt;
    }
    // The root needs its own check because ReadChildren looks up the names of children, not of the
    // parent it is given.
    if (root->ValueStr() != "manifest")
    {
        problem = "the root element is <" + root->ValueStr() + ">, not <manifest>";
        return std::nullopt;
    }
    DataManifest manifest;
    // An empty <manifest> passes and gives a manifest with empty lists.
    if (!ReadChildren(Entry(*root, problem), manifest, kEntryReaders))
        return std::nullopt;
    return manifest;
}

std::optional<DataManifest> DataManifestReader::Read(const std::string& path, std::string& problem)
{
    std::string text;
    if (!Platform::DataFileOpener::Read(path, Platform::DataKind::Xml, text, problem))
    {
        // A failed read that gives no reason is reported as a missing file.
        problem = path + ": " + (problem.empty() ? "missing" : problem);
        return std::nullopt;
    }
    std::optional<DataManifest> manifest = Parse(text, problem);
    if (!manifest)
        problem = path + ": " + problem;
    return manifest;
}

} // namespace Vorn
