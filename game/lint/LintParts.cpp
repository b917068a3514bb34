/*
 * Finds the data the lint rules look at by following file names: a level's root element names its
 * part files by attribute, and the children of a part file go to the visitor. Items a player can
 * get come from two level parts and from the close-up files; ForEachGivenItem joins these through
 * the other two walkers. FleetingObjects reads the parts by itself, for a single level.
 */
#include "game/lint/LintParts.h"

#include "framework/core/Strings.h"
#include "game/lint/DataLint.h"
#include "game/services/ParseXmlFile.h"
#include "game/services/XmlNode.h"

#include <filesystem>
#include <utility>

namespace Vorn
{

void LintParts::ForEachPartElement(DataLint& lint, const char* part, const ElementVisitor& visit)
{
    for (const LintManifest::Level& level : lint.GetManifest().levels)
    {
        // A level that does not parse or does not name this part is skipped without a report; only
        // a part that is named and does not read fails the lint.
        const auto root = ParseXmlFile(level.path);
        const std::string file = root ? root->AttributeValue(part) : "";
        if (file.empty())
            continue;
        const auto elements = ParseXmlFile(file);
        if (!elements)
        {
            lint.Fail(level.path + ": " + part + " file " + file + " is missing");
            continue;
        }
        for (const XmlNode* element : elements->children)
            visit(level, *element);
    }
}

void LintParts::ForEachCloseUp(DataLint& lint, const CloseUpVisitor& visit)
{
    for (const std::string& file : lint.FilesUnder("data/levels"))
    {
        if (std::filesystem::path(file).extension() != ".xml")
            continue;
        // The root's name alone tells a close-up from the other XML files of the folder, so each
        // of them has to be parsed.
        if (const auto root = ParseXmlFile(file); root && root->name == "closeup")
            visit(file, *root);
    }
}

void LintParts::ForEachGivenItem(DataLint& lint, const GivenItemVisitor& visit)
{
    for (const auto& [part, element] :
         {std::pair{"xo_objects", "FoundItem"}, std::pair{"on_terrain_items", "Item"}})
        ForEachPartElement(
            lint, part,
            [&, element = element](const LintManifest::Level& level, const XmlNode& e)
            {
                if (e.name == element)
                    visit(level.path, e, nullptr);
            });
    ForEachCloseUp(lint,
                   [&](const std::string& file, const XmlNode& root)
                   {
                       if (const XmlNode* found = root.FindChild("FoundItem"))
                           visit(file, *found, &root);
                   });
}

// The names come folded to lower case, as LintBoardObject keeps its own, and may repeat.
std::vector<std::string> LintParts::FleetingObjects(const std::string& level)
{
    std::vector<std::string> names;
    const auto root = ParseXmlFile(level);
    // Null when the level or the part does not read or the part is not named; that list is then
    // skipped and the others still count.
    const auto part = [&](const char* attribute)
    {
        const std::string path = root ? root->AttributeValue(attribute) : "";
        return path.empty() ? nullptr : ParseXmlFile(path);
    };
    if (const auto list = part("xo_objects"))
        for (const XmlNode* entry : list->children)
            for (const XmlAttribute* attribute : entry->attributes)
                if (entry->name == "Object" && attribute->name.find("image") != std::string::npos)
                    names.push_back(LowerCaseCp1251(attribute->value));
    if (const auto items = part("on_terrain_items"))
        for (const XmlNode* item : items->children)
            names.push_back(LowerCaseCp1251(item->AttributeValue("name")));
    if (const auto pairs = part("objects_in_containers"))
        for (const XmlNode* pair : pairs->children)
            names.push_back(LowerCaseCp1251(pair->AttributeValue("object")));
    return names;
}

} // namespace Vorn
