/*
 * Carries a found item from its XML element to a flight. ReadFoundItemRecord resolves text ids and
 * picture paths through the host, and MakeItemFlight copies the result, leaving the record
 * unchanged and fit for another flight. The item_ values go to the inventory item, the others to
 * the dialog shown on landing.
 */
#include "game/boards/base/FoundItemRecord.h"

#include "game/boards/base/BoardHost.h"
#include "game/boards/base/FlyingItemRecord.h"
#include "game/services/XmlNode.h"
#include "game/story/InventoryItemRecord.h"

#include <cstdlib>

namespace Vorn
{

namespace
{

int TextId(const XmlNode& element, const char* attribute)
{
    // Text that does not start with a number gives id 0.
    return std::atoi(element.AttributeValue(attribute).c_str());
}

} // namespace

FoundItemRecord ReadFoundItemRecord(const XmlNode& element, BoardHost& host)
{
    FoundItemRecord record;
    record.box.textId = TextId(element, "text");
    record.text = host.GetText(record.box.textId);
    record.itemTextId = TextId(element, "item_text");
    record.itemText = host.GetText(record.itemTextId);
    record.itemImagePath = element.AttributeValue("item_image");
    // An empty path is not looked up; the image stays null.
    if (!record.itemImagePath.empty())
        record.itemImage = host.GetImage(record.itemImagePath, true);
    record.box.picture = element.AttributeValue("image");
    if (!record.box.picture.empty())
        record.image = host.GetImage(record.box.picture, true);
    record.name = element.AttributeValue("name");
    return record;
}

std::unique_ptr<FlyingItemRecord> MakeItemFlight(const FoundItemRecord& record, float x, float y,
                                                 float targetX, float targetY)
{
    auto item = std::make_unique<InventoryItemRecord>(record.itemTextId);
    item->text = record.itemText;
    item->imagePath = record.itemImagePath;
    item->name = record.name;
    item->image = record.itemImage;
    auto flight = std::make_unique<FlyingItemRecord>();
    // The flight owns the item from here on, and its name travels inside it; the flight's own
    // itemName stays empty.
    flight->item = std::move(item);
    flight->x = x;
    flight->y = y;
    flight->targetX = targetX;
    flight->targetY = targetY;
    flight->dialogFirst = true;
    flight->dialogText = record.text;
    flight->largeImage = record.image;
    flight->box = record.box;
    return flight;
}

} // namespace Vorn
