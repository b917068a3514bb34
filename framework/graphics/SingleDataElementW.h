/*
 * Holds one wide-character token behind the DataElement interface; the defaulted copy constructor
 * is what Clone uses to give its caller an independent token.
 */
#pragma once

#include "framework/graphics/DataElement.h"

#include <string>

namespace Vorn
{

// One token, quotes included as written.
class SingleDataElementW : public DataElement
{
public:
    SingleDataElementW() : DataElement(false) {}
    explicit SingleDataElementW(std::wstring text) : DataElement(false), text(std::move(text)) {}
    SingleDataElementW(const SingleDataElementW&) = default;

    std::unique_ptr<DataElement> Clone() const override;

    std::wstring text;
};

} // namespace Vorn
