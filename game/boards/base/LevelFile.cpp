/*
 * Reads a level's XML in two stages. Read fills a LevelFile from the attributes of the root
 * element; ReadTransferZones and ReadTerrainItems each take the path of a list file and turn its
 * matching children into records. Both go through ForEachElement, which parses the file and asks
 * the budget before any child is visited. Text ids are resolved during reading through the
 * caller's TextLookup, so the records hold finished texts. A malformed attribute does not stop the
 * reading: the field keeps its default or becomes 0.
 */
#include "game/boards/base/LevelFile.h"

#include "framework/core/Strings.h"
#include "game/boards/base/BoardObjectBudget.h"
#include "game/services/GameTextLines.h"
#include "game/services/ParseXmlFile.h"

#include <cstdlib>

namespace Vorn
{

namespace
{

// Pairs an attribute with the field it fills. The pointer to member lets Read walk a table, so a
// further attribute needs only its field and one row.
struct RootAttribute
{
    const char* name;
    std::string LevelFile::*field;
};

constexpr RootAttribute kRootAttributes[] = {
    {"level_type", &LevelFile::levelType},
    {"background", &LevelFile::background},
    {"on_terrain_items", &LevelFile::onTerrainItems},
    {"xo_objects", &LevelFile::xoObjects},
    {"transfert_zones", &LevelFile::transfertZones},
    {"objects_in_containers", &LevelFile::objectsInContainers},
    {"puzzles", &LevelFile::puzzles},
    {"sounds", &LevelFile::sounds},
    {"music", &LevelFile::music},
    {"next_level", &LevelFile::nextLevel},
};

std::vector<std::string> SplitIntoWords(const std::string& text)
{
    std::vector<std::string> words;
    SplitWords(text, words);
    return words;
}

int IntOf(const std::string& text)
{
    return std::atoi(text.c_str());
}

// x and y of a two-word attribute; false (and nothing set) for any other word count.
bool ReadPoint(const XmlNode& element, const char* name, float& x, float& y)
{
    const XmlAttribute* attribute = element.FindAttribute(name);
    if (!attribute)
        return false;
    const std::vector<std::string> words = SplitIntoWords(attribute->value);
    if (words.size() != 2)
        return false;
    // Words that are not numbers become 0, and the point still counts as given; only the word
    // count is checked.
    x = static_cast<float>(std::atof(words[0].c_str()));
    y = static_cast<float>(std::atof(words[1].c_str()));
    return true;
}

void ReadRect(const XmlNode& element, Rect& rect)
{
    const std::vector<std::string> words = SplitIntoWords(element.AttributeValue("rect"));
    if (words.size() != 4)
        return;
    const int x1 = IntOf(words[0]), y1 = IntOf(words[1]);
    // The data gives two corners, the record keeps a size: 100, 50, 300, 200 becomes x 100, y 50,
    // width 200, height 150. Any other word count leaves the rectangle untouched.
    rect = Rect(x1, y1, IntOf(words[2]) - x1, IntOf(words[3]) - y1);
}

// A missing or unknown word leaves the zone's default cursor and arrows. The word has to match the
// table exactly, case included.
void ReadCursor(const XmlNode& element, ZoneRecord& zone)
{
    const XmlAttribute* word = element.FindAttribute("cursor");
    if (!word)
        return;
    for (const LevelFile::ZoneCursor& cursor : LevelFile::ZoneCursors())
    {
        if (word->value != cursor.word)
            continue;
        zone.cursor = cursor.cursor;
        // A string must not be built from a null pointer, so a cursor without an arrow gets an
        // empty path.
        zone.arrowImage = cursor.arrowImage ? cursor.arrowImage : "";
        zone.arrowAnimation = cursor.arrowAnimation ? cursor.arrowAnimation : "";
        return;
    }
}

ZoneRecord ReadZone(const XmlNode& element, const LevelFile::TextLookup& text)
{
    ZoneRecord zone;
    ReadRect(element, zone.rect);
    ReadCursor(element, zone);
    zone.target = element.AttributeValue("transfert_to");
    if (const XmlAttribute* id = element.FindAttribute("text"))
        zone.text = text(IntOf(id->value));
    zone.emitterName = element.AttributeValue("emitter_name");
    zone.hasEmitterPosition = ReadPoint(element, "emitter_pos", zone.emitterX, zone.emitterY);
    // A zone without the attribute is enabled; 0, or text that is not a number, disables it.
    zone.enabled = IntOf(element.AttributeValue("enabled", "1")) != 0;
    zone.name = element.AttributeValue("name");
    zone.itemName = element.AttributeValue("item_name");
    zone.emitterRenderQueue = IntOf(element.AttributeValue(
        "emitter_render_queue", std::to_string(ZoneRecord::kDefaultEmitterQueue)));
    // The presence of the attribute is what locks the zone, whatever its id.
    if (const XmlAttribute* id = element.FindAttribute("locked_text"))
    {
        zone.locked = true;
        zone.lockedText = text(IntOf(id->value));
    }
    if (const XmlAttribute* id = element.FindAttribute("no_item_text"))
        zone.noItemText = text(IntOf(id->value));
    zone.openedBy = element.AttributeValue("opened_by");
    zone.sound = element.AttributeValue("sound");
    return zone;
}

TerrainItemRecord ReadTerrainItem(const XmlNode& element, const LevelFile::TextLookup& text)
{
    TerrainItemRecord item;
    item.name = element.AttributeValue("name");
    item.itemImage = element.AttributeValue("item_image");
    item.image = element.AttributeValue("image");
    item.emitterName = element.AttributeValue("emitter_name");
    item.hasEmitterPosition = ReadPoint(element, "emitter_pos", item.emitterX, item.emitterY);
    if (const XmlAttribute* id = element.FindAttribute("text"))
    {
        item.textId = IntOf(id->value);
        item.text = text(item.textId);
    }
    // Without item_text the inventory item shares the id of the dialog's text: with text 12 alone
    // both ids are 12. Only the id falls back; itemText is not filled from it.
    item.itemTextId = item.textId;
    if (const XmlAttribute* id = element.FindAttribute("item_text"))
    {
        item.itemTextId = IntOf(id->value);
        item.itemText = text(item.itemTextId);
    }
    return item;
}

} // namespace

// Built at the first call and kept for the rest of the run, so the reference stays valid.
const std::vector<LevelFile::ZoneCursor>& LevelFile::ZoneCursors()
{
    // "poiter" is how the data spells the plain pointer.
    static const std::vector<ZoneCursor> cursors = {
        {"poiter", 0, nullptr, nullptr},
        {"up", 2, "images/interface/cursors/arrow_top",
         "data/animations/level_transitions/arrow_top.anm"},
        {"down", 3, "images/interface/cursors/arrow_bottom",
         "data/animations/level_transitions/arrow_bottom.anm"},
        {"left", 4, "images/interface/cursors/arrow_left",
         "data/animations/level_transitions/arrow_left.anm"},
        {"right", 5, "images/interface/cursors/arrow_right",
         "data/animations/level_transitions/arrow_right.anm"},
        {"magnifier", ZoneRecord::kMagnifierCursor, nullptr, nullptr},
        {"interaction", 7, nullptr, nullptr},
    };
    return cursors;
}

std::optional<LevelFile> LevelFile::Read(const std::string& path)
{
    const auto root = ParseXmlFile(path);
    // Only a file that gives no root counts as a failure; its attributes are not checked.
    if (!root)
        return std::nullopt;
    LevelFile file;
    for (const RootAttribute& attribute : kRootAttributes)
        file.*attribute.field = root->AttributeValue(attribute.name);
    return file;
}

bool LevelFile::ForEachElement(const std::string& path,
                               const std::function<void(const XmlNode& element)>& visit,
                               BoardObjectBudget& budget)
{
    const auto root = path.empty() ? nullptr : ParseXmlFile(path);
    // All or nothing: the budget is asked once for the whole file, counting children of every
    // name. A file of 30 children with 20 zones asks for 30, and if refused none is visited. A
    // file that could not be read asks for nothing.
    if (!root || !budget.Take(path, root->children.size()))
        return false;
    // The elements belong to the tree held by root, so visit should copy what it needs and keep no
    // pointer to them.
    for (const XmlNode* child : root->children)
        visit(*child);
    return true;
}

std::vector<ZoneRecord> LevelFile::ReadTransferZones(const std::string& path,
                                                     const TextLookup& text,
                                                     BoardObjectBudget& budget)
{
    std::vector<ZoneRecord> zones;
    // The result is not passed on: an empty list can mean no path, an unreadable file, a refused
    // budget or simply no zones.
    ForEachElement(
        path,
        [&](const XmlNode& child)
        {
            // Zone elements match in any letter case, unlike the terrain items below.
            if (LowerCaseCp1251(child.name) == "zone")
                zones.push_back(ReadZone(child, text));
        },
        budget);
    return zones;
}

std::vector<TerrainItemRecord> LevelFile::ReadTerrainItems(const std::string& path,
                                                           const TextLookup& text,
                                                           BoardObjectBudget& budget)
{
    std::vector<TerrainItemRecord> items;
    ForEachElement(
        path,
        [&](const XmlNode& child)
        {
            // Matched exactly: an element named "item" is skipped, though it still counted towards
            // the budget.
            if (child.name == "Item")
                items.push_back(ReadTerrainItem(child, text));
        },
        budget);
    return items;
}

} // namespace Vorn
