#pragma once

#include "game/services/FoundItemBox.h"

#include <memory>
#include <string>

namespace Vorn
{

class Image;
struct InventoryItemRecord;

// A found item's icon on its way to the inventory bar; the board that flies it owns it and,
// until the arrival script hands it on, the item too.
struct FlyingItemRecord
{
    std::unique_ptr<InventoryItemRecord> item;
    std::string itemName; // the item's name once the inventory has taken it
    float x = 0;          // top-left of the icon
    float y = 0;
    float targetX = 0;
    float targetY = 0;
    bool landed = false;             // no longer drawn
    bool keepOutOfInventory = false; // not added to the inventory on arrival
    bool dialogFirst = false;        // on arrival the found-item dialog shows first
    std::wstring dialogText;
    Image* largeImage = nullptr; // picture of that dialog (image cache)
    FoundItemBox box;            // that dialog by name, kept when an end cuts it short
};

} // namespace Vorn
