#pragma once

#include "game/services/FoundItemBox.h"

#include <memory>
#include <string>

namespace Vorn
{

class BoardHost;
class Image;
class XmlNode;
struct FlyingItemRecord;

// An item a level or a close-up hands to the player: the found-item dialog's text and big
// picture, and the inventory item it becomes.
struct FoundItemRecord
{
    std::wstring text;
    std::string name;
    Image* image = nullptr; // not owned (image cache)
    std::string itemImagePath;
    std::wstring itemText;
    int itemTextId = 0;
    Image* itemImage = nullptr; // not owned (image cache)
    FoundItemBox box;           // the dialog's picture and text by name
};

// A "FoundItem" element: "text" and "item_text" are text ids, "image" and "item_image"
// picture paths, "name" the inventory key.
FoundItemRecord ReadFoundItemRecord(const XmlNode& element, BoardHost& host);
// The record's inventory item flying from (x, y) to the target, its found-item dialog
// (the record's text and big picture) showing first when it lands.
std::unique_ptr<FlyingItemRecord> MakeItemFlight(const FoundItemRecord& record, float x, float y,
                                                 float targetX, float targetY);

} // namespace Vorn
