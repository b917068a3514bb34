#pragma once

#include "framework/widgets/WidgetFlagsMod.h"

namespace Vorn
{

class Widget;

// One pushed modal layer and what it replaced.
struct ModalLayerEntry
{
    Widget* widget = nullptr;
    Widget* previousModalWidget = nullptr;
    Widget* previousFocusWidget = nullptr;
    WidgetFlagsMod previousBelowModalMod;
};

} // namespace Vorn
