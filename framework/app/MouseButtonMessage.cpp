/*
 * Translates a mouse button message through a fixed table. Find returns a pointer into that table,
 * which lasts as long as the program, so callers must not free it; they must be ready for null.
 */
#include "framework/app/MouseButtonMessage.h"

#include "framework/widgets/WidgetManager.h"
#include "platform/window/WindowMessage.h"

namespace Vorn
{

namespace
{

using Platform::Msg::LButtonDblClk;
using Platform::Msg::LButtonDown;
using Platform::Msg::LButtonUp;
using Platform::Msg::MButtonDown;
using Platform::Msg::MButtonUp;
using Platform::Msg::RButtonDblClk;
using Platform::Msg::RButtonDown;
using Platform::Msg::RButtonUp;

// A release carries its button's single-click count, 1, -1 or 3, even when it ends a double click.
constexpr MouseButtonMessage kButtons[] = {
    {LButtonDown, true, 1, WidgetManager::LeftButton},
    {LButtonDblClk, true, 2, WidgetManager::LeftButton},
    {RButtonDown, true, -1, WidgetManager::RightButton},
    {RButtonDblClk, true, -2, WidgetManager::RightButton},
    {MButtonDown, true, 3, WidgetManager::MiddleButton},
    {LButtonUp, false, 1, WidgetManager::LeftButton},
    {RButtonUp, false, -1, WidgetManager::RightButton},
    {MButtonUp, false, 3, WidgetManager::MiddleButton},
};

} // namespace

const MouseButtonMessage* MouseButtonMessage::Find(uint32_t message)
{
    for (const MouseButtonMessage& button : kButtons)
        if (button.message == message)
            return &button;
    return nullptr;
}

} // namespace Vorn
