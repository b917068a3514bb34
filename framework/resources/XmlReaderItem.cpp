/*
 * Keeps an attribute's latest value in the map, while the order list records repeated additions
 * too.
 */
#include "framework/resources/XmlReaderItem.h"

namespace Vorn
{

bool XmlReaderItem::AddAttribute(const std::wstring& name, const std::wstring& value)
{
    const auto [where, inserted] = attributes.insert_or_assign(name, value);
    if (name != L"/")
        attributeOrder.push_back(name);
    return inserted;
}

} // namespace Vorn
