#pragma once

#include <cstddef>
#include <string>

namespace Vorn
{

// Characters for the XML reader from wide text held in memory.
class XmlTextSource
{
public:
    explicit XmlTextSource(std::wstring text) : text(std::move(text)) {}

    // True with the next character; false at the end (wide text holds nothing illegal).
    bool Next(wchar_t& character, bool& illegal);

private:
    std::wstring text;
    size_t position = 0;
};

} // namespace Vorn
