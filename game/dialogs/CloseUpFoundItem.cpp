/*
 * Reads a close-up's found item from XML, draws and hit-tests it, and makes the flight that
 * carries it off. Read fills the state the other methods use. Picture and records are read
 * independently, so an item can be shown without a record to give, or have a record without a
 * picture.
 */
#include "game/dialogs/CloseUpFoundItem.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "game/boards/base/BoardHost.h"
#include "game/boards/base/FlyingItemRecord.h"
#include "game/services/XmlNode.h"
#include "game/story/InventoryItemRecord.h"

#include <cstdlib>
#include <sstream>

namespace Vorn
{

void CloseUpFoundItem::Read(const XmlNode& root, BoardHost& host)
{
    if (const XmlAttribute* picture = root.FindAttribute("foundItem"))
    {
        imagePath = picture->value;
        image = imagePath.empty() ? nullptr : host.GetImage(imagePath, true);
    }
    std::istringstream position(root.AttributeValue("foundItemPos"));
    std::vector<std::string> words;
    for (std::string word; position >> word;)
        words.push_back(word);
    // "120 45" places the item at 120, 45; one word or three leave the old place untouched.
    if (words.size() == 2)
    {
        x = static_cast<float>(std::atof(words[0].c_str()));
        y = static_cast<float>(std::atof(words[1].c_str()));
    }
    // Appended, while FirstName and MakeFlight use the front record: after a second Read the
    // earlier record still counts.
    if (const XmlNode* element = root.FindChild("FoundItem"))
        records.push_back(ReadFoundItemRecord(*element, host));
}

bool CloseUpFoundItem::Contains(int px, int py) const
{
    if (!IsShown())
        return false;
    // Being shown depends on the path alone. If the image is null, the size is 0 and only the
    // exact point x, y hits.
    const float width = image ? static_cast<float>(image->Width()) : 0;
    const float height = image ? static_cast<float>(image->Height()) : 0;
    const auto fx = static_cast<float>(px), fy = static_cast<float>(py);
    return fx >= x && fx <= x + width && fy >= y && fy <= y + height;
}

void CloseUpFoundItem::Draw(Graphics& graphics) const
{
    if (image)
        graphics.DrawImageAt(image, static_cast<int>(x), static_cast<int>(y));
}

std::string CloseUpFoundItem::FirstName() const
{
    return records.empty() ? std::string() : records.front().name;
}

std::unique_ptr<FlyingItemRecord> CloseUpFoundItem::MakeFlight(int dialogX, int dialogY,
                                                               float targetX, float targetY) const
{
    if (records.empty())
        return nullptr;
    // Adds the dialog's place to the item's, so the flight starts where the item is seen.
    return MakeItemFlight(records.front(), static_cast<float>(dialogX) + x,
                          static_cast<float>(dialogY) + y, targetX, targetY);
}

} // namespace Vorn
