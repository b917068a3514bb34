/*
 * A list value that owns its elements, so copying it clones each one instead of sharing it.
 */
#pragma once

#include "framework/graphics/DataElement.h"

#include <memory>
#include <vector>

namespace Vorn
{

// An ordered list of owned values.
class ListDataElement : public DataElement
{
public:
    ListDataElement() : DataElement(true) {}
    ListDataElement(const ListDataElement& other);
    ListDataElement& operator=(const ListDataElement& other);

    std::unique_ptr<DataElement> Clone() const override;

    // Copying calls Clone through each entry, so none may be null.
    std::vector<std::unique_ptr<DataElement>> elements;
};

} // namespace Vorn
