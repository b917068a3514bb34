/*
 * Turns one XML element into a found-item record, resolving text ids and image paths through the
 * board host.
 */
#include "game/boards/FoundItemRecord.h"

#include "game/app/XmlNode.h"
#include "game/boards/BoardHost.h"

#include <cstdlib>

namespace Vorn
{

namespace
{

// Empty or non-numeric text gives id 0.
int TextId(const XmlNode& element, const char* attribute)
{
    return std::atoi(element.AttributeValue(attribute).c_str());
}

} // namespace

FoundItemRecord ReadFoundItemRecord(const XmlNode& element, BoardHost& host)
{
    FoundItemRecord record;
    record.text = host.GetText(TextId(element, "text"));
    // The id and the image path are kept beside the resolved text and image because the inventory
    // item built from this record needs them too.
    record.itemTextId = TextId(element, "item_text");
    record.itemText = host.GetText(record.itemTextId);
    record.itemImagePath = element.AttributeValue("item_image");
    if (!record.itemImagePath.empty())
        record.itemImage = host.GetImage(record.itemImagePath, true);
    const std::string image = element.AttributeValue("image");
    if (!image.empty())
        record.image = host.GetImage(image, true);
    record.name = element.AttributeValue("name");
    return record;
}

} // namespace Vorn
