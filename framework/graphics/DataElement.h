#pragma once

#include <memory>

namespace Vorn
{

// A value of the font descriptor language: a token or a list of values.
class DataElement
{
public:
    explicit DataElement(bool isList) : isList(isList) {}
    virtual ~DataElement() = default;

    // A deep copy.
    virtual std::unique_ptr<DataElement> Clone() const = 0;

    bool isList;

protected:
    DataElement(const DataElement&) = default;
    DataElement& operator=(const DataElement&) = default;
};

} // namespace Vorn
