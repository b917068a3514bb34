/*
 * Collects what the chapter trees say about each item and answers from that store when pictures
 * and profile states are made. Reading walks a chapter recursively and merges each declaration and
 * each giver into one entry keyed by the item's name, so they may come in any order and from
 * different chapters. A conflict comes back as a message and the value read first stays. The
 * lookups only read the store, so the chapters have to be read before them, or an item given later
 * counts as unknown.
 */
#include "tools/datagen/ItemCatalogue.h"

#include <tinyxml.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace DataGen
{

namespace
{

// A missing attribute and an empty one both come out as "". Where the difference counts, the code
// asks Attribute() itself, as Declare does for "item_image".
std::string CatalogueAttribute(const TiXmlElement& element, const char* name)
{
    const char* value = element.Attribute(name);
    return value ? value : "";
}

// A picture path as pictures are made: without a ".png" or ".jpg" the code may name.
std::string WithoutExtension(const std::string& path)
{
    const std::string extension = std::filesystem::path(path).extension().string();
    // Both endings are four characters long, so "items/key.png" becomes "items/key". Any other
    // ending, ".PNG" included, stays part of the name.
    return extension == ".png" || extension == ".jpg" ? path.substr(0, path.size() - 4) : path;
}

std::string Capitalised(std::string name)
{
    if (!name.empty())
        name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    return name;
}

// The elements that give an item where it lies (their "name" is the item).
bool GivesAnItem(const TiXmlElement& element)
{
    return element.ValueStr() == "FoundItem" || element.ValueStr() == "Item";
}

// A field given once: a second, different value is a contradiction (pictures compared without
// the extension the code may name).
bool Merge(std::string& field, const std::string& value)
{
    // An empty value passes, so a giver may leave a field out. With the field at "a/key.png" the
    // value "a/key" passes too, and the field keeps its first spelling.
    if (value.empty() || WithoutExtension(field) == WithoutExtension(value))
        return true;
    if (!field.empty())
        return false;
    field = value;
    return true;
}

} // namespace

std::vector<std::string> ItemCatalogue::Read(const TiXmlElement& chapter, const std::string& name)
{
    std::vector<std::string> errors;
    for (const TiXmlElement* child = chapter.FirstChildElement(); child;
         child = child->NextSiblingElement())
    {
        // Tags are case-sensitive: lower-case "item" is a declaration, while "Item" gives the item
        // in a place and is picked up by Gather.
        if (child->ValueStr() == "item")
            Declare(*child, name, errors);
        // A profile state names items, a walkthrough uses them: neither says where they lie.
        else if (child->ValueStr() != "profile_state" && child->ValueStr() != "walkthrough")
            Gather(*child, name, errors);
    }
    return errors;
}

void ItemCatalogue::Declare(const TiXmlElement& item, const std::string& chapter,
                            std::vector<std::string>& errors)
{
    const std::string name = CatalogueAttribute(item, "name");
    if (name.empty())
        return; // the generator's own check names it
    Entry& entry = entries[name];
    if (!Merge(entry.called, CatalogueAttribute(item, "called")))
        errors.push_back("the item " + name + " is called \"" + entry.called + "\" and \"" +
                         CatalogueAttribute(item, "called") + "\"");
    // An item the code makes lies in its declaration.
    if (item.Attribute("item_image"))
        Place(item, chapter, errors);
}

void ItemCatalogue::Place(const TiXmlElement& giver, const std::string& chapter,
                          std::vector<std::string>& errors)
{
    const std::string name = CatalogueAttribute(giver, "name");
    if (name.empty())
        return;
    Entry& entry = entries[name];
    // Each merge runs into its own flag instead of being joined with &&, so a conflict over the
    // icon does not keep an empty picture or text field from being filled.
    const bool icon = Merge(entry.icon, CatalogueAttribute(giver, "item_image"));
    const bool picture = Merge(entry.bigPicture, CatalogueAttribute(giver, "image"));
    const bool text = Merge(entry.labelText, CatalogueAttribute(giver, "item_text"));
    if (!icon || !picture || !text)
        errors.push_back("the item " + name + " is given here with another icon, picture or " +
                         "text than in " + entry.where);
    if (entry.where.empty())
        entry.where = chapter;
}

void ItemCatalogue::Gather(const TiXmlElement& element, const std::string& chapter,
                           std::vector<std::string>& errors)
{
    if (GivesAnItem(element))
        Place(element, chapter, errors);
    // Ties the close-up's picture to the item named by its first direct FoundItem child, because
    // the picture's file name need not be the item's. The recursion below still places that child
    // as a giver.
    if (element.ValueStr() == "closeup" && element.Attribute("foundItem"))
        if (const TiXmlElement* found = element.FirstChildElement("FoundItem"))
            closeUpPictures[WithoutExtension(CatalogueAttribute(element, "foundItem"))] =
                CatalogueAttribute(*found, "name");
    for (const TiXmlElement* child = element.FirstChildElement(); child;
         child = child->NextSiblingElement())
        Gather(*child, chapter, errors);
}

const ItemCatalogue::Entry* ItemCatalogue::Find(const std::string& name) const
{
    // The pointer stays valid while more chapters are read: std::map does not move its elements,
    // and nothing here erases them.
    const auto found = entries.find(name);
    return found == entries.end() ? nullptr : &found->second;
}

std::optional<std::string> ItemCatalogue::LabelOf(const std::string& path) const
{
    const std::string picture = WithoutExtension(path);
    // Icons and big pictures are tried first, by whole path. With an item "key" called "brass key"
    // and the icon "items/key_icon", that path gives "Brass key", while "rooms/Key" falls through
    // to the lookup by file name and gives "brass key".
    for (const auto& [name, entry] : entries)
        if (!entry.called.empty() && (picture == WithoutExtension(entry.icon) ||
                                      picture == WithoutExtension(entry.bigPicture)))
            return Capitalised(entry.called);
    // Boards name objects by their file name in lower case.
    std::string shown = std::filesystem::path(picture).filename().string();
    std::transform(shown.begin(), shown.end(), shown.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (const auto closeUp = closeUpPictures.find(picture); closeUp != closeUpPictures.end())
        shown = closeUp->second;
    const Entry* entry = Find(shown);
    if (!entry || entry->called.empty())
        return std::nullopt;
    return entry->called;
}

std::vector<std::string> ItemCatalogue::FillInventory(TiXmlElement& state) const
{
    std::vector<std::string> errors;
    for (TiXmlElement* item = state.FirstChildElement("item"); item;
         item = item->NextSiblingElement("item"))
    {
        const std::string name = CatalogueAttribute(*item, "name");
        // Either attribute, even an empty one, marks the record as written by hand. It is left as
        // it stands and the loop goes on, so one call reports every bad record.
        if (item->Attribute("image") || item->Attribute("text"))
        {
            errors.push_back("the inventory record of " + name +
                             " is written by hand: its icon and text come from where the item "
                             "lies (give only its name)");
            continue;
        }
        const Entry* entry = Find(name);
        if (!entry || entry->icon.empty() || entry->labelText.empty())
        {
            errors.push_back("the profile state holds the item " + name +
                             ", which no chapter gives with its icon and text (item_image, "
                             "item_text)");
            continue;
        }
        item->SetAttribute("image", entry->icon);
        item->SetAttribute("text", entry->labelText);
    }
    return errors;
}

} // namespace DataGen
