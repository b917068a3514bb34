#pragma once

#include <cstdint>

namespace Vorn
{

// What a mouse button message means: pressed or released, the click count handed to the
// widgets (1 left, 2 left double, -1 right, -2 right double, 3 middle) and the held-button
// bit of its button.
struct MouseButtonMessage
{
    uint32_t message = 0;
    bool down = false;
    int clicks = 0;
    int bit = 0;

    // Null for a message that is no button message.
    static const MouseButtonMessage* Find(uint32_t message);
};

} // namespace Vorn
