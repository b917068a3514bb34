/*
 * Deep copying for a list of owned values: copy construction and cloning both go through the
 * assignment operator, which clones each element.
 */
#include "framework/graphics/ListDataElement.h"

namespace Vorn
{

ListDataElement::ListDataElement(const ListDataElement& other) : DataElement(true)
{
    *this = other;
}

ListDataElement& ListDataElement::operator=(const ListDataElement& other)
{
    if (this != &other)
    {
        // The clones are gathered aside first, so a Clone that throws leaves the old elements in
        // place.
        std::vector<std::unique_ptr<DataElement>> copies;
        copies.reserve(other.elements.size());
        for (const auto& element : other.elements)
        {
            copies.push_back(element->Clone());
        }
        elements = std::move(copies);
    }
    return *this;
}

std::unique_ptr<DataElement> ListDataElement::Clone() const
{
    return std::make_unique<ListDataElement>(*this);
}

} // namespace Vorn
