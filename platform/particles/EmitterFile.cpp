/*
 * Reads a particle file, an XML tree of folders and emitters, into EmitterFolder and
 * EmitterDefinition objects. Load fetches the text and sums up the faults in one warning; Parse
 * checks the text and walks the tree from ReadFolder down through ReadEmitter, ReadPart and
 * ReadType. FieldReader copies attributes over the defaults in the definitions and adds messages
 * to an error list shared by the whole walk. A bad value makes its emitter invalid but reading
 * goes on, so one pass can report several faults, while an unreadable, refused or malformed text
 * gives no file.
 */
#include "platform/particles/EmitterFile.h"

#include "platform/system/DataFileOpener.h"
#include "platform/system/WarningOutput.h"
#include "platform/system/XmlTextLimits.h"

#include <tinyxml.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <functional>
#include <sstream>

namespace Vorn::Platform
{

namespace
{

// Exclusive bound, in both directions, on the numbers in a file. Whole numbers below it are exact
// in a float, and it keeps the later casts to integers, such as that of the seed, within range.
constexpr float kLargest = 1e7f;

// Reads the attributes of one element into fields, collecting what is wrong.
class FieldReader
{
public:
    // The element and the error list are held by reference and must outlive the reader; where
    // opens each message and names the place in the file.
    FieldReader(const TiXmlElement& element, std::string where, std::vector<std::string>& errors)
        : element(element), where(std::move(where)), errors(errors)
    {
    }

    bool Ok() const { return ok; }

    // count numbers, or when oneForBoth a single number that fills them all.
    void Numbers(const char* name, std::initializer_list<float*> fields, bool oneForBoth = false)
    {
        // A missing attribute is no error: the fields keep the defaults they came with.
        const char* text = element.Attribute(name);
        if (!text)
            return;
        std::vector<float> values;
        std::istringstream in(text);
        for (std::string word; in >> word;)
        {
            char* end = nullptr;
            errno = 0;
            const float value = std::strtof(word.c_str(), &end);
            // A word must be a number to its last character, so "12px" fails. errno catches values
            // a float cannot hold, and the range test is written so that "nan", which strtof
            // accepts, fails it as well.
            if (*end != '\0' || errno != 0 || !(value > -kLargest && value < kLargest))
                return Fail(name, text);
            values.push_back(value);
        }
        // With oneForBoth, "500" for a minimum and maximum means 500 for both.
        if (oneForBoth && values.size() == 1)
            values.assign(fields.size(), values[0]);
        if (values.size() != fields.size())
            return Fail(name, text);
        // Fields are written once the whole list has proved good, so a faulty list leaves every
        // default in place.
        auto field = fields.begin();
        for (float value : values)
            **field++ = value;
    }

    void NonNegative(const char* name, std::initializer_list<float*> fields,
                     bool oneForBoth = false)
    {
        // The sign is checked after the numbers are stored, so a refused negative value does stay
        // in its field; what keeps it from use is that the reader is no longer Ok. When Numbers
        // itself fails, the fields still hold their earlier values.
        Numbers(name, fields, oneForBoth);
        for (float* field : fields)
            if (*field < 0)
                return Fail(name, element.Attribute(name));
    }

    void Flag(const char* name, bool& field)
    {
        const char* text = element.Attribute(name);
        if (!text)
            return;
        const std::string value = text;
        if (value != "0" && value != "1")
            return Fail(name, text);
        field = value == "1";
    }

    void Colors(const char* name, uint32_t& start, uint32_t& end)
    {
        const char* text = element.Attribute(name);
        if (!text)
            return;
        std::istringstream in(text);
        std::vector<uint32_t> values;
        for (std::string word; in >> word;)
        {
            char* stop = nullptr;
            const unsigned long value = std::strtoul(word.c_str(), &stop, 16);
            // The length test refuses a short colour such as FF8000, which would otherwise pass as
            // 00FF8000.
            if (word.size() != 8 || *stop != '\0')
                return Fail(name, text);
            values.push_back(static_cast<uint32_t>(value));
        }
        // A single colour serves as both start and end, so the particle keeps it for life.
        if (values.size() == 1)
            values.push_back(values[0]);
        if (values.size() != 2)
            return Fail(name, text);
        start = values[0];
        end = values[1];
    }

