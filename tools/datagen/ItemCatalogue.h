#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

class TiXmlElement;

namespace DataGen
{

// What the chapters say of each item the story gives, gathered from every chapter before
// anything is generated: its name in the texts (the "called" of its <item> declaration) and
// where it lies (the <FoundItem> or terrain <Item> that gives it, or the <item> declaration of
// an item the code makes): its icon, its big picture and the text id of its label in the item
// bar. The repeats of these are made from here: the inventory records of profile states and
// the labels of the item's pictures.
class ItemCatalogue
{
public:
    struct Entry
    {
        std::string called;
        std::string icon;       // "item_image"
        std::string bigPicture; // "image"
        std::string labelText;  // "item_text"
        std::string where;      // the chapter that gives it first
    };

    // Reads the declarations of one chapter file (its root element); the messages say what
    // contradicts what was read before.
    std::vector<std::string> Read(const TiXmlElement& chapter, const std::string& name);
    const Entry* Find(const std::string& name) const;

    // The label of a picture (path without extension) that shows an item: the item's name,
    // starting with a capital on its icon and big picture as the item bar writes it, as the
    // texts write it on a picture of the item in a place (the close-up's found item, a picture
    // named after the item). None for a picture of no declared item.
    std::optional<std::string> LabelOf(const std::string& picture) const;

    // Gives each <item name> of a <profile_state> its icon and text from where the item lies;
    // the messages name a record written by hand and an item that lies nowhere.
    std::vector<std::string> FillInventory(TiXmlElement& state) const;

private:
    void Declare(const TiXmlElement& item, const std::string& chapter,
                 std::vector<std::string>& errors);
    void Place(const TiXmlElement& giver, const std::string& chapter,
               std::vector<std::string>& errors);
    void Gather(const TiXmlElement& element, const std::string& chapter,
                std::vector<std::string>& errors);

    std::map<std::string, Entry> entries;
    std::map<std::string, std::string> closeUpPictures; // found-item picture -> item
};

} // namespace DataGen
