#pragma once

#include <string>

namespace Vorn
{

// A zone locked with a message; the text is looked up again from its id on reading.
struct LockedZoneRecord
{
    std::string zone;
    std::wstring text;
    int textId = 0;
};

} // namespace Vorn
