#pragma once

#include <map>
#include <string>
#include <vector>

namespace Vorn
{

// One item of an XML pull read: a start element with its attributes, an end element,
// a text run, a processing instruction or a comment.
struct XmlReaderItem
{
    enum Kind : int
    {
        None = 0,
        StartElement = 1,
        EndElement = 2,
        Text = 3,
        Instruction = 4,
        Comment = 5,
    };

    using Attributes = std::map<std::wstring, std::wstring>;

    int kind = None;
    // The open elements joined with "/" when the item began.
    std::wstring section;
    // The element name, or the text.
    std::wstring value;
    // The body of a processing instruction or a comment.
    std::wstring instructionText;
    Attributes attributes;
    // Attribute names in the order they were added; a replaced name comes again.
    std::vector<std::wstring> attributeOrder;

    // Inserts the pair, or replaces the value of a name already present (then false).
    // Every name but "/" goes to the order.
    bool AddAttribute(const std::wstring& name, const std::wstring& value);
};

} // namespace Vorn
