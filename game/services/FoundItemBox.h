#pragma once

#include <string>

namespace Vorn
{

// What a found-item box shows, as the data names it: its big picture's path and its text id.
struct FoundItemBox
{
    std::string picture;
    int textId = 0;

    bool operator==(const FoundItemBox&) const = default;
};

} // namespace Vorn
