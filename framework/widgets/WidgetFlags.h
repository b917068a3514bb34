#pragma once

namespace Vorn
{

// What a widget receives in one pass of the tree.
enum WidgetFlags : int
{
    FlagUpdate = 1,
    FlagMarkDirty = 2,
    FlagDraw = 4,
    FlagClip = 8,
    FlagAllowMouse = 16,
    FlagAllowFocus = 32,
};

} // namespace Vorn
