/*
 * Turns one level element of a chapter into the level file and the files beside it, having its
 * pictures drawn through the callback on the way. Write opens the level's manifest entry, sends
 * each child to the handler its tag has in a table, then assembles and writes the text the
 * handlers left in shared buffers. Objects and zones also go into the manifest entry, so it must
 * be set before a handler runs. Errors are gathered instead of ending the run, so files may have
 * been written even when the result is false.
 */
#include "tools/datagen/LevelWriter.h"

#include "tools/datagen/TextFile.h"

#include <tinyxml.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <sstream>

namespace DataGen
{

namespace
{

using Section = void (LevelWriter::*)(const TiXmlElement&);

// Tags are matched exactly. A tag sent to PartFile also needs a row in kPartKinds: without one its
// text is gathered, but no file is made of it.
constexpr std::pair<const char*, Section> kSections[] = {
    {"background", &LevelWriter::Background},
    {"object", &LevelWriter::Object},
    {"zone", &LevelWriter::Zone},
    {"find_list", &LevelWriter::PartFile},
    {"containers", &LevelWriter::PartFile},
    {"terrain_items", &LevelWriter::PartFile},
    {"sounds", &LevelWriter::PartFile},
    {"Phrase", &LevelWriter::SceneLine},
    {"Note", &LevelWriter::SceneLine},
    {"frame", &LevelWriter::Frame},
    {"puzzle", &LevelWriter::Puzzle},
    {"Locked", &LevelWriter::LawnCells},
    {"Fuel", &LevelWriter::LawnCells},
};

// Sections whose children go verbatim into a part file of their own.
struct PartKind
{
    // The tag of the section, which is also the key under which PartFile keeps the text in
    // partsXml.
    const char* section;
    const char* suffix;    // of the part file's name
    const char* attribute; // on the level file's root, naming the part file
};

// For a level "levels/a/hall.xml" the sounds go to "levels/a/hall_sounds.xml". The attribute name
// serves as the root tag inside that file too, and the order of the rows is the order of the
// attributes on the level's root.
constexpr PartKind kPartKinds[] = {
    {"find_list", "_xo_objects", "xo_objects"},
    {"containers", "_objects_in_containers", "objects_in_containers"},
    {"terrain_items", "_on_terrain_items", "on_terrain_items"},
    {"sounds", "_sounds", "sounds"},
};

// The fallback stands in only for a missing attribute; one written as empty stays empty.
std::string LevelAttribute(const TiXmlElement& element, const char* name, const char* fallback = "")
{
    const char* value = element.Attribute(name);
    return value ? value : fallback;
}

// TinyXML hands out attribute values with their entities decoded, so quotes and ampersands must be
// escaped again before a value goes between double quotes.
std::string Quote(const std::string& text)
{
    std::string out;
    for (char c : text)
        out += c == '"'   ? std::string("&quot;")
               : c == '&' ? std::string("&amp;")
                          : std::string(1, c);
    return out;
}

// Every attribute of element except the skipped ones, as XML text.
std::string CopiedAttributes(const TiXmlElement& element, std::initializer_list<const char*> skip)
{
    std::string out;
    for (const TiXmlAttribute* a = element.FirstAttribute(); a; a = a->Next())
        if (std::none_of(skip.begin(), skip.end(),
                         [&](const char* s) { return a->NameTStr() == s; }))
            out += " " + a->NameTStr() + "=\"" + Quote(a->ValueStr()) + "\"";
    return out;
}

} // namespace

// The stem is computed from the member path, and members are initialised in the order of their
// declaration, so path has to stay declared before stem.
LevelWriter::LevelWriter(const TiXmlElement& element, PictureMaker maker)
    : level(element), makePicture(std::move(maker)), path(LevelAttribute(element, "path")),
      stem(std::filesystem::path(path).stem().string())
{
}

std::string LevelWriter::PartPath(const char* suffix) const
{
    return std::filesystem::path(path).parent_path().string() + "/" + stem + suffix + ".xml";
}

bool LevelWriter::Write(const std::string& dataFolder, Manifest& manifest)
{
    if (path.empty())
    {
        errors.push_back("a level without a path");
        return false;
    }
    const std::string type = LevelAttribute(level, "type", "xo");
    // Zone and AddObject write through this pointer, so it is set before the first section is
    // handled.
    entry = &manifest.AddLevel(path, type);
    // A level without a background element still gets a backdrop, made from an empty element and
    // so labelled and coloured from the level's own attributes.
    if (!level.FirstChildElement("background"))
        Background(TiXmlElement("background"));
    for (const TiXmlElement* child = level.FirstChildElement(); child;
         child = child->NextSiblingElement())
    {
        const auto section =
            std::find_if(std::begin(kSections), std::end(kSections),
                         [&](const auto& s) { return child->ValueStr() == s.first; });
        if (section == std::end(kSections))
            errors.push_back(path + ": unknown element <" + child->ValueStr() + ">");
        else
            (this->*section->second)(*child);
    }

    std::string root =
        "<level level_type=\"" + type + "\" background=\"" + PartPath("_background") + "\"";
    // The root names the zone or puzzle file under the same condition that lets it be written: the
    // loop below skips empty texts. Change one and the other must follow, or the level would name
    // a file that was not made.
    if (!zonesXml.empty())
        root += " transfert_zones=\"" + PartPath("_zones") + "\"";
    if (!puzzleXml.empty())
        root += " puzzles=\"" + PartPath("_puzzles") + "\"";
    std::vector<std::pair<std::string, std::string>> files = {
        {PartPath("_background"), "<background>\n" + backgroundXml + "</background>\n"},
        {PartPath("_zones"), zonesXml.empty() ? "" : "<zones>\n" + zonesXml + "</zones>\n"},
        {PartPath("_puzzles"), puzzleXml},
    };
    for (const PartKind& kind : kPartKinds)
    {
        // PartFile makes its entry even for a section without children, so such a section gets a
        // file with an empty root. A section the level lacks gets neither file nor attribute.
        const auto part = partsXml.find(kind.section);
        if (part == partsXml.end())
            continue;
        const std::string file = PartPath(kind.suffix);
        root += std::string(" ") + kind.attribute + "=\"" + file + "\"";
        files.emplace_back(file, std::string("<") + kind.attribute + ">\n" + part->second + "</" +
                                     kind.attribute + ">\n");
    }
    // The path and type are already used, and the label and colours belong to the backdrop. An
    // attribute outside this list goes onto the root unchanged.
    root += CopiedAttributes(
        level, {"path", "type", "label", "label_box", "colour", "colour_to", "stand_in"});
    root += rootChildrenXml.empty() ? "/>\n" : ">\n" + rootChildrenXml + "</level>\n";
    files.emplace_back(path, root);
    files.insert(files.end(), frameFiles.begin(), frameFiles.end());
    for (const auto& [file, text] : files)
    {
        if (text.empty())
            continue;
        if (!TextFile::Write(dataFolder + "/" + file, text))
            errors.push_back("cannot write " + file);
        manifest.AddFile(file);
    }
    return errors.empty();
}

void LevelWriter::Background(const TiXmlElement& element)
{
    // The backdrop: a full-screen gradient with the level's label, drawn first.
    const std::string picture = LevelAttribute(
        element, "picture", ("images/levels/" + stem + "/" + stem + "_backdrop").c_str());
    // A copy, because the chapter's element is const. Kind and size are then set over whatever the
    // element carries.
    TiXmlElement spec(element);
    spec.SetAttribute("kind", "background");
    spec.SetAttribute("size", "1024 768");
    // The background's own attributes win over the level's, and the stem is the last resort for
    // the label. Testing Attribute() keeps an empty label empty instead of replacing it.
    if (!element.Attribute("label"))
        spec.SetAttribute("label", LevelAttribute(level, "label", stem.c_str()));
    for (const char* taken : {"colour", "colour_to", "label_box"})
        if (!element.Attribute(taken) && level.Attribute(taken))
            spec.SetAttribute(taken, LevelAttribute(level, taken));
    if (!makePicture(picture, spec))
        errors.push_back("cannot draw " + picture);
    backgroundXml += "  <Object image=\"" + picture + "\" pos=\"0 0\" render_queue=\"0\"/>\n";
}

void LevelWriter::AddObject(const TiXmlElement& element, const std::string& picture, int queue)
{
    Vorn::DataManifest::Object object;
    // Boards name objects by the file name without its extension.
    object.name = std::filesystem::path(picture).stem().string();
    std::transform(object.name.begin(), object.name.end(), object.name.begin(), ::tolower);
    object.picture = picture;
    object.queue = queue;
    std::istringstream pos(LevelAttribute(element, "pos", "0 0"));
    pos >> object.x >> object.y;
    std::istringstream size(LevelAttribute(element, "size", "0 0"));
    size >> object.width >> object.height;
    // A strip of cells shows one cell at a time.
    int across = 1, down = 1;
    std::istringstream(LevelAttribute(element, "cells", "1 1")) >> across >> down;
    // The size must shrink to one cell before the hit point is taken, or the point would be the
    // middle of the whole strip. With pos "50 20", size "300 100" and cells "3 1", the object is
    // 100 x 100 and is hit at 100, 70. The lower bound of 1 prevents a division by zero.
    object.width /= std::max(1, across);
    object.height /= std::max(1, down);
    object.hitX = object.x + object.width / 2;
    object.hitY = object.y + object.height / 2;
    entry->objects.push_back(object);
}

bool LevelWriter::DrawObjectPicture(const std::string& picture, const TiXmlElement& element)
{
    // A picture the code names with its extension ("seif_close.png") is drawn in that format.
    const std::filesystem::path named(picture);
    const std::string extension = named.extension().string();
    if (extension != ".png" && extension != ".jpg")
        return makePicture(picture, element);
    // For "x/seif_close.png" the format becomes "png" and the maker gets "x/seif_close". The level
    // file still names the picture with its extension, since ObjectXml writes the string it read.
    TiXmlElement spec(element);
    spec.SetAttribute("format", extension.substr(1));
    return makePicture((named.parent_path() / named.stem()).string(), spec);
}

std::string LevelWriter::ObjectXml(const TiXmlElement& element)
{
    const std::string picture = LevelAttribute(element, "picture");
    if (picture.empty())
    {
        errors.push_back(path + ": an object without a picture");
        return "";
    }
    // Only an object with a "size" is drawn here; without one the line merely refers to the
    // picture. A failed drawing is reported, but the line is still returned.
    if (element.Attribute("size") && !DrawObjectPicture(picture, element))
        errors.push_back("cannot draw " + picture);
    // QueryIntAttribute leaves the variable alone when the attribute is missing or no number, so 1
    // is the default, one above the backdrop's 0.
    int queue = 1;
    element.QueryIntAttribute("queue", &queue);
    // Picture, position and queue are skipped because they are already written, the first and last
    // under other names. The other skipped attributes only steer the drawing.
    return "  <Object image=\"" + picture + "\" pos=\"" + LevelAttribute(element, "pos", "0 0") +
           "\" render_queue=\"" + std::to_string(queue) + "\"" +
           CopiedAttributes(element, {"picture", "pos", "queue", "size", "shape", "colour", "label",
                                      "label_box", "kind", "format", "cells", "frame_delay",
                                      "outline", "opening"}) +
           "/>\n";
}

void LevelWriter::Object(const TiXmlElement& element)
{
    const std::string xml = ObjectXml(element);
    // An object without a picture has already been reported and must not reach the manifest, where
    // its name comes from the picture's file name.
    if (xml.empty())
        return;
    backgroundXml += xml;
    int queue = 1;
    element.QueryIntAttribute("queue", &queue);
    AddObject(element, LevelAttribute(element, "picture"), queue);
}

void LevelWriter::Zone(const TiXmlElement& element)
{
    // "called" is the place's name in the texts, for the lint and the harness only.
    zonesXml += "  <zone" + CopiedAttributes(element, {"called"}) + "/>\n";
    Vorn::DataManifest::Zone zone;
    zone.name = LevelAttribute(element, "name");
    zone.called = LevelAttribute(element, "called");
    zone.target = LevelAttribute(element, "transfert_to");
    // The four numbers are read as two corners, not as a corner and a size: "10 20 110 80" spans
    // 100 x 60.
    std::istringstream rect(LevelAttribute(element, "rect", "0 0 0 0"));
    rect >> zone.x1 >> zone.y1 >> zone.x2 >> zone.y2;
    entry->zones.push_back(zone);
}

void LevelWriter::PartFile(const TiXmlElement& element)
{
    // Taking a reference through operator[] creates the entry at once and lets a repeated section
    // append to the first, so both end up in one file.
    std::string& xml = partsXml[element.ValueStr()];
    for (const TiXmlElement* child = element.FirstChildElement(); child;
         child = child->NextSiblingElement())
    {
        TiXmlPrinter printer;
        // Without indent and line breaks, a child comes out on a single line together with
        // everything nested in it.
        printer.SetIndent("");
        printer.SetLineBreak("");
        child->Accept(&printer);
        xml += "  " + printer.Str() + "\n";
    }
}

void LevelWriter::LawnCells(const TiXmlElement& element)
{
    // The lawn mower's own lists, on the level file's root as written.
    rootChildrenXml += "  <" + element.ValueStr() + ">\n";
    // Only the tag and attributes of a cell are copied; anything nested inside it is left out.
    for (const TiXmlElement* cell = element.FirstChildElement(); cell;
         cell = cell->NextSiblingElement())
        rootChildrenXml += "    <" + cell->ValueStr() + CopiedAttributes(*cell, {}) + "/>\n";
    rootChildrenXml += "  </" + element.ValueStr() + ">\n";
}

void LevelWriter::SceneLine(const TiXmlElement& element)
{
    rootChildrenXml += "  <" + element.ValueStr() + CopiedAttributes(element, {}) + "/>\n";
}

void LevelWriter::Frame(const TiXmlElement& element)
{
    // A panel of a framed comic page: its <object> children make its frame file (the "xml"
    // attribute), every other child is one of its bubbles, copied as written.
    const std::string framePath = LevelAttribute(element, "xml");
    if (framePath.empty())
    {
        errors.push_back(path + ": a frame without its \"xml\" file");
        return;
    }
    std::string objectsXml, bubblesXml;
    for (const TiXmlElement* child = element.FirstChildElement(); child;
         child = child->NextSiblingElement())
    {
        // A frame's objects get their picture and their line like the level's own, but they are
        // not added to the manifest entry.
        if (child->ValueStr() == "object")
            objectsXml += ObjectXml(*child);
        else
            bubblesXml += "    <" + child->ValueStr() + CopiedAttributes(*child, {}) + "/>\n";
    }
    // "xml" stays among the copied attributes, since that is how the level file names the frame
    // file. Write later puts that file at exactly this path, not at one built by PartPath.
    rootChildrenXml += "  <frame" + CopiedAttributes(element, {}) +
                       (bubblesXml.empty() ? "/>\n" : ">\n" + bubblesXml + "  </frame>\n");
    frameFiles.emplace_back(framePath, "<frame>\n" + objectsXml + "</frame>\n");
}

void LevelWriter::Puzzle(const TiXmlElement& element)
{
    // The puzzle file: the element's attributes on "PuzzleConfig", one piece per child (its
    // picture drawn when it has a "size").
    std::string pieces;
    for (const TiXmlElement* piece = element.FirstChildElement(); piece;
         piece = piece->NextSiblingElement())
    {
        const std::string picture = LevelAttribute(*piece, "image");
        if (piece->Attribute("size") && !makePicture(picture, *piece))
            errors.push_back("cannot draw " + picture);
        // The piece keeps its "image", so the puzzle file can name the picture, while the listed
        // drawing attributes are dropped.
        pieces +=
            "    <" + piece->ValueStr() +
            CopiedAttributes(*piece, {"size", "shape", "colour", "label", "format", "outline"}) +
            "/>\n";
    }
    // Unlike the zone and background buffers, this one holds the complete file with its root tag,
    // so Write takes it as it stands.
    puzzleXml = "<puzzles>\n  <PuzzleConfig" + CopiedAttributes(element, {}) + ">\n" + pieces +
                "  </PuzzleConfig>\n</puzzles>\n";
}

} // namespace DataGen
