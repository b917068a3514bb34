#pragma once

#include <cstdint>
#include <string>

namespace Vorn
{

// A named point of a demo: the update at which it lies.
struct DemoMarker
{
    std::string name;
    int32_t update = 0;

    bool operator==(const DemoMarker&) const = default;
};

} // namespace Vorn
