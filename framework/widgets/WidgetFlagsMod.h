#pragma once

namespace Vorn
{

// A pair of masks applied to a flag set as (flags | add) & ~remove.
struct WidgetFlagsMod
{
    int addFlags = 0;
    int removeFlags = 0;

    int Apply(int flags) const { return (flags | addFlags) & ~removeFlags; }
    bool operator==(const WidgetFlagsMod& other) const = default;
};

} // namespace Vorn
