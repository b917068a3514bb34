#pragma once

#include <cstdint>

namespace Vorn
{

// The codes of the full commands of a demo stream (5 bits after a 0 compact bit). Compact
// commands (a 1 compact bit, then a 1-bit code) are the mouse move by a small step (0) and
// the mouse button (1).
enum class DemoCommand : uint32_t
{
    MousePosition = 0,
    Activation = 1,
    Minimised = 2,
    KeyDown = 3,
    KeyUp = 4,
    Character = 5,
    Close = 6,
    MouseEnter = 7,
    MouseLeave = 8,
    LoadingDone = 9,
    RegistryRead = 11,
    RegistryWrite = 12,
    FileExists = 14,
    TransferResult = 17,
    SyncData = 18,
    MouseWheel = 21,
    DisplayMode = 23,
    Idle = 31,
};

} // namespace Vorn