    // One of the words of table; returns its index.
    template <size_t N> void Choice(const char* name, const char* const (&table)[N], int& field)
    {
        const char* text = element.Attribute(name);
        if (!text)
            return;
        for (size_t i = 0; i < N; ++i)
            if (std::string(table[i]) == text)
            {
                field = static_cast<int>(i);
                return;
            }
        Fail(name, text);
    }

    // Records a fault and makes Ok false for good, but does not stop the reading; callers that
    // must stop return its call. A message looks like: emitter "fire" type 1: bad rate "-5". A
    // null value leaves out the quoted part, for faults such as a count that no single attribute
    // text shows.
    void Fail(const std::string& name, const char* value)
    {
        errors.push_back(where + ": bad " + name +
                         (value ? std::string(" \"") + value + "\"" : std::string()));
        ok = false;
    }

    const TiXmlElement& element;

private:
    std::string where;
    std::vector<std::string>& errors;
    bool ok = true;
};

// In the order of the FrameMode enumerators, because ReadType casts the index found here to that
// type.
constexpr const char* kFrameModes[] = {"random", "over_life", "fixed"};
// In the order of the EmissionShape enumerators, because ReadShape casts the index.
constexpr const char* kShapes[] = {"point", "circle", "rect"};

// Reads a shape word followed by the sizes it needs: "point", "circle 20" or "rect 40 10". The
// type is changed after the whole text has passed, so a faulty one leaves the default shape.
void ReadShape(FieldReader& fields, ParticleTypeDefinition& type)
{
    const char* text = fields.element.Attribute("shape");
    if (!text)
        return;
    std::istringstream in(text);
    std::string word;
    in >> word;
    int shape = -1;
    for (int i = 0; i < 3; ++i)
        if (word == kShapes[i])
            shape = i;
    std::vector<float> sizes;
    for (float size; in >> size;)
        sizes.push_back(size);
    // An unknown word also gets 2 here, which does no harm because the test below refuses a
    // negative shape first.
    const size_t wanted = shape == 0 ? 0 : shape == 1 ? 1 : 2;
    // The size loop ends at the end of the text or at something that is no number, and eof tells
    // the two apart: "circle 20 x" stops at the x and is refused.
    if (shape < 0 || !in.eof() || sizes.size() != wanted ||
        std::any_of(sizes.begin(), sizes.end(), [](float s) { return !(s >= 0 && s < kLargest); }))
        return fields.Fail("shape", text);
    type.shape = static_cast<EmissionShape>(shape);
    type.shapeWidth = wanted > 0 ? sizes[0] : 0;
    // A circle's height repeats its radius; a point has 0 for both.
    type.shapeHeight = wanted > 1 ? sizes[1] : type.shapeWidth;
}

void ReadFrames(FieldReader& fields, TypeFrames& frames)
{
    std::istringstream in(fields.element.Attribute("frames") ? fields.element.Attribute("frames")
                                                             : "");
    for (std::string name; in >> name;)
    {
        // Asks for a name of at least one character before a dot and three more: "a.png" passes,
        // ".png" and "a.jpeg" do not. A bad name is still added and the loop goes on, so the names
        // after it are checked as well.
        if (name.size() < 5 || name[name.size() - 4] != '.')
            fields.Fail("frames", fields.element.Attribute("frames"));
        if (frames.files.size() == EmitterLimits::kMaxFrames)
            return fields.Fail(
                "frames (more than " + std::to_string(EmitterLimits::kMaxFrames) + ")", nullptr);
        frames.files.push_back(name);
    }
    // Frames have no default, so a missing or blank attribute, which gives an empty list, is a
    // fault.
    if (frames.files.empty())
        fields.Fail("frames", fields.element.Attribute("frames"));
    // Starts from the present size, so a type without frame_size keeps 16 x 16.
    float width = static_cast<float>(frames.width), height = static_cast<float>(frames.height);
    fields.Numbers("frame_size", {&width, &height});
    if (width < 1 || height < 1 || width > 4096 || height > 4096)
        fields.Fail("frame_size", fields.element.Attribute("frame_size"));
    // Drops a fraction: 32.9 becomes 32. The lower bound of 1 above means that an accepted size
    // cannot shrink to 0.
    frames.width = static_cast<int>(width);
    frames.height = static_cast<int>(height);
}

// Returns the type even when something in it was wrong; the caller has to ask the reader's Ok.
// Attributes that are absent keep the defaults of ParticleTypeDefinition.
ParticleTypeDefinition ReadType(FieldReader& fields)
{
    ParticleTypeDefinition type;
    fields.Flag("additive", type.additive);
    fields.NonNegative("rate", {&type.rate});
    fields.NonNegative("life_ms", {&type.lifeMin, &type.lifeMax}, true);
    fields.NonNegative("speed", {&type.speedMin, &type.speedMax}, true);
    fields.Numbers("direction", {&type.direction});
    fields.NonNegative("spread", {&type.spread});
    fields.Numbers("gravity", {&type.gravity});
    fields.NonNegative("size", {&type.sizeStart, &type.sizeEnd}, true);
    fields.Numbers("spin", {&type.spinMin, &type.spinMax}, true);
    fields.Colors("color", type.colorStart, type.colorEnd);
    // Choice writes a plain index, so the enum goes through an int that starts at the default
    // mode.
    int mode = static_cast<int>(type.frameMode);
    fields.Choice("frame_mode", kFrameModes, mode);
    type.frameMode = static_cast<FrameMode>(mode);
    ReadShape(fields, type);
    ReadFrames(fields, *type.frames);
    // These pairs are ranges and must be in order. Size and colour run from a start to an end
    // instead, so a particle may shrink and its pair is not compared.
    if (type.lifeMin > type.lifeMax || type.speedMin > type.speedMax || type.spinMin > type.spinMax)
        fields.Fail("range (min above max)", "");
    if (type.rate > EmitterLimits::kMaxRate)
        fields.Fail("rate (above " + std::to_string(static_cast<int>(EmitterLimits::kMaxRate)) +
                        ")",
                    fields.element.Attribute("rate"));
    if (type.lifeMax > EmitterLimits::kMaxLifeMs)
        fields.Fail("life_ms (above " +
                        std::to_string(static_cast<int>(EmitterLimits::kMaxLifeMs)) + ")",
                    fields.element.Attribute("life_ms"));
    return type;
}

// The part's own attributes and its <type> children.
// typeCount counts the types of the whole emitter.
bool ReadPart(const TiXmlElement& element, const std::string& where, ParticlePartDefinition& part,
              size_t& typeCount, std::vector<std::string>& errors)
{
    FieldReader fields(element, where, errors);
    fields.Numbers("offset", {&part.offsetX, &part.offsetY});
    fields.NonNegative("interval_ms", {&part.intervalStart, &part.intervalEnd});
    // An end of 0 means no end, so "500 0" passes, while "500 500" would leave the part no time to
    // live and fails.
    if (part.intervalEnd != 0 && part.intervalEnd <= part.intervalStart)
        fields.Fail("interval_ms", element.Attribute("interval_ms"));
    bool ok = fields.Ok();
    for (const TiXmlElement* type = element.FirstChildElement("type"); type;
         type = type->NextSiblingElement("type"))
    {
        // The count runs on through the emitter and its subs. With a limit of 16 the seventeenth
        // type finds 16 here, fails and leaves the count at 17, which also ends the loop over subs
        // in ReadEmitter.
        if (typeCount++ == EmitterLimits::kMaxTypes)
        {
            fields.Fail("type count (more than " + std::to_string(EmitterLimits::kMaxTypes) + ")",
                        nullptr);
            return false;
        }
        // Each type has its own reader, so messages name the type, counted from 1, and its faults
        // are folded into ok below.
        FieldReader typeFields(*type, where + " type " + std::to_string(part.types.size() + 1),
                               errors);
        part.types.push_back(ReadType(typeFields));
        ok = ok && typeFields.Ok();
    }
    return ok;
}

bool ReadEmitter(const TiXmlElement& element, EmitterDefinition& emitter,
                 std::vector<std::string>& errors)
{
    const std::string where = "emitter \"" + emitter.name + "\"";
    FieldReader fields(element, where, errors);
    float seed = 1;
    fields.NonNegative("seed", {&seed});
    emitter.seed = static_cast<uint32_t>(seed);
    fields.NonNegative("update_ms", {&emitter.updateMs});
    if (emitter.updateMs < 1)
        fields.Fail("update_ms", element.Attribute("update_ms"));
    fields.NonNegative("duration_ms", {&emitter.durationMs});
    fields.Flag("loop", emitter.loop);
    // The flag tells a given time of 0 from no time at all, which the number alone could not.
    if (element.Attribute("interval1_ms"))
    {
        emitter.hasInterval1 = true;
        fields.NonNegative("interval1_ms", {&emitter.interval1Ms});
    }
    bool ok = fields.Ok();
    // The emitter element itself is part 0: its offset, interval and types are read just as those
    // of a sub.
    emitter.parts.emplace_back();
    size_t typeCount = 0;
    // ReadPart stands before the && so that it runs, and reports its faults, even when ok is
    // already false.
    ok = ReadPart(element, where, emitter.parts.back(), typeCount, errors) && ok;
    // Stops once the type limit has been passed, so that fault is reported once and not again for
    // each further sub.
    for (const TiXmlElement* sub = element.FirstChildElement("sub");
         sub && typeCount <= EmitterLimits::kMaxTypes; sub = sub->NextSiblingElement("sub"))
    {
        // Part 0 is counted too, so a limit of 16 parts leaves room for 15 subs, the number the
        // message gives.
        if (emitter.parts.size() == EmitterLimits::kMaxParts)
        {
            fields.Fail("sub count (more than " + std::to_string(EmitterLimits::kMaxParts - 1) +
                            ")",
                        nullptr);
            ok = false;
            break;
        }
        emitter.parts.emplace_back();
        ok = ReadPart(*sub, where + " sub " + std::to_string(emitter.parts.size() - 1),
                      emitter.parts.back(), typeCount, errors) &&
             ok;
    }
    // Once every type has read within its own bounds, their sum.
    float alive = 0;
    // Uses the longest life, hence the worst case: 100 particles per second living up to 2000 ms
    // make 200 alive at once.
    for (const ParticlePartDefinition& part : emitter.parts)
        for (const ParticleTypeDefinition& type : part.types)
            alive += type.rate * type.lifeMax / 1000;
    // Tested for an otherwise good emitter, as a sum over refused values would merely add a second
    // complaint about them.
    if (ok && alive > EmitterLimits::kMaxParticles)
    {
        fields.Fail("rate x life_ms (more than " +
                        std::to_string(static_cast<int>(EmitterLimits::kMaxParticles)) +
                        " particles alive)",
                    nullptr);
        ok = false;
    }
    return ok;
}

// entries counts the folders and emitters of the whole file.
void ReadFolder(const TiXmlElement& element, EmitterFolder& folder, size_t& entries,
                std::vector<std::string>& errors)
{
    for (const TiXmlElement* child = element.FirstChildElement(); child;
         child = child->NextSiblingElement())
    {
        if (entries == EmitterLimits::kMaxEntries)
        {
            errors.push_back("more than " + std::to_string(EmitterLimits::kMaxEntries) +
                             " folders and emitters: the rest are left out");
            // Goes one past the limit to mark that the message has been given. The folders still
            // being read further up see this at their next child and return without repeating it.
            ++entries;
        }
        if (entries > EmitterLimits::kMaxEntries)
            return;
        const char* name = child->Attribute("name");
        const std::string kind = child->ValueStr();
        if (kind != "folder" && kind != "emitter")
        {
            errors.push_back("unknown element <" + kind + ">");
            continue;
        }
        if (!name || !*name)
        {
            errors.push_back("a <" + kind + "> without a name");
            continue;
        }
        // Counted after the checks above, so unknown or nameless elements do not use up the limit.
        ++entries;
        EmitterFolder::Entry& entry = folder.entries.emplace_back();
        entry.name = name;
        if (kind == "folder")
        {
            entry.folder = std::make_unique<EmitterFolder>();
            // A plain pointer back up the tree. Folders below the root are separate heap objects,
            // so they keep their address when their parent's list grows; the root is part of the
            // EmitterFile, which therefore must not be moved once read.
            entry.folder->parent = &folder;
            // Adds to the new folder's own list, not to the one that holds entry, so the reference
            // stays good across the call.
            ReadFolder(*child, *entry.folder, entries, errors);
            continue;
        }
        entry.emitter = std::make_shared<EmitterDefinition>();
        entry.emitter->name = name;
        // A faulty emitter stays in the tree with valid false, so users of an entry must check
        // that before playing it.
        entry.valid = ReadEmitter(*child, *entry.emitter, errors);
    }
}

// Walks depth first, so emitters come out in file order, with a folder's content at the place of
// the folder. Invalid ones are included.
void CollectEmitters(const EmitterFolder& folder, std::vector<const EmitterFolder::Entry*>& out)
{
    for (const EmitterFolder::Entry& entry : folder.entries)
        if (entry.folder)
            CollectEmitters(*entry.folder, out);
        else
            out.push_back(&entry);
}

} // namespace

std::unique_ptr<EmitterFile> EmitterFile::Load(std::string_view path,
                                               std::vector<std::string>& errors)
{
    const auto text = DataFileOpener::ReadNamed(path, PathSource::Program, DataKind::Particles);
    if (!text)
    {
        errors.push_back(std::string(path) + ": cannot be read");
        return nullptr;
    }
    // The caller's list may already hold messages, so the ones added by this file are those from
    // this index on.
    const size_t before = errors.size();
    auto file = Parse(*text, errors);
    // One warning stands for the whole file: with three new messages it shows the first and "(and
    // 2 more)". The full list stays with the caller.
    if (errors.size() > before)
        WarningOutput::Write(std::string(path) + ": " + errors[before] +
                             (errors.size() - before > 1
                                  ? " (and " + std::to_string(errors.size() - before - 1) + " more)"
                                  : std::string()) +
                             (file ? "; faulty emitters are left out" : "; the file is not read"));
    return file;
}

std::unique_ptr<EmitterFile> EmitterFile::Parse(const std::string& text,
                                                std::vector<std::string>& errors)
{
    // Checked before TinyXML sees the text, so a refused text is not parsed at all.
    if (const std::string problem = XmlTextLimits::Problem(text); !problem.empty())
    {
        errors.push_back("refused: " + problem);
        return nullptr;
    }
    // Read byte for byte (names are compared as bytes), the way the limits were checked.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    // A leading byte order mark is no part of the XML content, so the parser starts behind it.
    const size_t start =
        std::string_view(text).starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
    TiXmlDocument document;
    document.Parse(text.c_str() + start, nullptr, TIXML_ENCODING_LEGACY);
    if (document.Error() || !document.RootElement())
    {
        errors.push_back(std::string("not well-formed: ") + document.ErrorDesc());
        return nullptr;
    }
    auto file = std::make_unique<EmitterFile>();
    size_t entries = 0;
    // The root element serves as the top folder whatever its tag or name, as ReadFolder looks at
    // its children.
    ReadFolder(*document.RootElement(), file->root, entries, errors);
    return file;
}

// The pointers lead into this object's tree, so they last no longer than the file does.
std::vector<const EmitterFolder::Entry*> EmitterFile::Emitters() const
{
    std::vector<const EmitterFolder::Entry*> emitters;
    CollectEmitters(root, emitters);
    return emitters;
}

} // namespace Vorn::Platform
